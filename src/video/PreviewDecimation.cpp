/*
 * Shrinks frames by picking pixels, without averaging. One shared loop steps through the source
 * and calls a small function per texel; each public decimator binds its format's function and
 * largest factor to that loop. previewDecimator applies the same factor test up front, so its
 * caller gets null where a decimator would return without writing. The loop itself only requires a
 * positive pitch, which is why previewLineBytes exists: the caller compares the pitch with it
 * first.
 */
#include "video/PreviewDecimation.h"

#include "utils/FrameGeometry.h"
#include "video/ByteIo.h"

#include <cstddef>

using namespace byteio;

namespace {

// Writes the texel of pixel p of a source line (p is k x i, so even for every factor but 1).
using TexelFn = void (*)(const uint8_t* line, int p, bool ownLumaFirst, uint8_t* texel);

// 4:2:2 texel from the samples of pixel p's pair: U, the pixel's own luma (or the pair's first
// when the whole pair is taken), V, the other luma.
template <typename Sample>
void yuvTexel(const uint8_t* line, int p, bool ownLumaFirst, uint8_t* texel, Sample sample)
{
    const int pair = p / 2 * 4; // sample index of the pair's Cb
    // Pixel 5 at factor 1 belongs to the pair whose Cb is sample 8; being the second pixel, it
    // takes samples 8, 11, 10, 9, with its own luma in byte 1.
    const bool second = ownLumaFirst && p % 2;
    texel[0] = sample(line, pair);
    texel[1] = sample(line, pair + (second ? 3 : 1));
    texel[2] = sample(line, pair + 2);
    texel[3] = sample(line, pair + (second ? 1 : 3));
}

void yuv8Texel(const uint8_t* line, int p, bool own, uint8_t* texel)
{
    yuvTexel(line, p, own, texel, [](const uint8_t* l, int s) { return l[s]; });
}

void yuv10Texel(const uint8_t* line, int p, bool own, uint8_t* texel)
{
    yuvTexel(line, p, own, texel, [](const uint8_t* l, int s) {
        // The additional shift of 2 drops the two low bits of the sample, and the cast cuts off
        // the fields above it. Sample 13 lies in the word at byte 16 and is shifted by 12.
        return uint8_t(loadLe32(l + s / 12 * 16 + s % 12 / 3 * 4) >> (s % 3 * 10 + 2));
    });
}

void rgb10Texel(const uint8_t* line, int p, bool, uint8_t* texel) { storeLe32(texel, loadBe32(line + 4 * p)); }

void rgb12Texel(const uint8_t* line, int p, bool, uint8_t* texel)
{
    const uint8_t* pixel = line + 8 * p;
    // The high byte of a little-endian word is its second one, so the texel takes bytes 7, 5, 3
    // and 1, starting from the last word.
    for (int i = 0; i < 4; ++i)
        texel[i] = pixel[7 - 2 * i];
}

bool takesFactor(int factor, int maxFactor)
{
    return (factor == 1 || factor == 2 || factor == 4 || factor == 8) && factor <= maxFactor;
}

void decimate(TexelFn texel, int maxFactor, uint8_t* dst, const uint8_t* src, int width, int height, int factor,
              int pitch)
{
    if (!dst || !src || width <= 0 || height <= 0 || pitch <= 0 || !takesFactor(factor, maxFactor))
        return;
    // Division drops what does not fill a whole step: 1926 pixels at factor 4 give 481 texels, the
    // last one from pixel 1920.
    const int texels = width / factor;
    for (int j = 0; j < height / factor; ++j) {
        // The product is widened from its first factor on, so a large frame's offset is not
        // limited to int. The destination needs no such offset, as dst simply runs on from line to
        // line.
        const uint8_t* line = src + ptrdiff_t(j) * factor * pitch;
        for (int i = 0; i < texels; ++i, dst += 4)
            texel(line, factor * i, factor == 1, dst);
    }
}

} // namespace

void decimateYuv8(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate(yuv8Texel, 8, destination, source, width, height, factor, sourcePitch);
}

void decimateYuv10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate(yuv10Texel, 8, destination, source, width, height, factor, sourcePitch);
}

void decimateRgb10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate(rgb10Texel, 8, destination, source, width, height, factor, sourcePitch);
}

void decimateRgb12(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch)
{
    decimate(rgb12Texel, 4, destination, source, width, height, factor, sourcePitch);
}

PreviewDecimator previewDecimator(TessarayPixelFormat_t format, int factor)
{
    // The limits below repeat the ones the decimators hand to decimate. They have to change
    // together, or this could return a function that then writes nothing.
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
        // An odd width still reads the second luma of its last pair: 5 pixels need 3 pairs, 12
        // bytes.
        return (width + 1) / 2 * 4; // the last pixel's whole pair
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
        // Both 10-bit codes use the pitch of YUV10, because the same converter reads both.
        return getPitch(TsyPixelFormat::YUV10, width);
    case TsyPixelFormat::RGB10:
        return width * 4;
    case TsyPixelFormat::RGB12:
        return width * 8;
    default:
        return 0;
    }
}
