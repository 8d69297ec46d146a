#pragma once
// Scalar reading of the RGB source pixels the encoder takes (R, G and B codes of one pixel of
// 32, "n302", "R10k", "r210" or "b64a"; alpha and spare bits are never read), and the weighing
// of them in single precision with the additions in the order the vector kernels use.

#include "prores/EncoderColourCoefficients.h"

#include <cstdint>

namespace rgb_source {

struct Rgb {
    float r, g, b;
};

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

inline Rgb codes(uint32_t r, uint32_t g, uint32_t b) { return {float(r), float(g), float(b)}; }
inline Rgb top30(uint32_t w) { return codes(w >> 22, (w >> 12) & 0x3ff, (w >> 2) & 0x3ff); }

inline Rgb argb(const uint8_t* p) { return codes(p[1], p[2], p[3]); }
inline Rgb n302(const uint8_t* p) { return top30(le32(p)); }
inline Rgb r10k(const uint8_t* p) { return top30(be32(p)); }
inline Rgb r210(const uint8_t* p)
{
    const uint32_t w = be32(p);
    return codes((w >> 20) & 0x3ff, (w >> 10) & 0x3ff, w & 0x3ff);
}
inline Rgb b64a(const uint8_t* p) { return codes(be16(p + 2), be16(p + 4), be16(p + 6)); }

// (r R + g G) + b B.
inline float weigh(const RgbWeights& w, const Rgb& c) { return (w.r * c.r + w.g * c.g) + w.b * c.b; }

} // namespace rgb_source
