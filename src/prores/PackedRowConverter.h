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

struct RgbWeights {
    float y, crR, cbB, crG, cbG;
};

// Weights by output depth (8, 10, 16 bits) for BT.709 (matrix code 1) and BT.601 (any other).
inline RgbWeights rgbWeights(int bits, int32_t matrix)
{
    constexpr RgbWeights k709[3] = {{0.004548373f, 0.0070028948f, 0.008251569f, -0.002081677f, -0.0008330024f},
                                    {0.018247003f, 0.028093966f, 0.033103354f, -0.008351198f, -0.0033418096f},
                                    {1.168932f, 1.799744f, 2.1206534f, -0.534991f, -0.21408162f}};
    constexpr RgbWeights k601[3] = {{0.004548373f, 0.0062344796f, 0.007879813f, -0.003175655f, -0.0015303214f},
                                    {0.018247003f, 0.025011266f, 0.031611957f, -0.012739981f, -0.0061392896f},
                                    {1.168932f, 1.6022613f, 2.025112f, -0.8161433f, -0.3932926f}};
    const int depth = bits == 8 ? 0 : bits == 10 ? 1 : 2;
    return matrix == 1 ? k709[depth] : k601[depth];
}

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
