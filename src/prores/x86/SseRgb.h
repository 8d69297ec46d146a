#pragma once
// Vector pieces shared by the SSE4.1 kernels that read RGB and 16-bit component sources: loading
// four pixels' R, G and B as 32-bit lanes, and weighing them into Y' or colour differences in
// single precision with the additions in the scalar references' order.

#include "prores/EncoderColourCoefficients.h"

#include <smmintrin.h>

#include <cstdint>

namespace sse_source {

inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Four pixels of four 16-bit components (two loads of two pixels) regrouped by component: c01
// holds component 0 of the four pixels, then component 1; c23 components 2 and 3.
inline void transposeWords(__m128i a, __m128i b, __m128i& c01, __m128i& c23)
{
    const __m128i t0 = _mm_unpacklo_epi16(a, b), t1 = _mm_unpackhi_epi16(a, b);
    c01 = _mm_unpacklo_epi16(t0, t1);
    c23 = _mm_unpackhi_epi16(t0, t1);
}

// RGB sources: four pixels' components as 32-bit lanes.
struct RgbLanes {
    __m128i r, g, b;
    __m128 rf() const { return _mm_cvtepi32_ps(r); }
    __m128 gf() const { return _mm_cvtepi32_ps(g); }
    __m128 bf() const { return _mm_cvtepi32_ps(b); }
};

inline __m128i byteSwap32(__m128i x)
{
    return _mm_shuffle_epi8(x, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
}

inline RgbLanes top30(__m128i w)
{
    const __m128i ten = _mm_set1_epi32(0x3ff);
    return {_mm_srli_epi32(w, 22), _mm_and_si128(_mm_srli_epi32(w, 12), ten), _mm_and_si128(_mm_srli_epi32(w, 2), ten)};
}

// Four pixels starting at p.
inline RgbLanes argb(const uint8_t* p)
{
    const __m128i x = load(p), byte = _mm_set1_epi32(0xff);
    return {_mm_and_si128(_mm_srli_epi32(x, 8), byte), _mm_and_si128(_mm_srli_epi32(x, 16), byte), _mm_srli_epi32(x, 24)};
}
inline RgbLanes n302(const uint8_t* p) { return top30(load(p)); }
inline RgbLanes r10k(const uint8_t* p) { return top30(byteSwap32(load(p))); }
inline RgbLanes r210(const uint8_t* p)
{
    const __m128i w = byteSwap32(load(p)), ten = _mm_set1_epi32(0x3ff);
    return {_mm_and_si128(_mm_srli_epi32(w, 20), ten), _mm_and_si128(_mm_srli_epi32(w, 10), ten), _mm_and_si128(w, ten)};
}
inline RgbLanes b64a(const uint8_t* p)
{
    const __m128i swap = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    __m128i ar, gb;
    transposeWords(_mm_shuffle_epi8(load(p), swap), _mm_shuffle_epi8(load(p + 16), swap), ar, gb);
    return {_mm_cvtepu16_epi32(_mm_srli_si128(ar, 8)), _mm_cvtepu16_epi32(gb), _mm_cvtepu16_epi32(_mm_srli_si128(gb, 8))};
}

struct WeightVectors {
    __m128 r, g, b;
    explicit WeightVectors(const RgbWeights& w) : r(_mm_set1_ps(w.r)), g(_mm_set1_ps(w.g)), b(_mm_set1_ps(w.b)) {}
    // (r R + g G) + b B.
    __m128 weigh(__m128 R, __m128 G, __m128 B) const
    {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(r, R), _mm_mul_ps(g, G)), _mm_mul_ps(b, B));
    }
};

} // namespace sse_source
