#include "videoio/AJAFormatCodes.h"

#include "utils/MediaCodes.h"

#include <array>

namespace {

// The 8-bit 4:4:4:4 layout, which has no name of its own.
constexpr int32_t kPixelFormat4 = 4;

struct QuadrantPair {
    uint32_t fourK;
    uint32_t quadrant;
};

constexpr std::array<QuadrantPair, 20> kQuadrantPairs = {{
    {80, 6},   {81, 7},   {83, 11},  {84, 12},  {85, 10},  {92, 8},   {93, 9},
    {100, 23}, {101, 24}, {102, 25}, {86, 15},  {87, 16},  {89, 13},  {90, 14},
    {91, 26},  {96, 112}, {97, 113}, {103, 114}, {104, 111}, {105, 110},
}};

} // namespace

uint32_t ajaFrameBufferFormat(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        return 1;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
        return 0;
    case TsyPixelFormat::RGB10:
        return 4;
    case kPixelFormat4:
        return 20;
    default:
        return 26;
    }
}

uint32_t ajaQuadrantFormat(uint32_t fourKFormat)
{
    for (const QuadrantPair& pair : kQuadrantPairs)
        if (pair.fourK == fourKFormat)
            return pair.quadrant;
    return 0;
}

uint32_t ajaFourKFormat(uint32_t quadrantFormat)
{
    for (const QuadrantPair& pair : kQuadrantPairs)
        if (pair.quadrant == quadrantFormat)
            return pair.fourK;
    return 0;
}
