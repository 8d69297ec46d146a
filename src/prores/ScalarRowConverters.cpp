// Scalar references of the packed-row conversions; the SSE4.1 twins write exactly these bytes.

#include "prores/PackedRowConverter.h"
#include "prores/RoundToNearest.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

uint32_t readLe16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// One "v210" group of six pixels from `pixels` (1 to 6) pixels of a "w216" line. Samples of
// pixels beyond the line are black (luma 64, chroma 512); a pixel that ends the line on the even
// side of a pair keeps its pair's Cr, which belongs to it.
void packV210Group(const uint8_t* words, int pixels, uint8_t* out)
{
    uint32_t codes[12];
    const int copied = std::min(12, 2 * pixels + (pixels & 1));
    for (int i = 0; i < 12; ++i)
        codes[i] = i < copied ? readLe16(words + 2 * i) >> 6 : (i & 1 ? 64 : 512);
    for (int j = 0; j < 4; ++j)
        putRgbLe32(out + 4 * j, codes[3 * j] | codes[3 * j + 1] << 10 | codes[3 * j + 2] << 20);
}

void packRowV210(const uint8_t* rowBuf, int32_t rowPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                 int32_t lines)
{
    if (width <= 0 || lines <= 0 || dstPitch < v210LineBytes(width))
        return;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* src = rowBuf + ptrdiff_t(l) * rowPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        for (int32_t x = 0; x < width; x += 6, src += 24, out += 16)
            packV210Group(src, std::min(6, width - x), out);
    }
}

template <RgbLayout F, bool Alpha> int alphaAt(const uint8_t* alphaLine, int x)
{
    if constexpr (!Alpha)
        return rgbMax(F);
    else if constexpr (F == RgbLayout::B64a)
        return int(readLe16(alphaLine + 2 * x));
    else
        return alphaLine[x];
}

template <RgbLayout F, bool Alpha>
void convertRow422(const uint8_t* rowBuf, int32_t rowPitch, const uint8_t* alpha, int32_t alphaPitch, uint8_t* dst,
                   int32_t dstPitch, int32_t width, int32_t lines, int32_t matrix)
{
    if (width <= 0 || lines <= 0)
        return;
    const RoundToNearest rounding;
    const YccToRgbWeights k = rgbWeights(rgbBits(F), matrix);
    const int32_t pairs = (width + 1) / 2;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* src = rowBuf + ptrdiff_t(l) * rowPitch;
        const uint8_t* alphaLine = Alpha ? alpha + ptrdiff_t(l) * alphaPitch : nullptr;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        for (int32_t g = 0; g < pairs; ++g) {
            const uint8_t* pair = src + 8 * g;
            const uint8_t* next = g + 1 < pairs ? pair + 8 : pair;
            const float cb = float(int32_t(readLe16(pair)) - 32768);
            const float cr = float(int32_t(readLe16(pair + 4)) - 32768);
            const float y0 = k.y * float(int32_t(readLe16(pair + 2)) - 4096);
            putRgbPixel<F>(out + 2 * g * rgbBytesPerPixel(F), rgbChannel<F>(k.crR * cr + y0), rgbChannel<F>((k.crG * cr + k.cbG * cb) + y0),
                        rgbChannel<F>(k.cbB * cb + y0), alphaAt<F, Alpha>(alphaLine, 2 * g));
            if (2 * g + 1 >= width)
                break;
            const float cbSum = cb + float(int32_t(readLe16(next)) - 32768);
            const float crSum = cr + float(int32_t(readLe16(next + 4)) - 32768);
            const float y1 = k.y * float(int32_t(readLe16(pair + 6)) - 4096);
            const float crR = k.crR * 0.5f, cbB = k.cbB * 0.5f, crG = k.crG * 0.5f, cbG = k.cbG * 0.5f;
            putRgbPixel<F>(out + (2 * g + 1) * rgbBytesPerPixel(F), rgbChannel<F>(crR * crSum + y1),
                        rgbChannel<F>((crG * crSum + cbG * cbSum) + y1), rgbChannel<F>(cbB * cbSum + y1),
                        alphaAt<F, Alpha>(alphaLine, 2 * g + 1));
        }
    }
}

struct Converters {
    static constexpr V210RowConverter packRowV210 = ::packRowV210;
    template <RgbLayout F, bool Alpha> static constexpr RgbRowConverter convertRow422 = ::convertRow422<F, Alpha>;
};

} // namespace

const RowConverterSet& scalarRowConverters()
{
    static const RowConverterSet set = makeRowConverterSet<Converters>();
    return set;
}
