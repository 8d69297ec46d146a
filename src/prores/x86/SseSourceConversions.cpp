// SSE4.1 twins of the scalar row preparations (ScalarSourceConversions.cpp), byte for byte the
// same rows.

#include "prores/RoundToNearest.h"
#include "prores/SourceConversions.h"
#include "prores/x86/SseRgb.h"

#include <smmintrin.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace sse_source;

void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Rounded, saturated to signed 16 bits and offset by 32768 into unsigned 16 bits.
__m128i toWords(__m128 a, __m128 b)
{
    return _mm_xor_si128(_mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)), _mm_set1_epi16(int16_t(0x8000)));
}

__m128 evens(__m128 a, __m128 b) { return _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); }
__m128 odds(__m128 a, __m128 b) { return _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)); }

struct RowWeights {
    WeightVectors y, cb, cr;
};

// Eight pixels (four pairs) of one line into 32 bytes of Cb Y'0 Cr Y'1 words. `previous` holds
// in its last lane the colour differences of the pixel left of the eight, and is given the
// last odd pixel's for the next call.
template <RgbLanes (*Extract)(const uint8_t*), int32_t B>
void convertEight(const uint8_t* in, uint8_t* out, const RowWeights& w, __m128& previousCb, __m128& previousCr)
{
    const RgbLanes p0 = Extract(in), p1 = Extract(in + 4 * B);
    const __m128 r0 = p0.rf(), g0 = p0.gf(), b0 = p0.bf(), r1 = p1.rf(), g1 = p1.gf(), b1 = p1.bf();
    const __m128 y0 = w.y.weigh(r0, g0, b0), y1 = w.y.weigh(r1, g1, b1);
    const __m128 cb0 = w.cb.weigh(r0, g0, b0), cb1 = w.cb.weigh(r1, g1, b1);
    const __m128 cr0 = w.cr.weigh(r0, g0, b0), cr1 = w.cr.weigh(r1, g1, b1);
    const auto filter = [](__m128 a, __m128 b, __m128& previous) {
        const __m128 even = evens(a, b), odd = odds(a, b);
        const __m128 left = _mm_castsi128_ps(_mm_alignr_epi8(_mm_castps_si128(odd), _mm_castps_si128(previous), 12));
        previous = odd;
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(even, even), left), odd);
    };
    const __m128 cb = filter(cb0, cb1, previousCb), cr = filter(cr0, cr1, previousCr);
    const __m128 offset = _mm_set1_ps(-28672.0f);
    const __m128i chroma = toWords(cb, cr); // Cb of the four pairs, then Cr
    const __m128i luma = toWords(_mm_add_ps(evens(y0, y1), offset), _mm_add_ps(odds(y0, y1), offset));
    const __m128i t0 = _mm_unpacklo_epi16(chroma, luma), t1 = _mm_unpackhi_epi16(chroma, luma);
    store(out, _mm_unpacklo_epi32(t0, t1));
    store(out + 16, _mm_unpackhi_epi32(t0, t1));
}

template <int32_t B, RgbLanes (*Extract)(const uint8_t*), int MaxCode>
void convertRgbTo422(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                     int32_t lines, int32_t matrix)
{
    const RoundToNearest rounding;
    const RgbToYcc c = rowCoefficients(matrix, MaxCode);
    const RowWeights w{WeightVectors(c.y), WeightVectors(c.cb), WeightVectors(c.cr)};
    const int32_t whole = width / 8 * 8;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* in = src + ptrdiff_t(l) * srcPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        // Pixel 0 stands in for its missing left neighbour.
        __m128 previousCb, previousCr;
        {
            alignas(16) uint8_t pixel[4 * B];
            for (int i = 0; i < 4; ++i)
                std::memcpy(pixel + i * B, in, B);
            const RgbLanes p = Extract(pixel);
            previousCb = w.cb.weigh(p.rf(), p.gf(), p.bf());
            previousCr = w.cr.weigh(p.rf(), p.gf(), p.bf());
        }
        int32_t x = 0;
        for (; x < whole; x += 8)
            convertEight<Extract, B>(in + x * B, out + x * 4, w, previousCb, previousCr);
        if (x < width) {
            // The last pixels, completed by repeating the last one.
            alignas(16) uint8_t tail[8 * B];
            alignas(16) uint8_t pairs[32];
            for (int32_t i = 0; i < 8; ++i)
                std::memcpy(tail + i * B, in + std::min(x + i, width - 1) * B, B);
            convertEight<Extract, B>(tail, pairs, w, previousCb, previousCr);
            std::memcpy(out + x * 4, pairs, size_t((width - x + 1) / 2 * 8));
        }
    }
}

// One group of six pixels: 16 bytes of 10-bit samples into 24 bytes of 16-bit samples.
void convertV210Group(const uint8_t* in, uint8_t* out)
{
    const __m128i x = load(in), ten = _mm_set1_epi32(0x3ff);
    const __m128i s0 = _mm_slli_epi32(_mm_and_si128(x, ten), 6);
    const __m128i s1 = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 10), ten), 6);
    const __m128i s2 = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 20), ten), 6);
    const __m128i p01 = _mm_packus_epi32(s0, s1); // word w's first samples, then its second
    const __m128i p2 = _mm_packus_epi32(s2, s2);  // word w's third samples
    const __m128i first = _mm_or_si128(
        _mm_shuffle_epi8(p01, _mm_setr_epi8(0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13)),
        _mm_shuffle_epi8(p2, _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1)));
    const __m128i last = _mm_or_si128(
        _mm_shuffle_epi8(p01, _mm_setr_epi8(-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(p2, _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    store(out, first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), last);
}

void convertV210To422(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                      int32_t lines, int32_t)
{
    convertV210Rows(convertV210Group, src, srcPitch, dst, dstPitch, width, lines);
}

// [1 2 1]/4 chroma filter of pixels of B bytes with four components of B / 4 bytes, Cb and Cr at
// element CbAt and CrAt, one vector of 16 / B pixels at a time (starting at an even pixel).
template <int B, int CbAt, int CrAt> struct ChromaFilter {
    static constexpr int kPixels = 16 / B;
    static constexpr int kElement = B / 4;

    // The bytes of the even pixels' Cb and Cr within a vector.
    static __m128i evenChromaMask()
    {
        alignas(16) int8_t mask[16] = {};
        for (int p = 0; p < kPixels; p += 2)
            for (int e = 0; e < kElement; ++e) {
                mask[p * B + CbAt * kElement + e] = -1;
                mask[p * B + CrAt * kElement + e] = -1;
            }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
    }

    // (left + 2 x own + right + 2) >> 2 element by element, widened to twice the element size.
    static __m128i smooth(__m128i left, __m128i own, __m128i right)
    {
        const __m128i zero = _mm_setzero_si128();
        const auto half = [&](__m128i l, __m128i o, __m128i r) {
            if constexpr (kElement == 1) {
                const __m128i sum = _mm_add_epi16(_mm_add_epi16(l, _mm_add_epi16(o, o)), _mm_add_epi16(r, _mm_set1_epi16(2)));
                return _mm_srli_epi16(sum, 2);
            } else {
                const __m128i sum = _mm_add_epi32(_mm_add_epi32(l, _mm_add_epi32(o, o)), _mm_add_epi32(r, _mm_set1_epi32(2)));
                return _mm_srli_epi32(sum, 2);
            }
        };
        if constexpr (kElement == 1) {
            const __m128i lo = half(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(own, zero), _mm_unpacklo_epi8(right, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(own, zero), _mm_unpackhi_epi8(right, zero));
            return _mm_packus_epi16(lo, hi);
        } else {
            const __m128i lo = half(_mm_unpacklo_epi16(left, zero), _mm_unpacklo_epi16(own, zero), _mm_unpacklo_epi16(right, zero));
            const __m128i hi = half(_mm_unpackhi_epi16(left, zero), _mm_unpackhi_epi16(own, zero), _mm_unpackhi_epi16(right, zero));
            return _mm_packus_epi32(lo, hi);
        }
    }

    static void filter(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                       int32_t lines, int32_t)
    {
        const __m128i mask = evenChromaMask();
        for (int32_t l = 0; l < lines; ++l) {
            const uint8_t* in = src + ptrdiff_t(l) * srcPitch;
            uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
            __m128i previous = _mm_setzero_si128();
            for (int32_t x = 0; x < width; x += kPixels) {
                // The vector's pixels and the one right of them; at the line's end a copy in
                // which the last pixel stands in for the missing ones.
                alignas(16) uint8_t staged[2 * 16];
                const uint8_t* at = in + x * B;
                if (x + kPixels >= width) {
                    for (int i = 0; i < 2 * kPixels; ++i)
                        std::memcpy(staged + i * B, in + std::min(x + i, width - 1) * B, B);
                    at = staged;
                }
                const __m128i own = load(at);
                __m128i next = _mm_setzero_si128();
                std::memcpy(&next, at + 16, B);
                if (x == 0)
                    previous = _mm_slli_si128(own, 16 - B); // pixel 0 stands in for its left neighbour
                const __m128i left = _mm_alignr_epi8(own, previous, 16 - B);
                const __m128i right = _mm_alignr_epi8(next, own, B);
                const __m128i filtered = _mm_blendv_epi8(own, smooth(left, own, right), mask);
                previous = own;
                if (x + kPixels <= width) {
                    store(out + x * B, filtered);
                } else {
                    alignas(16) uint8_t line[16];
                    store(line, filtered);
                    std::memcpy(out + x * B, line, size_t(width - x) * B);
                }
            }
        }
    }
};

// "r4fl": one pixel (A Y' Cb Cr floats) per vector; Cb and Cr of the even pixels become
// (left + 2 x own + right) x 0.25 in double precision.
void prefilterChromaFloat(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                          int32_t lines, int32_t)
{
    const auto chroma = [](__m128 pixel) { return _mm_cvtps_pd(_mm_movehl_ps(pixel, pixel)); };
    for (int32_t l = 0; l < lines; ++l) {
        const float* in = reinterpret_cast<const float*>(src + ptrdiff_t(l) * srcPitch);
        float* out = reinterpret_cast<float*>(dst + ptrdiff_t(l) * dstPitch);
        for (int32_t x = 0; x < width; ++x) {
            const __m128 own = _mm_loadu_ps(in + 4 * x);
            if (x % 2 == 0) {
                const __m128d left = chroma(_mm_loadu_ps(in + 4 * std::max(x - 1, 0)));
                const __m128d right = chroma(_mm_loadu_ps(in + 4 * std::min(x + 1, width - 1)));
                const __m128d centre = chroma(own);
                const __m128d sum = _mm_add_pd(_mm_add_pd(left, _mm_add_pd(centre, centre)), right);
                const __m128 filtered = _mm_cvtpd_ps(_mm_mul_pd(sum, _mm_set1_pd(0.25)));
                _mm_storeu_ps(out + 4 * x, _mm_movelh_ps(own, filtered));
            } else {
                _mm_storeu_ps(out + 4 * x, own);
            }
        }
    }
}

} // namespace

const SourceConversionTable& sseSourceConversions()
{
    static const SourceConversionTable table = [] {
        SourceConversionTable t = scalarSourceConversions();
        t[size_t(SourceConversionId::ConvertArgbTo422)] = convertRgbTo422<4, argb, 255>;
        t[size_t(SourceConversionId::ConvertR10kTo422)] = convertRgbTo422<4, r10k, 1023>;
        t[size_t(SourceConversionId::ConvertR210To422)] = convertRgbTo422<4, r210, 1023>;
        t[size_t(SourceConversionId::ConvertB64aTo422)] = convertRgbTo422<8, b64a, 65535>;
        t[size_t(SourceConversionId::ConvertV210To422)] = convertV210To422;
        t[size_t(SourceConversionId::PrefilterChroma408)] = ChromaFilter<4, 2, 3>::filter;
        t[size_t(SourceConversionId::PrefilterChromaV408)] = ChromaFilter<4, 0, 2>::filter;
        t[size_t(SourceConversionId::PrefilterChroma416)] = ChromaFilter<8, 2, 3>::filter;
        t[size_t(SourceConversionId::PrefilterChromaFloat)] = prefilterChromaFloat;
        return t;
    }();
    return table;
}
