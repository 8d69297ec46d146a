#pragma once
// The libx264 settings a recording of an H.264 codec gets, built as the encoder builds them.

#include "encode/h264/H264Settings.h"

#include <gtest/gtest.h>

inline x264_param_t h264SettingsFor(TessarayCodec codec, int32_t quality,
                                    TessarayResolution_t resolution = TsyResolution::HD1080i,
                                    TessarayFramerate_t rate = TsyRate::Fps59_94)
{
    x264_param_t settings;
    EXPECT_TRUE(buildH264Settings(TessarayEncoderParams{.resolution = resolution, .frameRate = rate, .codec = codec,
                                                        .quality = quality, .pixelFormat = TsyPixelFormat::YUV8},
                                  settings));
    return settings;
}
