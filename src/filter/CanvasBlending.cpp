#include "filter/CanvasBlending.h"

#include "filter/x86/CanvasBlendSse41.h"
#include "utils/MediaCodes.h"
#include "video/VideoSimd.h"

#include <algorithm>

namespace {

struct CanvasPixel {
    int32_t first;  // Y or red
    int32_t second; // Cb or green
    int32_t third;  // Cr or blue
    int32_t transparency;
};

// Calls `block(frameRow0, frameRow1, column, pixel)` for every canvas pixel of the rectangle
// that is not fully transparent.
template <class BlockFunction>
void forEachDrawnPixel(uint8_t* frame, const CanvasBlend& blend, BlockFunction block)
{
    for (int32_t r = blend.rect.top; r < blend.rect.bottom; ++r) {
        const uint8_t* canvasRow = blend.canvas + size_t(r - blend.rect.top) * blend.canvasPitch;
        uint8_t* row0 = frame + size_t(2 * r) * blend.framePitch;
        uint8_t* row1 = row0 + blend.framePitch;
        for (int32_t c = blend.rect.left; c < blend.rect.right; ++c) {
            const uint8_t* p = canvasRow + size_t(c - blend.rect.left) * 4;
            if (p[3] == 255)
                continue;
            block(row0, row1, c, CanvasPixel{p[2], p[1], p[0], p[3]});
        }
    }
}

uint8_t blend8(uint8_t sample, int32_t canvas, int32_t transparency, int32_t black, int32_t low, int32_t high)
{
    return uint8_t(std::clamp(canvas + ((transparency * (int32_t(sample) - black)) >> 8), low, high));
}

int32_t blend10(int32_t sample, int32_t canvas, int32_t transparency, int32_t black)
{
    return std::clamp(4 * canvas + ((4 * transparency * (sample - black)) >> 10), 0, 1023);
}

uint32_t loadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeLe32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

// One 10-bit sample of a v210 group: its word and its position in the word.
struct V210Sample {
    int word;
    int shift;
};
// For each of the three canvas columns of a group: Y, Y, Cb, Cr.
constexpr V210Sample kV210Columns[3][4] = {
    {{0, 10}, {1, 0}, {0, 0}, {0, 20}},
    {{1, 20}, {2, 10}, {1, 10}, {2, 0}},
    {{3, 0}, {3, 20}, {2, 20}, {3, 10}},
};

void blendV210Row(uint8_t* row, int32_t column, const CanvasPixel& pixel)
{
    uint8_t* group = row + size_t(column / 3) * 16;
    const V210Sample* samples = kV210Columns[column % 3];
    const int32_t canvas[4] = {pixel.first, pixel.first, pixel.second, pixel.third};
    const int32_t black[4] = {64, 64, 512, 512};
    bool rewritten[4] = {};
    uint32_t words[4];
    for (int w = 0; w < 4; ++w)
        words[w] = loadLe32(group + 4 * w);
    for (int i = 0; i < 4; ++i) {
        uint32_t& word = words[samples[i].word];
        const int32_t old = int32_t((word >> samples[i].shift) & 0x3FF);
        const uint32_t value = uint32_t(blend10(old, canvas[i], pixel.transparency, black[i]));
        word = (word & ~(0x3FFu << samples[i].shift)) | value << samples[i].shift;
        rewritten[samples[i].word] = true;
    }
    for (int w = 0; w < 4; ++w) {
        if (rewritten[w])
            storeLe32(group + 4 * w, words[w] | 0xC0000000u);
    }
}

void blendRgb10Pixel(uint8_t* p, const CanvasPixel& pixel)
{
    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    const int32_t t4 = 4 * pixel.transparency;
    const auto channel = [&](int shift, int32_t canvas) {
        const int32_t old = int32_t((word >> shift) & 0x3FF);
        return uint32_t(std::min(4 * canvas + ((t4 * old) >> 10), 1023)) << shift;
    };
    const uint32_t result = 0xC0000000u | channel(20, pixel.first) | channel(10, pixel.second) | channel(0, pixel.third);
    p[0] = uint8_t(result >> 24);
    p[1] = uint8_t(result >> 16);
    p[2] = uint8_t(result >> 8);
    p[3] = uint8_t(result);
}

void blendRgb12Pixel(uint8_t* p, const CanvasPixel& pixel)
{
    const int32_t canvas[3] = {pixel.third, pixel.second, pixel.first}; // blue, green, red
    for (int i = 0; i < 3; ++i) {
        uint8_t* word = p + 2 * i;
        const int32_t old = int32_t(uint32_t(word[0]) | uint32_t(word[1]) << 8) >> 4;
        const int32_t value = std::clamp(16 * canvas[i] + ((pixel.transparency * old) >> 8), 0, 4095) << 4;
        word[0] = uint8_t(value);
        word[1] = uint8_t(value >> 8);
    }
}

} // namespace

void blendCanvasYUV8(uint8_t* frame, const CanvasBlend& blend)
{
    forEachDrawnPixel(frame, blend, [](uint8_t* row0, uint8_t* row1, int32_t c, const CanvasPixel& pixel) {
        for (uint8_t* row : {row0, row1}) {
            uint8_t* pair = row + size_t(c) * 4;
            pair[0] = blend8(pair[0], pixel.second, pixel.transparency, 128, 0, 255);
            pair[1] = blend8(pair[1], pixel.first, pixel.transparency, 16, 16, 235);
            pair[2] = blend8(pair[2], pixel.third, pixel.transparency, 128, 0, 255);
            pair[3] = blend8(pair[3], pixel.first, pixel.transparency, 16, 16, 235);
        }
    });
}

void blendCanvasYUV10(uint8_t* frame, const CanvasBlend& blend)
{
    if (videoSimdEnabled()) {
        canvas::sse41::blendCanvasYUV10(frame, blend);
        return;
    }
    forEachDrawnPixel(frame, blend, [](uint8_t* row0, uint8_t* row1, int32_t c, const CanvasPixel& pixel) {
        blendV210Row(row0, c, pixel);
        blendV210Row(row1, c, pixel);
    });
}

void blendCanvasRGB10(uint8_t* frame, const CanvasBlend& blend)
{
    forEachDrawnPixel(frame, blend, [](uint8_t* row0, uint8_t* row1, int32_t c, const CanvasPixel& pixel) {
        for (uint8_t* row : {row0, row1}) {
            blendRgb10Pixel(row + size_t(c) * 8, pixel);
            blendRgb10Pixel(row + size_t(c) * 8 + 4, pixel);
        }
    });
}

void blendCanvasRGB12(uint8_t* frame, const CanvasBlend& blend)
{
    forEachDrawnPixel(frame, blend, [](uint8_t* row0, uint8_t* row1, int32_t c, const CanvasPixel& pixel) {
        for (uint8_t* row : {row0, row1}) {
            blendRgb12Pixel(row + size_t(c) * 16, pixel);
            blendRgb12Pixel(row + size_t(c) * 16 + 8, pixel);
        }
    });
}

void blendCanvasNV12(uint8_t* luma, uint8_t* chroma, const CanvasBlend& blend)
{
    forEachDrawnPixel(luma, blend, [&](uint8_t* row0, uint8_t* row1, int32_t c, const CanvasPixel& pixel) {
        for (uint8_t* row : {row0, row1}) {
            for (int i = 0; i < 2; ++i)
                row[2 * c + i] = blend8(row[2 * c + i], pixel.first, pixel.transparency, 16, 16, 235);
        }
        // The chroma row of this block: the luma rows lie 2 r and 2 r + 1 below the plane.
        const size_t r = size_t(row0 - luma) / blend.framePitch / 2;
        uint8_t* pair = chroma + r * blend.framePitch + size_t(c) * 2;
        pair[0] = blend8(pair[0], pixel.second, pixel.transparency, 128, 0, 255);
        pair[1] = blend8(pair[1], pixel.third, pixel.transparency, 128, 0, 255);
    });
}

CanvasBlendRoutine canvasBlendRoutine(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        return blendCanvasYUV8;
    case TsyPixelFormat::YUV10:
        return blendCanvasYUV10;
    case TsyPixelFormat::RGB10:
        return blendCanvasRGB10;
    case TsyPixelFormat::RGB12:
        return blendCanvasRGB12;
    default:
        return nullptr;
    }
}

bool isRgbBlendFormat(int32_t pixelFormat)
{
    return pixelFormat == TsyPixelFormat::RGB10 || pixelFormat == TsyPixelFormat::RGB12;
}

TextRect canvasAreaOfFrame(int32_t pixelFormat, uint32_t pitch, uint32_t lines)
{
    int64_t columns = 0;
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        columns = pitch / 4;
        break;
    case TsyPixelFormat::YUV10:
        columns = (pitch / 16) * 3;
        break;
    case TsyPixelFormat::RGB10:
        columns = pitch / 8;
        break;
    case TsyPixelFormat::RGB12:
        columns = pitch / 16;
        break;
    default:
        break;
    }
    return {0, 0, int32_t(std::min<int64_t>(columns, INT32_MAX)), int32_t(std::min<uint32_t>(lines / 2, INT32_MAX))};
}
