#include "video/YcbcrMatrixChange.h"

#include "video/ByteIo.h"
#include "video/StripedWork.h"
#include "video/VideoSimd.h"
#include "video/x86/YcbcrMatrixAvx2.h"
#include "video/x86/YcbcrMatrixSse41.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Y' = Y + (a Cb + b Cr) and C'b = c Cb + d Cr, C'r = e Cb + f Cr with the chroma less its
// neutral code, as 14-bit fractions. The luma row carries the 219 / 224 step between luma and
// chroma codes; grey (neutral chroma) has no term.
struct Recoding {
    int32_t a, b, c, d, e, f;
};

constexpr int kShift = 14;

std::array<double, 3> viaRgb(LumaWeights from, LumaWeights to, double u, double v)
{
    const double r = 2 * (1 - from.kr) * v, b = 2 * (1 - from.kb) * u;
    const double g = (-from.kr * r - from.kb * b) / (1 - from.kr - from.kb);
    const double y = to.kr * r + (1 - to.kr - to.kb) * g + to.kb * b;
    return {y, (b - y) / (2 * (1 - to.kb)), (r - y) / (2 * (1 - to.kr))};
}

Recoding recodingOf(ColourMatrix from, ColourMatrix to)
{
    const LumaWeights f = lumaWeights(from), t = lumaWeights(to);
    const auto fromCb = viaRgb(f, t, 1, 0), fromCr = viaRgb(f, t, 0, 1);
    const auto fixed = [](double v) { return int32_t(std::lround(v * (1 << kShift))); };
    return {fixed(fromCb[0] * 219 / 224), fixed(fromCr[0] * 219 / 224), fixed(fromCb[1]), fixed(fromCr[1]),
            fixed(fromCb[2]), fixed(fromCr[2])};
}

// One pixel pair {Cb, Y0, Cr, Y1} at `bits` precision.
void recodePair(const Recoding& m, int32_t* s, int bits)
{
    const int32_t neutral = 1 << (bits - 1), low = 1 << (bits - 8), high = (1 << bits) - 1 - low;
    const int32_t u = s[0] - neutral, v = s[2] - neutral;
    const int32_t half = 1 << (kShift - 1);
    const int32_t luma = (m.a * u + m.b * v + half) >> kShift;
    s[0] = std::clamp(neutral + ((m.c * u + m.d * v + half) >> kShift), low, high);
    s[2] = std::clamp(neutral + ((m.e * u + m.f * v + half) >> kShift), low, high);
    s[1] = std::clamp(s[1] + luma, low, high);
    s[3] = std::clamp(s[3] + luma, low, high);
}

// The vector form when every coefficient fits its 16-bit lanes (all of the broadcast matrices'
// do); the scalar loop otherwise, and for the pairs after its last whole block.
void recodeUyvyLine(const Recoding& m, uint8_t* line, int32_t width)
{
    int32_t done = 0;
    const auto fits = [](int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    if (videoSimdEnabled() && fits(m.a) && fits(m.b) && fits(m.c) && fits(m.d) && fits(m.e) && fits(m.f)) {
        const csc::sse41::UyvyRecoding narrow{int16_t(m.a), int16_t(m.b), int16_t(m.c),
                                              int16_t(m.d), int16_t(m.e), int16_t(m.f)};
        done = (videoSimdLevel() == SimdLevel::Avx2 ? csc::avx2::recodeUyvyBlocks
                                                    : csc::sse41::recodeUyvyBlocks)(narrow, line, width);
    }
    for (int32_t x = done; x < width; x += 2) {
        uint8_t* p = line + ptrdiff_t(x) * 2;
        int32_t s[4] = {p[0], p[1], p[2], p[3]};
        recodePair(m, s, 8);
        for (int k = 0; k < 4; ++k)
            p[k] = uint8_t(s[k]);
    }
}

// Each group of six pixels: four words of three samples, Cb Y Cr Y in turn; the two top bits of
// every word are kept.
void recodeV210Line(const Recoding& m, uint8_t* line, int32_t width)
{
    for (int32_t g = 0; g < (width + 5) / 6; ++g) {
        uint8_t* p = line + ptrdiff_t(g) * 16;
        int32_t s[12];
        uint32_t top[4];
        for (int w = 0; w < 4; ++w) {
            const uint32_t word = byteio::loadLe32(p + 4 * w);
            top[w] = word & 0xC0000000u;
            for (int k = 0; k < 3; ++k)
                s[3 * w + k] = int32_t(word >> (10 * k) & 0x3FF);
        }
        for (int pair = 0; pair < 3; ++pair)
            recodePair(m, s + 4 * pair, 10);
        for (int w = 0; w < 4; ++w)
            byteio::storeLe32(p + 4 * w, top[w] | uint32_t(s[3 * w]) | uint32_t(s[3 * w + 1]) << 10 |
                                             uint32_t(s[3 * w + 2]) << 20);
    }
}

struct Picture {
    Recoding recoding;
    void (*recodeLine)(const Recoding&, uint8_t*, int32_t);
    uint8_t* frame;
    int32_t width, height, pitch;
};

} // namespace

void changeYcbcrMatrix(uint8_t* frame, int32_t width, int32_t height, int32_t pitch, TessarayPixelFormat_t format,
                       ColourMatrix from, ColourMatrix to, int32_t stripes)
{
    if (!frame || width <= 0 || height <= 0 || from == to)
        return;
    if (format != TsyPixelFormat::YUV8 && format != TsyPixelFormat::YUV10)
        return;
    Picture picture{recodingOf(from, to), format == TsyPixelFormat::YUV8 ? recodeUyvyLine : recodeV210Line, frame,
                    width, height, pitch};
    runStripes(
        std::min(stripes, height),
        [](void* context, int i, int count) {
            const auto& p = *static_cast<const Picture*>(context);
            const StripeLines lines = stripeLines(p.height, i, count);
            for (int32_t y = lines.first; y < lines.end; ++y)
                p.recodeLine(p.recoding, p.frame + ptrdiff_t(y) * p.pitch, p.width);
        },
        &picture);
}
