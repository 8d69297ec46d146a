#include "prores/ProResEncoderRecords.h"

#include "prores/ProResFourcc.h"

int32_t proResScaleOfIndex(int32_t index)
{
    index = clampQuantIndex(index);
    return index <= 128 ? index : 4 * index - 384;
}

int32_t proResIndexOfScale(int32_t scale)
{
    scale = scale < 1 ? 1 : scale > 512 ? 512 : scale;
    return scale <= 128 ? scale : ((scale - 126) >> 2) + 128;
}

int32_t proResSourceBytesPerPixel(uint32_t format)
{
    using namespace ProResPixelFormat;
    switch (format) {
    case k2vuy: return 2;
    case kArgb: case kBgra: case kR10k: case kL302: case kN302: case kR210:
    case kR408: case kV216: case kV408: case kW216: case kY408: return 4;
    case kB64a: case kV210: case kY416: return 8;
    case kR4fl: return 16;
    default: return 0;
    }
}
