#include "video/PreviewDecimation.h"

#include "utils/FrameGeometry.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace byteio;

namespace {

// A texel function writes the texel of pixel p of a source line (p is k x i, so even for every
// factor but 1): texel(line, p, ownLumaFirst, texel).

// 4:2:2 texel from the samples of pixel p's pair in an 8-bit line: U, the pixel's own luma (or the
// pair's first when the whole pair is taken), V, the other luma.
void yuv8Texel(const uint8_t* line, int p, bool ownLumaFirst, uint8_t* texel)
{
    const int pair = p / 2 * 4; // sample index of the pair's Cb
    const bool second = ownLumaFirst && p % 2;
    texel[0] = line[pair];
    texel[1] = line[pair + (second ? 3 : 1)];
    texel[2] = line[pair + 2];
    texel[3] = line[pair + (second ? 1 : 3)];
}

void rgb10Texel(const uint8_t* line, int p, bool, uint8_t* texel) { storeLe32(texel, loadBe32(line + 4 * p)); }

void rgb12Texel(const uint8_t* line, int p, bool, uint8_t* texel)
{
    const uint8_t* pixel = line + 8 * p;
    for (int i = 0; i < 4; ++i)
        texel[i] = pixel[7 - 2 * i];
}

bool takesFactor(int factor, int maxFactor)
{
    return (factor == 1 || factor == 2 || factor == 4 || factor == 8) && factor <= maxFactor;
}

// `lineOf` gives the line that `texel` reads for a source line. The texel function is a template
// argument, so that it is inlined into the loop over a line.
template <auto texel, typename LineOf>
void decimate(int maxFactor, uint8_t* dst, const uint8_t* src, int width, int height, int factor, int pitch,
              LineOf lineOf)
{
    if (!dst || !src || width <= 0 || height <= 0 || pitch <= 0 || !takesFactor(factor, maxFactor))
        return;
    const int texels = width / factor;
    for (int j = 0; j < height / factor; ++j) {
        const uint8_t* line = lineOf(src + ptrdiff_t(j) * factor * pitch);
        for (int i = 0; i < texels; ++i, dst += 4)
            texel(line, factor * i, factor == 1, dst);
    }
}

template <auto texel>
void decimate(int maxFactor, uint8_t* dst, const uint8_t* src, int width, int height, int factor, int pitch)
{
    decimate<texel>(maxFactor, dst, src, width, height, factor, pitch, [](const uint8_t* line) { return line; });
}

} // namespace

void decimateYuv8(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate<yuv8Texel>(8, destination, source, width, height, factor, sourcePitch);
}

// Each line used is first taken to the upper eight bits of its samples, three a little-endian
// word in the 8-bit line's order, so that every texel is read as from an 8-bit line: reading the
// samples one word at a time for each texel costs several times as much.
void decimateYuv10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    const int words = ((width + 1) / 2 * 4 + 2) / 3;
    std::vector<uint8_t> eightBit(size_t(std::max(words, 0)) * 3);
    decimate<yuv8Texel>(8, destination, source, width, height, factor, sourcePitch, [&](const uint8_t* line) {
        for (int k = 0; k < words; ++k) {
            const uint32_t word = loadLe32(line + 4 * k);
            eightBit[size_t(k) * 3] = uint8_t(word >> 2);
            eightBit[size_t(k) * 3 + 1] = uint8_t(word >> 12);
            eightBit[size_t(k) * 3 + 2] = uint8_t(word >> 22);
        }
        return eightBit.data();
    });
}

void decimateRgb10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate<rgb10Texel>(8, destination, source, width, height, factor, sourcePitch);
}

void decimateRgb12(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate<rgb12Texel>(4, destination, source, width, height, factor, sourcePitch);
}

PreviewDecimator previewDecimator(TessarayPixelFormat_t format, int factor)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return takesFactor(factor, 8) ? decimateYuv8 : nullptr;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
        return takesFactor(factor, 8) ? decimateYuv10 : nullptr;
    case TsyPixelFormat::RGB10:
        return takesFactor(factor, 8) ? decimateRgb10 : nullptr;
    case TsyPixelFormat::RGB12:
        return takesFactor(factor, 4) ? decimateRgb12 : nullptr;
    default:
        return nullptr;
    }
}

int previewLineBytes(TessarayPixelFormat_t format, int width)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return (width + 1) / 2 * 4; // the last pixel's whole pair
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
        return getPitch(TsyPixelFormat::YUV10, width);
    case TsyPixelFormat::RGB10:
        return width * 4;
    case TsyPixelFormat::RGB12:
        return width * 8;
    default:
        return 0;
    }
}
