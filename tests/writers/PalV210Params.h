#pragma once
// The encoder settings of the smallest uncompressed take the writers record: PAL at 25 frames a
// second in 10-bit 4:2:2 (v210), in the given wrapper.

#include "encode/TessarayEncoderParams.h"
#include "utils/MediaCodes.h"

inline TessarayEncoderParams palV210Params(TessarayWrapper wrapper)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::PAL;
    params.frameRate = TsyRate::Fps25;
    params.codec = TsyCodec::Uncompressed;
    params.quality = 2000;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = wrapper;
    return params;
}
