// The vector form of the line interpolation: 8 bytes at a time, widened to signed 16-bit lanes.
// Each load takes 8 bytes only, so no block reads further than the reference does.

#include "codec/deinterlace/YadifLine.h"

#include <emmintrin.h>
#include <initializer_list>

namespace yadif::sse2 {

namespace {

// Interleaving with zero bytes zero-extends each sample to 0..255, which leaves headroom for the
// signed sums and differences. The address needs no alignment.
__m128i load(const uint8_t* at)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

// One of the two differences is the magnitude and the other its negative, so the signed maximum
// picks the magnitude; samples of 0..255 cannot overflow it.
__m128i absDiff(__m128i a, __m128i b)
{
    return _mm_max_epi16(_mm_sub_epi16(a, b), _mm_sub_epi16(b, a));
}

// The shift is logical, so a lane must not be negative: pass sums and magnitudes, never a plain
// difference such as d - e.
__m128i half(__m128i a)
{
    return _mm_srli_epi16(a, 1);
}

} // namespace

int interpolateBlocks(uint8_t* out, const LineSources& s, int bytes)
{
    const ptrdiff_t p = s.pitch;
    int x = 0;
    // A tail shorter than 8 bytes is left to the caller: for 20 bytes this stops at 16.
    for (; x + 8 <= bytes; x += 8) {
        const uint8_t* prev = s.previous + x;
        const uint8_t* cur = s.current + x;
        const uint8_t* next = s.next + x;
        const uint8_t* above = cur - p;
        const uint8_t* below = cur + p;
        const __m128i c = load(above);
        const __m128i e = load(below);
        const __m128i prev0 = load(prev);
        const __m128i cur0 = load(cur);
        const __m128i d = half(_mm_add_epi16(prev0, cur0));
        const __m128i t0 = half(absDiff(prev0, cur0));
        const __m128i t1 = half(_mm_add_epi16(absDiff(load(prev - p), c), absDiff(load(prev + p), e)));
        const __m128i t2 = half(_mm_add_epi16(absDiff(load(next - p), c), absDiff(load(next + p), e)));
        __m128i diff = _mm_max_epi16(t0, _mm_max_epi16(t1, t2));
        const __m128i b = half(_mm_add_epi16(load(prev - 2 * p), load(cur - 2 * p)));
        const __m128i f = half(_mm_add_epi16(load(prev + 2 * p), load(cur + 2 * p)));
        const __m128i de = _mm_sub_epi16(d, e);
        const __m128i dc = _mm_sub_epi16(d, c);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i fe = _mm_sub_epi16(f, e);
        const __m128i lo = _mm_min_epi16(_mm_min_epi16(de, dc), _mm_min_epi16(bc, fe));
        const __m128i hi = _mm_max_epi16(_mm_max_epi16(de, dc), _mm_max_epi16(bc, fe));
        // Subtracting hi from zero gives -hi, so this is the scalar max of diff, lo and -hi.
        diff = _mm_max_epi16(diff, _mm_max_epi16(lo, _mm_sub_epi16(_mm_setzero_si128(), hi)));

        auto step = [&](int j, int k) { return absDiff(load(above + 4 * (j + k)), load(below + 4 * (k - j))); };
        // On a flat area the score is -1, which no candidate can beat; the lanes must therefore
        // stay signed.
        __m128i score = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(step(0, -1), step(0, 0)), step(0, 1)),
                                      _mm_set1_epi16(1));
        __m128i prediction = half(_mm_add_epi16(c, e));
        for (const int j : {-1, -2, 1, 2}) {
            const __m128i candidate = _mm_add_epi16(_mm_add_epi16(step(j, -1), step(j, 0)), step(j, 1));
            // All ones in the lanes where the candidate wins. It has to be taken before score is
            // lowered below, and a tie keeps the earlier direction, as in the scalar loop.
            const __m128i better = _mm_cmplt_epi16(candidate, score);
            const __m128i directed = half(_mm_add_epi16(load(above + 4 * j), load(below - 4 * j)));
            score = _mm_min_epi16(candidate, score);
            // Each lane chooses its own direction: directed where the mask is set, the earlier
            // prediction elsewhere.
            prediction = _mm_or_si128(_mm_and_si128(better, directed), _mm_andnot_si128(better, prediction));
        }
        // d - diff may fall below zero, which the signed lanes hold; with d=3 and diff=10 the band
        // is -7 to 13.
        prediction = _mm_min_epi16(_mm_max_epi16(prediction, _mm_sub_epi16(d, diff)), _mm_add_epi16(d, diff));
        // Packing saturates to 0..255 and fills both halves alike; only the low 8 bytes are
        // stored.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(prediction, prediction));
    }
    return x;
}

} // namespace yadif::sse2
