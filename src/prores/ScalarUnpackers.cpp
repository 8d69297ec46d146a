// Scalar references of the encoder's unpack kernels. One kernel body serves every format: a
// format reads the Y', Cb and Cr samples of pixel x of a macroblock line at the blocks' scale,
// and the body places them into the blocks of the chroma format.

#include "prores/EncoderColourCoefficients.h"
#include "prores/RgbSourcePixels.h"
#include "prores/RoundToNearest.h"
#include "prores/UnpackKernels.h"
#include "prores/UnpackStaging.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace {

struct Ycc {
    int16_t y, cb, cr;
};

// Element readers: little-endian bytes, words and floats.
struct Byte {
    using T = uint8_t;
    static T at(const uint8_t* p, int i) { return p[i]; }
};
struct Word {
    using T = uint16_t;
    static T at(const uint8_t* p, int i) { return uint16_t(p[2 * i] | p[2 * i + 1] << 8); }
};
struct Float {
    using T = float;
    static T at(const uint8_t* p, int i)
    {
        float f;
        std::memcpy(&f, p + 4 * i, sizeof f);
        return f;
    }
};

// Sample rules of the Y'CbCr formats.
int16_t e8(uint8_t v) { return int16_t((v - 128) * 16); }
// "r408" luma counts from black = 0.
int16_t e8r(uint8_t v) { return int16_t(std::min(v - 112, 127) * 16); }
int16_t e16(uint16_t v) { return int16_t(std::min(v - 32768 + 8, 32767) >> 4); }

// Floats: v x 4080 to the nearest integer n, minus `offset`, within -2048..2032. The clamp is
// made on n (before subtracting) so that out-of-range values and NaN land on a limit.
template <int Offset> int16_t ef(float v)
{
    constexpr float lo = float(-2048 + Offset), hi = float(2032 + Offset);
    float f = v * 4080.0f;
    f = f > lo ? f : lo;
    f = f < hi ? f : hi;
    return int16_t(std::lrint(f) - Offset);
}

// A Y'CbCr format: four elements per pixel at the given indices, or for Pairs a pixel pair of
// Cb, Y'0, Cr, Y'1.
template <class Elem, bool Pairs, int YAt, int CbAt, int CrAt, int16_t (*Luma)(typename Elem::T),
          int16_t (*Chroma)(typename Elem::T)>
struct YccFormat {
    static constexpr int32_t kPixelBytes = (Pairs ? 2 : 4) * int32_t(sizeof(typename Elem::T));
    static constexpr bool kPairs = Pairs;
    static constexpr bool kRounds = std::is_same_v<Elem, Float>;
    struct Context {};
    static Context context(int32_t) { return {}; }
    static Ycc sample(const uint8_t* line, int x, const Context&)
    {
        const uint8_t* p = Pairs ? line + (x >> 1) * 2 * kPixelBytes : line + x * kPixelBytes;
        const int y = Pairs ? YAt + 2 * (x & 1) : YAt;
        return {Luma(Elem::at(p, y)), Chroma(Elem::at(p, CbAt)), Chroma(Elem::at(p, CrAt))};
    }
};

using Format2vuy = YccFormat<Byte, true, 1, 0, 2, e8, e8>;
using FormatV216 = YccFormat<Word, true, 1, 0, 2, e16, e16>;
using FormatY408 = YccFormat<Byte, false, 1, 2, 3, e8, e8>;
using FormatR408 = YccFormat<Byte, false, 1, 2, 3, e8r, e8>;
using FormatV408 = YccFormat<Byte, false, 1, 0, 2, e8, e8>;
using FormatY416 = YccFormat<Word, false, 1, 2, 3, e16, e16>;
using FormatR4fl = YccFormat<Float, false, 1, 2, 3, ef<1792>, ef<2048>>;

using rgb_source::Rgb;

// To the nearest integer, saturated to 16 bits.
int16_t weighToSample(const RgbWeights& w, const Rgb& c)
{
    return int16_t(std::clamp(std::lrint(rgb_source::weigh(w, c)), -32768L, 32767L));
}

template <int32_t B, Rgb (*Extract)(const uint8_t*), int MaxCode> struct RgbFormat {
    static constexpr int32_t kPixelBytes = B;
    static constexpr bool kPairs = false;
    static constexpr bool kRounds = true;
    using Context = RgbToYcc;
    static Context context(int32_t matrix) { return blockCoefficients(matrix, MaxCode); }
    static Ycc sample(const uint8_t* line, int x, const Context& c)
    {
        const Rgb rgb = Extract(line + x * B);
        return {int16_t(weighToSample(c.y, rgb) - 1792), weighToSample(c.cb, rgb), weighToSample(c.cr, rgb)};
    }
};

using FormatArgb = RgbFormat<4, rgb_source::argb, 255>;
using FormatN302 = RgbFormat<4, rgb_source::n302, 1023>;
using FormatR10k = RgbFormat<4, rgb_source::r10k, 1023>;
using FormatR210 = RgbFormat<4, rgb_source::r210, 1023>;
using FormatB64a = RgbFormat<8, rgb_source::b64a, 65535>;

template <class Format, bool Full444>
void unpack(const uint8_t* src, int16_t* blocks, int32_t rows, int32_t cols, int32_t pitch, int32_t matrix)
{
    std::optional<RoundToNearest> rounding;
    if constexpr (Format::kRounds)
        rounding.emplace();
    UnpackStagingImage staging;
    const UnpackSource in = stageMacroblock(src, rows, cols, pitch, Format::kPixelBytes, Format::kPairs, staging);
    const typename Format::Context context = Format::context(matrix);
    for (int l = 0; l < 16; ++l) {
        const uint8_t* line = in.line(l);
        const int half = l >> 3, row = (l & 7) * 8;
        for (int x = 0; x < 16; ++x) {
            const Ycc s = Format::sample(line, x, context);
            blocks[(2 * half + (x >> 3)) * 64 + row + (x & 7)] = s.y;
            int16_t* chroma;
            if constexpr (Full444)
                chroma = blocks + (4 + 2 * half + 4 * (x >> 3)) * 64 + row + (x & 7);
            else if (x % 2 == 0)
                chroma = blocks + (4 + 2 * half) * 64 + row + x / 2;
            else
                continue;
            chroma[0] = s.cb;
            chroma[64] = s.cr;
        }
    }
}

} // namespace

const UnpackKernelTable& scalarUnpackKernels()
{
    static const UnpackKernelTable table = {
        unpack<Format2vuy, false>, unpack<FormatV216, false>, unpack<FormatY408, false>, unpack<FormatR408, false>,
        unpack<FormatV408, false>, unpack<FormatY416, false>, unpack<FormatR4fl, false>, unpack<FormatY408, true>,
        unpack<FormatR408, true>,  unpack<FormatV408, true>,  unpack<FormatY416, true>,  unpack<FormatR4fl, true>,
        unpack<FormatArgb, true>,  unpack<FormatN302, true>,  unpack<FormatR10k, true>,  unpack<FormatR210, true>,
        unpack<FormatB64a, true>,
    };
    return table;
}
