#pragma once
// The routines behind convertPackedRow: "w216" rows to "v210", and "v216" rows of a 4:2:2
// stream to the RGB formats. Each exists as a scalar reference and an SSE4.1 twin that writes the
// same bytes.
//
// Intermediate rows hold pixel pairs as little-endian words Cb Y0 Cr Y1 (the even pixel's
// chroma). RGB conversion: Y' = Y - 4096, C' = C - 32768 as floats; the even pixel of a pair
// uses its pair's chroma, the odd pixel the sum of its pair's and the next pair's (the last
// pair's own at the end of the line) with the chroma weights halved; every product and sum is
// rounded to float in the order written, then rounded to the nearest integer (ties to even) and
// clamped to the format's range.

#include "base/ColourMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using V210RowConverter = void (*)(const uint8_t* rowBuf, int32_t rowPitch, uint8_t* dst, int32_t dstPitch,
                                  int32_t width, int32_t lines);
using RgbRowConverter = void (*)(const uint8_t* rowBuf, int32_t rowPitch, const uint8_t* alpha, int32_t alphaPitch,
                                 uint8_t* dst, int32_t dstPitch, int32_t width, int32_t lines, int32_t matrix);

struct RowConverterSet {
    V210RowConverter packRowV210;
    RgbRowConverter convertRow422ToArgb;
    RgbRowConverter convertRow422AlphaToArgb;
    RgbRowConverter convertRow422ToBgra;
    RgbRowConverter convertRow422AlphaToBgra;
    RgbRowConverter convertRow422ToN302;
    RgbRowConverter convertRow422ToR10k;
    RgbRowConverter convertRow422ToR210;
    RgbRowConverter convertRow422ToB64a;
    RgbRowConverter convertRow422AlphaToB64a;
};

const RowConverterSet& scalarRowConverters();
const RowConverterSet& sseRowConverters();

// Bytes of one "v210" line of `width` pixels: 16 per started group of six.
constexpr int32_t v210LineBytes(int32_t width) { return (width + 5) / 6 * 16; }

// RGB layouts written from "v216" rows.
enum class RgbLayout : uint8_t {
    Argb, // bytes A R G B
    Bgra, // bytes B G R A
    N302, // little-endian word R << 22 | G << 12 | B << 2
    R10k, // big-endian word R << 22 | G << 12 | B << 2
    R210, // big-endian word R << 20 | G << 10 | B
    B64a, // big-endian 16-bit A R G B
};

constexpr int rgbBits(RgbLayout f) { return f == RgbLayout::B64a ? 16 : f == RgbLayout::Argb || f == RgbLayout::Bgra ? 8 : 10; }
constexpr int rgbBytesPerPixel(RgbLayout f) { return f == RgbLayout::B64a ? 8 : 4; }
constexpr int rgbMax(RgbLayout f) { return (1 << rgbBits(f)) - 1; }

struct YccToRgbWeights {
    float y, crR, cbB, crG, cbG;
};

// Weights of a matrix at output maximum m, for 16-bit samples (Y' black at 4096, 219 x 256
// units to white; chroma 224 x 256 units over its range).
constexpr YccToRgbWeights rgbWeightsOf(ColourMatrix matrix, double m)
{
    const LumaWeights w = lumaWeights(matrix);
    const double kr = w.kr, kb = w.kb, kg = 1 - kr - kb, chroma = m / (224.0 * 256.0);
    return {float(m / (219.0 * 256.0)), float(2 * (1 - kr) * chroma), float(2 * (1 - kb) * chroma),
            float(-2 * kr * (1 - kr) / kg * chroma), float(-2 * kb * (1 - kb) / kg * chroma)};
}

// Weights by output depth (8, 10, 16 bits) for the matrix of a code (ColourMatrix.h: 1 BT.709,
// 9 BT.2020, any other BT.601; BT.470BG, code 5, has BT.601's weights).
inline YccToRgbWeights rgbWeights(int bits, int32_t matrix)
{
    constexpr auto byDepth = [](ColourMatrix m) {
        return std::array<YccToRgbWeights, 3>{rgbWeightsOf(m, 255), rgbWeightsOf(m, 1023), rgbWeightsOf(m, 65535)};
    };
    static constexpr std::array<YccToRgbWeights, 3> k601 = byDepth(ColourMatrix::Bt601),
                                               k709 = byDepth(ColourMatrix::Bt709),
                                               k2020 = byDepth(ColourMatrix::Bt2020);
    const int depth = bits == 8 ? 0 : bits == 10 ? 1 : 2;
    switch (colourMatrixOfCode(matrix)) {
    case ColourMatrix::Bt709: return k709[depth];
    case ColourMatrix::Bt2020: return k2020[depth];
    case ColourMatrix::Bt601: break;
    }
    return k601[depth];
}

inline void putRgbLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline void putRgbBe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

inline void putRgbBe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

// One pixel of a layout from its components (alpha unused by the 10-bit layouts).
template <RgbLayout F> void putRgbPixel(uint8_t* p, int r, int g, int b, int a)
{
    if constexpr (F == RgbLayout::Argb) {
        p[0] = uint8_t(a), p[1] = uint8_t(r), p[2] = uint8_t(g), p[3] = uint8_t(b);
    } else if constexpr (F == RgbLayout::Bgra) {
        p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r), p[3] = uint8_t(a);
    } else if constexpr (F == RgbLayout::N302) {
        putRgbLe32(p, uint32_t(r) << 22 | uint32_t(g) << 12 | uint32_t(b) << 2);
    } else if constexpr (F == RgbLayout::R10k) {
        putRgbBe32(p, uint32_t(r) << 22 | uint32_t(g) << 12 | uint32_t(b) << 2);
    } else if constexpr (F == RgbLayout::R210) {
        putRgbBe32(p, uint32_t(r) << 20 | uint32_t(g) << 10 | uint32_t(b));
    } else {
        putRgbBe16(p, uint32_t(a)), putRgbBe16(p + 2, uint32_t(r)), putRgbBe16(p + 4, uint32_t(g)),
            putRgbBe16(p + 6, uint32_t(b));
    }
}

// A component rounded to the nearest integer under the current rounding mode and clamped to the
// layout's range.
template <RgbLayout F> int rgbChannel(float v) { return int(std::clamp(std::lrint(v), 0L, long(rgbMax(F)))); }

// The set of one implementation: Impl::packRowV210 and Impl::convertRow422<layout, alpha plane>.
template <class Impl> RowConverterSet makeRowConverterSet()
{
    using F = RgbLayout;
    return {
        Impl::packRowV210,
        Impl::template convertRow422<F::Argb, false>,
        Impl::template convertRow422<F::Argb, true>,
        Impl::template convertRow422<F::Bgra, false>,
        Impl::template convertRow422<F::Bgra, true>,
        Impl::template convertRow422<F::N302, false>,
        Impl::template convertRow422<F::R10k, false>,
        Impl::template convertRow422<F::R210, false>,
        Impl::template convertRow422<F::B64a, false>,
        Impl::template convertRow422<F::B64a, true>,
    };
}
