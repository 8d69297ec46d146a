// The colour steps of the converter between its RGB and YCbCr working forms, for the matrix the
// converter was given: integer weights towards studio-range YCbCr, and a matrix back to RGB that
// keeps the luma scale (YCbCr black 16 becomes RGB 16), in a floating-point 8-bit and a
// fixed-point 16-bit form.

#include "video/CscLines.h"
#include "video/x86/CscStages.h"

#include <algorithm>

namespace {

constexpr int16_t rounded(double v) { return int16_t(v < 0 ? v - 0.5 : v + 0.5); }
constexpr int32_t fraction14(float v) { return int32_t(double(v) * 16384.0); }

// The forward weights follow from the matrix's luma weights: full-range 8-bit RGB onto 219 luma
// and 224 chroma codes, times 256. Green takes the rest of each row, so that white reaches luma
// 235 and every grey has neutral chroma. The factors back to RGB are the matrix's colour-difference
// factors times 256 / 255, to four places; BT.601 keeps the red factor 1.4065 that SD pictures
// are shown with.
constexpr CscCoefficients coefficientsOf(ColourMatrix matrix, float rv, float gu, float gv, float bu)
{
    const LumaWeights w = lumaWeights(matrix);
    const double luma = 219.0 * 256.0 / 255.0, chroma = 112.0 * 256.0 / 255.0;
    const int16_t yr = rounded(luma * w.kr), yb = rounded(luma * w.kb), white = rounded(luma);
    const int16_t c = rounded(chroma);
    const int16_t cbR = rounded(-chroma * w.kr / (1.0 - w.kb)), crB = rounded(-chroma * w.kb / (1.0 - w.kr));
    return {{yr, int16_t(white - yr - yb), yb},
            {cbR, int16_t(-c - cbR), c},
            {c, int16_t(-c - crB), crB},
            rv,
            gu,
            gv,
            bu,
            fraction14(rv),
            fraction14(gu),
            fraction14(gv),
            fraction14(bu)};
}

constexpr CscCoefficients kBt601 = coefficientsOf(ColourMatrix::Bt601, 1.4065f, 0.3455f, 0.7169f, 1.779f);
constexpr CscCoefficients kBt709 = coefficientsOf(ColourMatrix::Bt709, 1.581f, 0.1881f, 0.47f, 1.8629f);
constexpr CscCoefficients kBt2020 = coefficientsOf(ColourMatrix::Bt2020, 1.4804f, 0.1652f, 0.5736f, 1.8888f);

} // namespace

const CscCoefficients& cscCoefficients(ColourMatrix matrix)
{
    switch (matrix) {
    case ColourMatrix::Bt709: return kBt709;
    case ColourMatrix::Bt2020: return kBt2020;
    case ColourMatrix::Bt601: break;
    }
    return kBt601;
}

namespace csc {

// RGB read as full range at `bits` (8 or 10) precision; results at the same precision, then
// aligned high. Each pixel pair takes its chroma from its first pixel alone.
void rgbToYcbcr(const uint16_t* argb, uint16_t* ycbcr, int count, int bits, const CscCoefficients& c)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->rgbToYcbcr(argb, ycbcr, count, bits, c);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    const int drop = 16 - bits;
    const int k = 1 << (bits - 8);
    auto luma = [&](const uint16_t* p) {
        const int r = p[1] >> drop, g = p[2] >> drop, b = p[3] >> drop;
        return ((c.y[0] * r + c.y[1] * g + c.y[2] * b + 128) >> 8) + 16 * k;
    };
    for (int i = 0; i + 1 < count; i += 2) {
        const uint16_t* p = argb + 4 * i;
        const int r = p[1] >> drop, g = p[2] >> drop, b = p[3] >> drop;
        const int cb = ((c.cb[0] * r + c.cb[1] * g + c.cb[2] * b + 128) >> 8) + 128 * k;
        const int cr = ((c.cr[0] * r + c.cr[1] * g + c.cr[2] * b + 128) >> 8) + 128 * k;
        uint16_t* out = ycbcr + 2 * i;
        out[0] = static_cast<uint16_t>(cb << drop);
        out[1] = static_cast<uint16_t>(luma(p) << drop);
        out[2] = static_cast<uint16_t>(cr << drop);
        out[3] = static_cast<uint16_t>(luma(p + 4) << drop);
    }
}

// Samples reduced to 8 bits; single-precision products truncated toward zero; A = 255.
void ycbcrToRgbFloat8(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->ycbcrToRgbFloat8(ycbcr, argb, count, c);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    for (int i = 0; i < count; ++i) {
        const uint16_t* pair = ycbcr + 2 * (i & ~1);
        const int y = ycbcr[2 * i + 1] >> 8;
        const float u = static_cast<float>((pair[0] >> 8) - 128);
        const float v = static_cast<float>((pair[2] >> 8) - 128);
        const int b = y - static_cast<int>(u * -c.bu);
        const int g = y - static_cast<int>(u * c.gu + v * c.gv);
        const int r = y - static_cast<int>(v * -c.rv);
        uint16_t* out = argb + 4 * i;
        out[0] = 0xFF00;
        out[1] = static_cast<uint16_t>(std::clamp(r, 0, 255) << 8);
        out[2] = static_cast<uint16_t>(std::clamp(g, 0, 255) << 8);
        out[3] = static_cast<uint16_t>(std::clamp(b, 0, 255) << 8);
    }
}

// 16-bit samples; coefficients as 14-bit fractions; A = 0.
void ycbcrToRgbFixed16(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& k)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->ycbcrToRgbFixed16(ycbcr, argb, count, k);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    for (int i = 0; i < count; ++i) {
        const uint16_t* pair = ycbcr + 2 * (i & ~1);
        const int y = ycbcr[2 * i + 1];
        const int c = pair[0] - 32768;
        const int e = pair[2] - 32768;
        uint16_t* out = argb + 4 * i;
        out[0] = 0;
        out[1] = static_cast<uint16_t>(std::clamp(y + ((e * k.rvFixed) >> 14), 0, 65535));
        out[2] = static_cast<uint16_t>(std::clamp(y - ((c * k.guFixed + e * k.gvFixed) >> 14), 0, 65535));
        out[3] = static_cast<uint16_t>(std::clamp(y + ((c * k.buFixed) >> 14), 0, 65535));
    }
}

} // namespace csc
