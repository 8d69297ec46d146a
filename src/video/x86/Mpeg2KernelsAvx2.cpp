#include "video/x86/Mpeg2Avx2.h"

#include "video/Mpeg2CopyForms.h"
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
};

template <>
struct TwoLines<8> {
    using V = __m128i;
    static V load(const uint8_t* p, int stride) { return loadTwo(p, stride); }
    static void store(uint8_t* p, int stride, V v) { storeTwo(p, stride, v); }
    static V avg(V a, V b) { return _mm_avg_epu8(a, b); }
};

// One line of a block in a 128-bit register (8-sample blocks in its low half).
template <int W>
struct OneLine {
    static __m128i load(const uint8_t* p)
    {
        return W == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
                       : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
    static void store(uint8_t* p, __m128i v)
    {
        if (W == 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        else
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    }
};

// The rounded averages of the scalar kernel, in the same order: the diagonal value averages the
// two rounded horizontal averages. Without vertical interpolation two lines go in a register;
// with it a line at a time, each source line's (horizontal) value being made once and kept for
// the output line below, which also needs it.
template <int W, bool Average, bool HalfX, bool HalfY>
struct CopyForm {
    static void run(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int height)
    {
        if (HalfY) {
            using L = OneLine<W>;
            const auto source = [](const uint8_t* p) {
                const __m128i v = L::load(p);
                return HalfX ? _mm_avg_epu8(v, L::load(p + 1)) : v;
            };
            __m128i above = source(src);
            for (int line = 0; line < height; ++line, dst += dstStride) {
                src += stride;
                const __m128i below = source(src);
                __m128i v = _mm_avg_epu8(above, below);
                if (Average)
                    v = _mm_avg_epu8(L::load(dst), v);
                L::store(dst, v);
                above = below;
            }
            return;
        }
        using L = TwoLines<W>;
        for (int line = 0; line < height; line += 2, src += 2 * stride, dst += 2 * dstStride) {
            auto v = L::load(src, stride);
            if (HalfX)
                v = L::avg(v, L::load(src + 1, stride));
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
