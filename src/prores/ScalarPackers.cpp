// Scalar reference packers: every vector twin in x86/ writes exactly these bytes. A line is first
// gathered from the blocks (luma per pixel, one Cb and Cr per pixel pair), then written in the
// format's layout.

#include "prores/OutputPackers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// One output line of a macroblock: luma of each pixel, chroma of each pixel pair.
struct Line {
    int16_t luma[16];
    int16_t cb[8];
    int16_t cr[8];
};

// 4:2:2 blocks at scale (H, V): Y0 Y1 Y2 Y3 Cb0 Cr0 Cb1 Cr1, each (8 >> H) x (8 >> V).
template <int H, int V> Line gather422(const int16_t* blocks, int y)
{
    constexpr int w = 8 >> H, bh = 8 >> V, block = w * bh;
    const int half = y >= bh ? 1 : 0;
    const int16_t* luma = blocks + 2 * half * block + (y - half * bh) * w;
    const int16_t* cb = blocks + (4 + 2 * half) * block + (y - half * bh) * w;
    Line line;
    for (int x = 0; x < w; ++x) {
        line.luma[x] = luma[x];
        line.luma[w + x] = luma[block + x];
        line.cb[x] = cb[x];
        line.cr[x] = cb[block + x];
    }
    return line;
}

// 4:4:4 blocks at full size; a pixel pair keeps the chroma of its left pixel. Chroma positions
// go top-left, bottom-left, top-right, bottom-right, each a Cb block and its Cr block.
template <int H, int V> Line gather444(const int16_t* blocks, int y)
{
    static_assert(H == 0 && V == 0, "4:4:4 to 4:2:2 packers are full size only");
    const int half = y >> 3, r = y & 7;
    const int16_t* luma = blocks + 2 * half * 64 + 8 * r;
    Line line;
    for (int side = 0; side < 2; ++side) {
        const int16_t* cb = blocks + (4 + 2 * (2 * side + half)) * 64 + 8 * r;
        for (int k = 0; k < 4; ++k) {
            line.cb[4 * side + k] = cb[2 * k];
            line.cr[4 * side + k] = cb[64 + 2 * k];
        }
        for (int x = 0; x < 8; ++x)
            line.luma[8 * side + x] = luma[64 * side + x];
    }
    return line;
}

struct From422 {
    template <int H, int V> static Line gather(const int16_t* b, int y) { return gather422<H, V>(b, y); }
};
struct From444 {
    template <int H, int V> static Line gather(const int16_t* b, int y) { return gather444<H, V>(b, y); }
};

// Sample conversions (sample s centred on zero at the format's precision).
uint8_t video8(int s) { return uint8_t(std::clamp(s + 128, 1, 254)); }
uint8_t full8(int s) { return uint8_t(std::clamp(s + 128, 0, 255)); }
uint8_t fromBlack8(int s) { return uint8_t(std::clamp(s + 112, 0, 239)); }
uint16_t word10(int s) { return uint16_t((std::clamp(s, -508, 507) + 512) * 64); }
uint16_t word13(int s) { return uint16_t((std::clamp(s, -4096, 4095) + 4096) * 8); }
constexpr float kR4flScale = 1.0f / 8160.0f;
float lumaR4fl(int s) { return float(std::clamp(s, -4096, 4064) + 3584) * kR4flScale; }
float chromaR4fl(int s) { return float(std::clamp(s, -4096, 4064) + 4096) * kR4flScale; }

void putLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

template <class T> T readAlpha(const uint8_t* alphaLine, int column)
{
    T value;
    std::memcpy(&value, alphaLine + column * sizeof(T), sizeof(T));
    return value;
}

// Line writers. `pixels` is 16 >> H; `alphaLine` is the alpha line of the output line (null for
// members without alpha plane); output pixel x takes alpha column x << H.

struct To2vuy {
    static constexpr bool kAlpha = false;
    static void write(uint8_t* out, const Line& s, const uint8_t*, int pixels, int)
    {
        for (int k = 0; k < pixels / 2; ++k) {
            out[4 * k] = video8(s.cb[k]);
            out[4 * k + 1] = video8(s.luma[2 * k]);
            out[4 * k + 2] = video8(s.cr[k]);
            out[4 * k + 3] = video8(s.luma[2 * k + 1]);
        }
    }
};

// "y408" and "r408": A Y Cb Cr bytes, chroma repeated over the pair.
template <uint8_t (*Luma)(int), bool Alpha> struct ToAycc8 {
    static constexpr bool kAlpha = Alpha;
    static void write(uint8_t* out, const Line& s, const uint8_t* alphaLine, int pixels, int h)
    {
        for (int x = 0; x < pixels; ++x) {
            out[4 * x] = Alpha ? alphaLine[x << h] : 255;
            out[4 * x + 1] = Luma(s.luma[x]);
            out[4 * x + 2] = full8(s.cb[x >> 1]);
            out[4 * x + 3] = full8(s.cr[x >> 1]);
        }
    }
};

// "v408": Cb Y Cr A bytes in video range, opaque alpha 235.
template <bool Alpha> struct ToV408 {
    static constexpr bool kAlpha = Alpha;
    static void write(uint8_t* out, const Line& s, const uint8_t* alphaLine, int pixels, int h)
    {
        for (int x = 0; x < pixels; ++x) {
            out[4 * x] = video8(s.cb[x >> 1]);
            out[4 * x + 1] = video8(s.luma[x]);
            out[4 * x + 2] = video8(s.cr[x >> 1]);
            out[4 * x + 3] = Alpha ? alphaLine[x << h] : 235;
        }
    }
};

// "w216" and "v216": little-endian words Cb Y0 Cr Y1 per pixel pair.
template <uint16_t (*Word)(int)> struct ToWords422 {
    static constexpr bool kAlpha = false;
    static void write(uint8_t* out, const Line& s, const uint8_t*, int pixels, int)
    {
        for (int k = 0; k < pixels / 2; ++k) {
            putLe16(out + 8 * k, Word(s.cb[k]));
            putLe16(out + 8 * k + 2, Word(s.luma[2 * k]));
            putLe16(out + 8 * k + 4, Word(s.cr[k]));
            putLe16(out + 8 * k + 6, Word(s.luma[2 * k + 1]));
        }
    }
};

// "y416": little-endian words A Y Cb Cr; the odd pixel of a pair takes the rounded mean of its
// pair's chroma and the next pair's, the last pixel its own pair's.
template <bool Alpha> struct ToY416 {
    static constexpr bool kAlpha = Alpha;
    static void write(uint8_t* out, const Line& s, const uint8_t* alphaLine, int pixels, int h)
    {
        const int pairs = pixels / 2;
        for (int x = 0; x < pixels; ++x) {
            const int k = x >> 1, next = std::min(k + 1, pairs - 1);
            uint16_t cb = word13(s.cb[k]), cr = word13(s.cr[k]);
            if (x & 1) {
                cb = uint16_t((cb + word13(s.cb[next]) + 1) >> 1);
                cr = uint16_t((cr + word13(s.cr[next]) + 1) >> 1);
            }
            putLe16(out + 8 * x, Alpha ? readAlpha<uint16_t>(alphaLine, x << h) : 65535);
            putLe16(out + 8 * x + 2, word13(s.luma[x]));
            putLe16(out + 8 * x + 4, cb);
            putLe16(out + 8 * x + 6, cr);
        }
    }
};

// "r4fl": floats A Y' Cb Cr; the odd pixel's chroma is the mean of the pair's and the next pair's.
template <bool Alpha> struct ToR4fl {
    static constexpr bool kAlpha = Alpha;
    static void write(uint8_t* out, const Line& s, const uint8_t* alphaLine, int pixels, int h)
    {
        const int pairs = pixels / 2;
        for (int x = 0; x < pixels; ++x) {
            const int k = x >> 1, next = std::min(k + 1, pairs - 1);
            float cb = chromaR4fl(s.cb[k]), cr = chromaR4fl(s.cr[k]);
            if (x & 1) {
                cb = (cb + chromaR4fl(s.cb[next])) * 0.5f;
                cr = (cr + chromaR4fl(s.cr[next])) * 0.5f;
            }
            const float pixel[4] = {Alpha ? readAlpha<float>(alphaLine, x << h) : 1.0f, lumaR4fl(s.luma[x]), cb, cr};
            std::memcpy(out + 16 * x, pixel, sizeof pixel);
        }
    }
};

template <class Source, class Format, int H, int V>
void packScalar(uint8_t* dst, const int16_t* blocks, int32_t pitch, int32_t rows, const void* alpha,
                uint32_t alphaPitch, int32_t)
{
    for (int y = 0; y < rows; ++y) {
        const uint8_t* alphaLine = nullptr;
        if constexpr (Format::kAlpha)
            alphaLine = static_cast<const uint8_t*>(alpha) + size_t(y << V) * alphaPitch;
        Format::write(dst + ptrdiff_t(y) * pitch, Source::template gather<H, V>(blocks, y), alphaLine, 16 >> H, H);
    }
}

template <class Source, class Format, size_t... I>
std::array<PackerPair, kPackerScaleCount> everyScale(std::index_sequence<I...>)
{
    return {PackerPair{&packScalar<Source, Format, kPackerScales[I][0], kPackerScales[I][1]>,
                       &packScalar<Source, Format, kPackerScales[I][0], kPackerScales[I][1]>}...};
}

template <class Source, class Format> std::array<PackerPair, kPackerScaleCount> everyScale()
{
    return everyScale<Source, Format>(std::make_index_sequence<kPackerScaleCount>());
}

template <class Source, class Format> std::array<PackerPair, kPackerScaleCount> fullSizeOnly()
{
    return {PackerPair{&packScalar<Source, Format, 0, 0>, &packScalar<Source, Format, 0, 0>}};
}

PackerTable buildScalarTable()
{
    using F = PackerFamily;
    PackerTable t{};
    auto at = [&t](F family) -> auto& { return t[size_t(family)]; };
    at(F::Pack422To2vuy) = everyScale<From422, To2vuy>();
    at(F::Pack422AlphaToY408) = everyScale<From422, ToAycc8<full8, true>>();
    at(F::Pack422ToY408) = everyScale<From422, ToAycc8<full8, false>>();
    at(F::Pack422AlphaToR408) = everyScale<From422, ToAycc8<fromBlack8, true>>();
    at(F::Pack422ToR408) = everyScale<From422, ToAycc8<fromBlack8, false>>();
    at(F::Pack422AlphaToV408) = fullSizeOnly<From422, ToV408<true>>();
    at(F::Pack422ToV408) = fullSizeOnly<From422, ToV408<false>>();
    at(F::Pack422ToW216) = fullSizeOnly<From422, ToWords422<word10>>();
    at(F::Pack422ToV216) = fullSizeOnly<From422, ToWords422<word13>>();
    at(F::Pack422AlphaToY416) = fullSizeOnly<From422, ToY416<true>>();
    at(F::Pack422ToY416) = fullSizeOnly<From422, ToY416<false>>();
    at(F::Pack422AlphaToR4fl) = fullSizeOnly<From422, ToR4fl<true>>();
    at(F::Pack422ToR4fl) = fullSizeOnly<From422, ToR4fl<false>>();
    at(F::Pack444ToW216) = fullSizeOnly<From444, ToWords422<word10>>();
    at(F::Pack444ToV216) = fullSizeOnly<From444, ToWords422<word13>>();
    return t;
}

} // namespace

const PackerTable& scalarPackers()
{
    static const PackerTable table = buildScalarTable();
    return table;
}
