#pragma once
// The PAL output settings of the output manager tests.

#include "utils/FrameGeometry.h"
#include "videoio/TessarayOutputStreamer.h"

// PAL 4:2:2 with two audio channels: by default 8-bit at rate code 2 (25 frames a second);
// a card's own output takes v210 at rate code 5 (50 fields a second).
inline TessarayOutputStreamerSettings palSettings(int32_t pixelFormat = 1, int32_t frameRate = 2)
{
    TessarayOutputStreamerSettings settings;
    settings.resolution = 1;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, 1);
    settings.frameRate = frameRate;
    settings.pixelFormat = pixelFormat;
    settings.rowBytes = getPitch(pixelFormat, settings.width);
    settings.audioChannels = 2;
    return settings;
}
