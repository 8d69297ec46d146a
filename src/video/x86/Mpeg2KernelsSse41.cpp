#include "video/x86/Mpeg2KernelsSse41.h"

#include "video/Mpeg2CopyForms.h"
#include "video/Mpeg2Kernels.h"
#include "video/x86/Mpeg2DiagonalAverage.h"

#include <smmintrin.h>

namespace mpeg2::sse41 {

namespace {

// Eight or sixteen bytes, as the block width asks; never more than the block reaches.
template <int W>
__m128i load(const uint8_t* p)
{
    if constexpr (W == 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <int W>
void store(uint8_t* p, __m128i v)
{
    if constexpr (W == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// _mm_avg_epu8 is the rounded average (a + b + 1) >> 1.
template <int W, bool Average, bool HalfX, bool HalfY>
struct CopyForm {
    static void run(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int height)
    {
        for (int line = 0; line < height; ++line, src += stride, dst += dstStride) {
            __m128i v = load<W>(src);
            if (HalfX && HalfY)
                v = mpeg2DiagonalAverage(v, load<W>(src + 1), load<W>(src + stride), load<W>(src + stride + 1));
            else if (HalfX)
                v = _mm_avg_epu8(v, load<W>(src + 1));
            else if (HalfY)
                v = _mm_avg_epu8(v, load<W>(src + stride));
            if (Average)
                v = _mm_avg_epu8(load<W>(dst), v);
            store<W>(dst, v);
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

// Saturating 16-bit sums packed with unsigned saturation clamp to 0..255 exactly as the scalar
// sum in int does for every 16-bit IDCT output.
void addBlock(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    for (int y = 0; y < 8; ++y, dst += stride) {
        const __m128i residual = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * y));
        const __m128i base =
            intra ? _mm_setzero_si128() : _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)));
        const __m128i sum = _mm_adds_epi16(residual, base);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(sum, sum));
    }
}

// Sixteen pairs at a time: Cb and Cr bytes paired, then the pairs and the luma bytes taken in
// turn; the pairs left over go the scalar way.
void interleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    int i = 0;
    for (; i + 16 <= pairs; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + i));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + i));
        const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * i));
        const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * i + 16));
        const __m128i chromaLow = _mm_unpacklo_epi8(b, r), chromaHigh = _mm_unpackhi_epi8(b, r);
        __m128i* o = reinterpret_cast<__m128i*>(out + 4 * i);
        _mm_storeu_si128(o, _mm_unpacklo_epi8(chromaLow, y0));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(chromaLow, y0));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi8(chromaHigh, y1));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi8(chromaHigh, y1));
    }
    mpeg2InterleaveLineScalar(y + 2 * i, cb + i, cr + i, out + 4 * i, pairs - i);
}

} // namespace mpeg2::sse41
