#include "video/x86/Mpeg2Avx2.h"

#include "video/Mpeg2CopyForms.h"
#include "video/x86/Mpeg2DiagonalAverage.h"
#include "video/x86/Mpeg2RowsAvx2.h"

#include <immintrin.h>

namespace mpeg2::avx2 {

namespace {

// Two lines in one register: 16-sample blocks a line in each 128-bit half, 8-sample blocks a
// line in each 64-bit half of a 128-bit register. Block heights are always even.
template <int W>
struct TwoLines;

template <>
struct TwoLines<16> {
    using V = __m256i;
    static V load(const uint8_t* p, int stride)
    {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + stride), reinterpret_cast<const __m128i*>(p));
    }
    static void store(uint8_t* p, int stride, V v)
    {
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + stride), reinterpret_cast<__m128i*>(p), v);
    }
    static V avg(V a, V b) { return _mm256_avg_epu8(a, b); }
    static V diagonal(V a, V b, V c, V d)
    {
        const V ab = avg(a, b), cd = avg(c, d);
        const V oddPairs = _mm256_or_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(c, d));
        const V excess = _mm256_and_si256(_mm256_and_si256(oddPairs, _mm256_xor_si256(ab, cd)), _mm256_set1_epi8(1));
        return _mm256_sub_epi8(avg(ab, cd), excess);
    }
};

template <>
struct TwoLines<8> {
    using V = __m128i;
    static V load(const uint8_t* p, int stride) { return loadTwo(p, stride); }
    static void store(uint8_t* p, int stride, V v) { storeTwo(p, stride, v); }
    static V avg(V a, V b) { return _mm_avg_epu8(a, b); }
    static V diagonal(V a, V b, V c, V d) { return mpeg2DiagonalAverage(a, b, c, d); }
};

// The values of the scalar kernel, the diagonal one as the SSE4.1 kernel forms it. Two output
// lines go in a register: with vertical interpolation, source lines (k, k + 1) with (k + 1, k + 2).
template <int W, bool Average, bool HalfX, bool HalfY>
struct CopyForm {
    static void run(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int height)
    {
        using L = TwoLines<W>;
        for (int line = 0; line < height; line += 2, src += 2 * stride, dst += 2 * dstStride) {
            auto v = L::load(src, stride);
            if (HalfX && HalfY)
                v = L::diagonal(v, L::load(src + 1, stride), L::load(src + stride, stride),
                                L::load(src + stride + 1, stride));
            else if (HalfX)
                v = L::avg(v, L::load(src + 1, stride));
            else if (HalfY)
                v = L::avg(v, L::load(src + stride, stride));
            if (Average)
                v = L::avg(L::load(dst, dstStride), v);
            L::store(dst, dstStride, v);
        }
    }
};

} // namespace

void copyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
               bool average)
{
    runMpeg2CopyForm<CopyForm>(src, stride, dst, dstStride, width, height, half, average);
}

const Mpeg2CopyForm* const copyForms = kMpeg2CopyForms<CopyForm>;

void addBlock(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    __m256i rowPairs[4];
    for (int p = 0; p < 4; ++p)
        rowPairs[p] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 16 * p));
    addRowPairs(rowPairs, dst, stride, intra);
}

} // namespace mpeg2::avx2
