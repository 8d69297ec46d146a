// The colour steps of the converter between its RGB and YCbCr working forms: ITU-R BT.601
// integer weights towards studio-range YCbCr, and one matrix back to RGB that keeps the luma
// scale (YCbCr black 16 becomes RGB 16), in a floating-point 8-bit and a fixed-point 16-bit form.

#include "video/CscLines.h"
#include "video/x86/CscStages.h"

#include <algorithm>

namespace csc {

// RGB read as full range at `bits` (8 or 10) precision; results at the same precision, then
// aligned high. Each pixel pair takes its chroma from its first pixel alone.
void rgbToYcbcr(const uint16_t* argb, uint16_t* ycbcr, int count, int bits)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->rgbToYcbcr(argb, ycbcr, count, bits);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    const int drop = 16 - bits;
    const int k = 1 << (bits - 8);
    auto luma = [&](const uint16_t* p) {
        const int r = p[1] >> drop, g = p[2] >> drop, b = p[3] >> drop;
        return ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16 * k;
    };
    for (int i = 0; i + 1 < count; i += 2) {
        const uint16_t* p = argb + 4 * i;
        const int r = p[1] >> drop, g = p[2] >> drop, b = p[3] >> drop;
        const int cb = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128 * k;
        const int cr = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128 * k;
        uint16_t* out = ycbcr + 2 * i;
        out[0] = static_cast<uint16_t>(cb << drop);
        out[1] = static_cast<uint16_t>(luma(p) << drop);
        out[2] = static_cast<uint16_t>(cr << drop);
        out[3] = static_cast<uint16_t>(luma(p + 4) << drop);
    }
}

// Samples reduced to 8 bits; single-precision products truncated toward zero; A = 255.
void ycbcrToRgbFloat8(const uint16_t* ycbcr, uint16_t* argb, int count)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->ycbcrToRgbFloat8(ycbcr, argb, count);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    for (int i = 0; i < count; ++i) {
        const uint16_t* pair = ycbcr + 2 * (i & ~1);
        const int y = ycbcr[2 * i + 1] >> 8;
        const float u = static_cast<float>((pair[0] >> 8) - 128);
        const float v = static_cast<float>((pair[2] >> 8) - 128);
        const int b = y - static_cast<int>(u * -1.779f);
        const int g = y - static_cast<int>(u * 0.3455f + v * 0.7169f);
        const int r = y - static_cast<int>(v * -1.4065f);
        uint16_t* out = argb + 4 * i;
        out[0] = 0xFF00;
        out[1] = static_cast<uint16_t>(std::clamp(r, 0, 255) << 8);
        out[2] = static_cast<uint16_t>(std::clamp(g, 0, 255) << 8);
        out[3] = static_cast<uint16_t>(std::clamp(b, 0, 255) << 8);
    }
}

// 16-bit samples; coefficients as 14-bit fractions (1.4065, 0.3455, 0.7169, 1.779 x 16384,
// truncated); A = 0.
void ycbcrToRgbFixed16(const uint16_t* ycbcr, uint16_t* argb, int count)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->ycbcrToRgbFixed16(ycbcr, argb, count);
        argb += 4 * done, ycbcr += 2 * done, count -= done;
    }
    for (int i = 0; i < count; ++i) {
        const uint16_t* pair = ycbcr + 2 * (i & ~1);
        const int y = ycbcr[2 * i + 1];
        const int c = pair[0] - 32768;
        const int e = pair[2] - 32768;
        uint16_t* out = argb + 4 * i;
        out[0] = 0;
        out[1] = static_cast<uint16_t>(std::clamp(y + ((e * 23044) >> 14), 0, 65535));
        out[2] = static_cast<uint16_t>(std::clamp(y - ((c * 5660 + e * 11745) >> 14), 0, 65535));
        out[3] = static_cast<uint16_t>(std::clamp(y + ((c * 29147) >> 14), 0, 65535));
    }
}

} // namespace csc
