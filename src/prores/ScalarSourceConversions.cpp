// Scalar references of the encoder's row preparations (SourceConversion.h).

#include "prores/EncoderColourCoefficients.h"
#include "prores/RgbSourcePixels.h"
#include "prores/RoundToNearest.h"
#include "prores/SourceConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

void putLe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
using rgb_source::le32;
using rgb_source::Rgb;
using rgb_source::weigh;

// To the nearest integer, saturated to signed 16 bits, then offset into unsigned 16 bits.
uint32_t toWord(float v) { return uint32_t(std::clamp(std::lrint(v), -32768L, 32767L) + 32768); }

// Luma lands at the studio offset 4096 once the final 32768 is added.
constexpr float kLumaOffset = -28672.0f;

template <int B, Rgb (*Extract)(const uint8_t*), int MaxCode>
void convertRgbTo422(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                     int32_t lines, int32_t matrix)
{
    const RoundToNearest rounding;
    const RgbToYcc c = rowCoefficients(matrix, MaxCode);
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* in = src + ptrdiff_t(l) * srcPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        const auto pixel = [&](int32_t x) { return Extract(in + std::clamp(x, 0, width - 1) * B); };
        for (int32_t k = 0; k < (width + 1) / 2; ++k) {
            const Rgb left = pixel(2 * k - 1), even = pixel(2 * k), odd = pixel(2 * k + 1);
            const float cb = (2.0f * weigh(c.cb, even) + weigh(c.cb, left)) + weigh(c.cb, odd);
            const float cr = (2.0f * weigh(c.cr, even) + weigh(c.cr, left)) + weigh(c.cr, odd);
            putLe16(out + 8 * k, toWord(cb));
            putLe16(out + 8 * k + 2, toWord(weigh(c.y, even) + kLumaOffset));
            putLe16(out + 8 * k + 4, toWord(cr));
            putLe16(out + 8 * k + 6, toWord(weigh(c.y, odd) + kLumaOffset));
        }
    }
}

// Six pixels in 16 bytes: four little-endian words of three 10-bit samples, in the order
// Cb Y Cr Y Cb Y Cr Y Cb Y Cr Y; each becomes a 16-bit sample shifted left by 6.
void convertV210Group(const uint8_t* in, uint8_t* out)
{
    for (int w = 0; w < 4; ++w) {
        const uint32_t word = le32(in + 4 * w);
        for (int s = 0; s < 3; ++s)
            putLe16(out + 2 * (3 * w + s), ((word >> (10 * s)) & 0x3ff) << 6);
    }
}

void convertV210To422(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                      int32_t lines, int32_t)
{
    convertV210Rows(convertV210Group, src, srcPitch, dst, dstPitch, width, lines);
}

// Chroma samples of pixels with four components of type T, Cb and Cr at the given indices.
template <class T, int CbAt, int CrAt> struct Chroma4 {
    static constexpr int32_t kPixelBytes = 4 * sizeof(T);
    static T get(const uint8_t* line, int32_t x, int c)
    {
        T v;
        std::memcpy(&v, line + x * kPixelBytes + (c == 0 ? CbAt : CrAt) * sizeof(T), sizeof v);
        return v;
    }
    static void put(uint8_t* line, int32_t x, int c, T v)
    {
        std::memcpy(line + x * kPixelBytes + (c == 0 ? CbAt : CrAt) * sizeof(T), &v, sizeof v);
    }
};

template <class T> T smooth(T left, T own, T right)
{
    if constexpr (std::is_floating_point_v<T>)
        return T((double(left) + 2.0 * double(own) + double(right)) * 0.25);
    else
        return T((left + 2 * own + right + 2) >> 2);
}

// Copies the lines and smooths the chroma of every even pixel with [1 2 1]/4 from the source's
// unfiltered neighbours; an edge pixel stands in for its missing neighbour.
template <class Layout>
void prefilterChroma(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                     int32_t lines, int32_t)
{
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* in = src + ptrdiff_t(l) * srcPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        std::memcpy(out, in, size_t(width) * Layout::kPixelBytes);
        for (int32_t x = 0; x < width; x += 2) {
            for (int c = 0; c < 2; ++c)
                Layout::put(out, x, c,
                            smooth(Layout::get(in, std::max(x - 1, 0), c), Layout::get(in, x, c),
                                   Layout::get(in, std::min(x + 1, width - 1), c)));
        }
    }
}

} // namespace

const SourceConversionTable& scalarSourceConversions()
{
    static const SourceConversionTable table = {
        convertRgbTo422<4, rgb_source::argb, 255>,
        convertRgbTo422<4, rgb_source::r10k, 1023>,
        convertRgbTo422<4, rgb_source::r210, 1023>,
        convertRgbTo422<8, rgb_source::b64a, 65535>,
        convertV210To422,
        prefilterChroma<Chroma4<uint8_t, 2, 3>>,
        prefilterChroma<Chroma4<uint8_t, 0, 2>>,
        prefilterChroma<Chroma4<uint16_t, 2, 3>>,
        prefilterChroma<Chroma4<float, 2, 3>>,
    };
    return table;
}
