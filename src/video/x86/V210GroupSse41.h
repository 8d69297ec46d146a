#pragma once
// SSE4.1 helpers shared by the vector kernels of this folder (included only by files built for
// SSE4.1): unaligned loads and stores, byte shuffles built from lane lists, and one v210 group
// unpacked into, or packed from, twelve 10-bit samples in 16-bit lanes.

#include <cstdint>
#include <immintrin.h>

namespace csc::sse41 {

constexpr signed char Z = -128; // a shuffle index that writes zero

static inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
static inline void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Shuffle that takes 16-bit lanes (Z for none) into eight 16-bit lanes.
static inline __m128i lanes16(int a, int b, int c, int d, int e, int f, int g, int h)
{
    const int l[8] = {a, b, c, d, e, f, g, h};
    alignas(16) signed char m[16];
    for (int i = 0; i < 8; ++i) {
        m[2 * i] = static_cast<signed char>(l[i] < 0 ? Z : 2 * l[i]);
        m[2 * i + 1] = static_cast<signed char>(l[i] < 0 ? Z : 2 * l[i] + 1);
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
}

// Shuffle that takes 16-bit lanes (Z for none) into four zero-extended 32-bit lanes.
static inline __m128i lanes32(int a, int b, int c, int d) { return lanes16(a, -1, b, -1, c, -1, d, -1); }

struct GroupShuffles {
    // Unpacking: 16-bit lanes of (s0 s3 s6 s9 s1 s4 s7 s10) and (s2 s5 s8 s11 ...) into order.
    __m128i loFromAb = lanes16(0, 4, -1, 1, 5, -1, 2, 6);
    __m128i loFromC = lanes16(-1, -1, 0, -1, -1, 1, -1, -1);
    __m128i hiFromAb = lanes16(-1, 3, 7, -1, -1, -1, -1, -1);
    __m128i hiFromC = lanes16(2, -1, -1, 3, -1, -1, -1, -1);
    // Packing: samples 0-7 (lo) and 8-11 (hi) into the three fields of the four words.
    __m128i field0Lo = lanes32(0, 3, 6, -1), field0Hi = lanes32(-1, -1, -1, 1);
    __m128i field1Lo = lanes32(1, 4, 7, -1), field1Hi = lanes32(-1, -1, -1, 2);
    __m128i field2Lo = lanes32(2, 5, -1, -1), field2Hi = lanes32(-1, -1, 0, 3);
};

static inline const GroupShuffles& shuffles()
{
    static const GroupShuffles s;
    return s;
}

// One v210 group into samples 0-7 (lo) and 8-11 (hi, lanes 0-3).
static inline void unpackGroup(const uint8_t* p, __m128i& lo, __m128i& hi)
{
    const GroupShuffles& s = shuffles();
    const __m128i mask = _mm_set1_epi32(0x3FF);
    const __m128i w = load(p);
    const __m128i a = _mm_and_si128(w, mask);
    const __m128i b = _mm_and_si128(_mm_srli_epi32(w, 10), mask);
    const __m128i c = _mm_and_si128(_mm_srli_epi32(w, 20), mask);
    const __m128i ab = _mm_packus_epi32(a, b);
    const __m128i cc = _mm_packus_epi32(c, c);
    lo = _mm_or_si128(_mm_shuffle_epi8(ab, s.loFromAb), _mm_shuffle_epi8(cc, s.loFromC));
    hi = _mm_or_si128(_mm_shuffle_epi8(ab, s.hiFromAb), _mm_shuffle_epi8(cc, s.hiFromC));
}

// Samples 0-7 (lo) and 8-11 (hi lanes 0-3, 10-bit) into one v210 group, top bits 0.
static inline void packGroup(uint8_t* p, __m128i lo, __m128i hi)
{
    const GroupShuffles& s = shuffles();
    const __m128i f0 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field0Lo), _mm_shuffle_epi8(hi, s.field0Hi));
    const __m128i f1 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field1Lo), _mm_shuffle_epi8(hi, s.field1Hi));
    const __m128i f2 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field2Lo), _mm_shuffle_epi8(hi, s.field2Hi));
    store(p, _mm_or_si128(f0, _mm_or_si128(_mm_slli_epi32(f1, 10), _mm_slli_epi32(f2, 20))));
}

} // namespace csc::sse41
