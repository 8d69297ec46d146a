// Scalar reference packers: every vector twin in x86/ writes exactly these bytes. A line is first
// gathered from the blocks (luma per pixel, one Cb and Cr per pixel pair), then written in the
// format's layout.

#include "prores/OutputPackers.h"
#include "prores/PackedRowConverter.h"
#include "prores/RoundToNearest.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>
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

// One output line of a 4:4:4 macroblock: every pixel with its own chroma.
struct FullLine {
    int16_t luma[16];
    int16_t cb[16];
    int16_t cr[16];
};

// 4:4:4 blocks at scale (H, V). Chroma positions go top-left, bottom-left, top-right,
// bottom-right, each a Cb block and its Cr block.
template <int H, int V> FullLine gather444Full(const int16_t* blocks, int y)
{
    constexpr int w = 8 >> H, bh = 8 >> V, block = w * bh;
    const int half = y >= bh ? 1 : 0, r = y - half * bh;
    FullLine line;
    for (int side = 0; side < 2; ++side) {
        const int16_t* luma = blocks + (2 * half + side) * block + r * w;
        const int16_t* cb = blocks + (4 + 2 * (2 * side + half)) * block + r * w;
        for (int x = 0; x < w; ++x) {
            line.luma[w * side + x] = luma[x];
            line.cb[w * side + x] = cb[x];
            line.cr[w * side + x] = cb[block + x];
        }
    }
    return line;
}

// 4:4:4 decimated to 4:2:2: a pixel pair keeps the chroma of its left pixel, nothing is filtered.
template <int H, int V> Line gather444(const int16_t* blocks, int y)
{
    const FullLine full = gather444Full<H, V>(blocks, y);
    Line line;
    for (int x = 0; x < (16 >> H); ++x)
        line.luma[x] = full.luma[x];
    for (int k = 0; k < (8 >> H); ++k) {
        line.cb[k] = full.cb[2 * k];
        line.cr[k] = full.cr[2 * k];
    }
    return line;
}

struct From422 {
    template <int H, int V> static Line gather(const int16_t* b, int y) { return gather422<H, V>(b, y); }
};
struct From444 {
    template <int H, int V> static Line gather(const int16_t* b, int y) { return gather444<H, V>(b, y); }
};
struct From444Full {
    template <int H, int V> static FullLine gather(const int16_t* b, int y) { return gather444Full<H, V>(b, y); }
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

// Pixel x of a line takes chroma sample x >> kChromaShift: 1 for pairs sharing their chroma
// (Line), 0 for 4:4:4 pixels with their own (FullLine).
template <class L> constexpr int kChromaShift = std::is_same_v<L, FullLine> ? 0 : 1;

// "y408" and "r408": A Y Cb Cr bytes; from 4:2:2 lines the chroma is repeated over the pair.
template <uint8_t (*Luma)(int), bool Alpha> struct ToAycc8 {
    static constexpr bool kAlpha = Alpha;
    template <class L> static void write(uint8_t* out, const L& s, const uint8_t* alphaLine, int pixels, int h)
    {
        constexpr int c = kChromaShift<L>;
        for (int x = 0; x < pixels; ++x) {
            out[4 * x] = Alpha ? alphaLine[x << h] : 255;
            out[4 * x + 1] = Luma(s.luma[x]);
            out[4 * x + 2] = full8(s.cb[x >> c]);
            out[4 * x + 3] = full8(s.cr[x >> c]);
        }
    }
};

// "v408": Cb Y Cr A bytes in video range, opaque alpha 235.
template <bool Alpha> struct ToV408 {
    static constexpr bool kAlpha = Alpha;
    template <class L> static void write(uint8_t* out, const L& s, const uint8_t* alphaLine, int pixels, int h)
    {
        constexpr int c = kChromaShift<L>;
        for (int x = 0; x < pixels; ++x) {
            out[4 * x] = video8(s.cb[x >> c]);
            out[4 * x + 1] = video8(s.luma[x]);
            out[4 * x + 2] = video8(s.cr[x >> c]);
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
    static void write(uint8_t* out, const FullLine& s, const uint8_t* alphaLine, int pixels, int h)
    {
        for (int x = 0; x < pixels; ++x) {
            putLe16(out + 8 * x, Alpha ? readAlpha<uint16_t>(alphaLine, x << h) : 65535);
            putLe16(out + 8 * x + 2, word13(s.luma[x]));
            putLe16(out + 8 * x + 4, word13(s.cb[x]));
            putLe16(out + 8 * x + 6, word13(s.cr[x]));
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
    static void write(uint8_t* out, const FullLine& s, const uint8_t* alphaLine, int pixels, int h)
    {
        for (int x = 0; x < pixels; ++x) {
            const float pixel[4] = {Alpha ? readAlpha<float>(alphaLine, x << h) : 1.0f, lumaR4fl(s.luma[x]),
                                    chromaR4fl(s.cb[x]), chromaR4fl(s.cr[x])};
            std::memcpy(out + 16 * x, pixel, sizeof pixel);
        }
    }
};

// RGB from 4:4:4 samples at 13 bits: the row converters' weights (made for 16-bit words) times 8.
// Every product and sum is rounded to float in the order written, then to the nearest integer
// (ties to even) and clamped to the format's range.
template <RgbLayout F, bool Alpha> struct ToRgb {
    static constexpr bool kAlpha = Alpha;
    static void write(uint8_t* out, const FullLine& s, const uint8_t* alphaLine, int pixels, int, int32_t matrix)
    {
        const YccToRgbWeights w = rgbWeights(rgbBits(F), matrix);
        const float ky = w.y * 8, crR = w.crR * 8, cbB = w.cbB * 8, crG = w.crG * 8, cbG = w.cbG * 8;
        for (int x = 0; x < pixels; ++x) {
            const float ys = float(int16_t(s.luma[x] + 3584)) * ky;
            const float cb = float(s.cb[x]), cr = float(s.cr[x]);
            const int alpha = !Alpha ? rgbMax(F) : F == RgbLayout::B64a ? readAlpha<uint16_t>(alphaLine, x) : alphaLine[x];
            putRgbPixel<F>(out + x * rgbBytesPerPixel(F), rgbChannel<F>(ys + cr * crR),
                           rgbChannel<F>((ys + cb * cbG) + cr * crG), rgbChannel<F>(ys + cb * cbB), alpha);
        }
    }
};

template <class Source, class Format, int H, int V>
void packScalar(uint8_t* dst, const int16_t* blocks, int32_t pitch, int32_t rows, const void* alpha,
                uint32_t alphaPitch, int32_t matrix)
{
    // Only the RGB converters round floats; the guard keeps the caller's mode out of it.
    constexpr bool kRounds = requires(uint8_t* o, const FullLine& l) { Format::write(o, l, nullptr, 0, 0, 0); };
    std::optional<RoundToNearest> rounding;
    if constexpr (kRounds)
        rounding.emplace();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* alphaLine = nullptr;
        if constexpr (Format::kAlpha)
            alphaLine = static_cast<const uint8_t*>(alpha) + size_t(y << V) * alphaPitch;
        uint8_t* out = dst + ptrdiff_t(y) * pitch;
        if constexpr (kRounds)
            Format::write(out, Source::template gather<H, V>(blocks, y), alphaLine, 16 >> H, H, matrix);
        else
            Format::write(out, Source::template gather<H, V>(blocks, y), alphaLine, 16 >> H, H);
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
    at(F::Pack444To2vuy) = everyScale<From444, To2vuy>();
    at(F::Pack444AlphaToY408) = everyScale<From444Full, ToAycc8<full8, true>>();
    at(F::Pack444ToY408) = everyScale<From444Full, ToAycc8<full8, false>>();
    at(F::Pack444AlphaToR408) = everyScale<From444Full, ToAycc8<fromBlack8, true>>();
    at(F::Pack444ToR408) = everyScale<From444Full, ToAycc8<fromBlack8, false>>();
    at(F::Pack444AlphaToV408) = fullSizeOnly<From444Full, ToV408<true>>();
    at(F::Pack444ToV408) = fullSizeOnly<From444Full, ToV408<false>>();
    at(F::Pack444AlphaToY416) = fullSizeOnly<From444Full, ToY416<true>>();
    at(F::Pack444ToY416) = fullSizeOnly<From444Full, ToY416<false>>();
    at(F::Pack444AlphaToR4fl) = fullSizeOnly<From444Full, ToR4fl<true>>();
    at(F::Pack444ToR4fl) = fullSizeOnly<From444Full, ToR4fl<false>>();
    at(F::Convert444AlphaToArgb) = fullSizeOnly<From444Full, ToRgb<RgbLayout::Argb, true>>();
    at(F::Convert444ToArgb) = fullSizeOnly<From444Full, ToRgb<RgbLayout::Argb, false>>();
    at(F::Convert444AlphaToBgra) = fullSizeOnly<From444Full, ToRgb<RgbLayout::Bgra, true>>();
    at(F::Convert444ToBgra) = fullSizeOnly<From444Full, ToRgb<RgbLayout::Bgra, false>>();
    at(F::Convert444ToR10k) = fullSizeOnly<From444Full, ToRgb<RgbLayout::R10k, false>>();
    at(F::Convert444ToR210) = fullSizeOnly<From444Full, ToRgb<RgbLayout::R210, false>>();
    at(F::Convert444ToN302) = fullSizeOnly<From444Full, ToRgb<RgbLayout::N302, false>>();
    at(F::Convert444AlphaToB64a) = fullSizeOnly<From444Full, ToRgb<RgbLayout::B64a, true>>();
    at(F::Convert444ToB64a) = fullSizeOnly<From444Full, ToRgb<RgbLayout::B64a, false>>();
    return t;
}

} // namespace

const PackerTable& scalarPackers()
{
    static const PackerTable table = buildScalarTable();
    return table;
}
