// SSE4.1 twins of the packed-row conversions (ScalarRowConverters.cpp). The vector loops cover
// whole groups of the line; the rest of every line is handed to the scalar reference, which
// then sees a shorter line that ends where the real one ends.

#include "prores/PackedRowConverter.h"
#include "prores/RoundToNearest.h"

#include <smmintrin.h>

#include <cstddef>
#include <cstring>

namespace {

__m128i loadu(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
__m128i load4(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return _mm_cvtsi32_si128(v);
}
void storeu(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Groups of six pixels: 12 ten-bit codes (the top bits of 12 words) into four words of three.
void packRowV210(const uint8_t* rowBuf, int32_t rowPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                 int32_t lines)
{
    if (width <= 0 || lines <= 0 || dstPitch < v210LineBytes(width))
        return;
    // Each output word holds three codes: the first two are picked as a pair of words and
    // joined by one multiply-add (first + second x 1024), the third is picked alone and shifted
    // to bit 20. Picks come from the group's words 0-7 and 8-11; -1 gives zero.
    const __m128i pairs = _mm_setr_epi8(0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, -1, -1, -1, -1);
    const __m128i pairsTail = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 5);
    const __m128i thirds = _mm_setr_epi8(4, 5, -1, -1, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i thirdsTail = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1);
    const __m128i weights = _mm_set1_epi32(1 | 1024 << 16);
    const int32_t groups = width / 6;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* src = rowBuf + ptrdiff_t(l) * rowPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        for (int32_t g = 0; g < groups; ++g, src += 24, out += 16) {
            const __m128i head = _mm_srli_epi16(loadu(src), 6), tail = _mm_srli_epi16(load8(src + 16), 6);
            const __m128i low = _mm_madd_epi16(
                _mm_or_si128(_mm_shuffle_epi8(head, pairs), _mm_shuffle_epi8(tail, pairsTail)), weights);
            const __m128i third = _mm_or_si128(_mm_shuffle_epi8(head, thirds), _mm_shuffle_epi8(tail, thirdsTail));
            storeu(out, _mm_or_si128(low, _mm_slli_epi32(third, 20)));
        }
    }
    if (6 * groups < width)
        scalarRowConverters().packRowV210(rowBuf + 24 * groups, rowPitch, dst + 16 * groups, dstPitch,
                                          width - 6 * groups, lines);
}

template <int Imm> __m128i pick(__m128i a, __m128i b)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), Imm));
}

__m128 centred(__m128i codes, int zero) { return _mm_cvtepi32_ps(_mm_sub_epi32(codes, _mm_set1_epi32(zero))); }

__m128i byteSwap32(__m128i v)
{
    return _mm_shuffle_epi8(v, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
}

// Four pixels of 32-bit channel lanes into the layout.
template <RgbLayout F> void storePixels(uint8_t* out, __m128i r, __m128i g, __m128i b, __m128i a)
{
    if constexpr (F == RgbLayout::Argb) {
        storeu(out, _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(r, 8)),
                                 _mm_or_si128(_mm_slli_epi32(g, 16), _mm_slli_epi32(b, 24))));
    } else if constexpr (F == RgbLayout::Bgra) {
        storeu(out, _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                                 _mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(a, 24))));
    } else if constexpr (F == RgbLayout::N302 || F == RgbLayout::R10k) {
        const __m128i word = _mm_or_si128(_mm_slli_epi32(r, 22), _mm_or_si128(_mm_slli_epi32(g, 12), _mm_slli_epi32(b, 2)));
        storeu(out, F == RgbLayout::R10k ? byteSwap32(word) : word);
    } else if constexpr (F == RgbLayout::R210) {
        storeu(out, byteSwap32(_mm_or_si128(_mm_slli_epi32(r, 20), _mm_or_si128(_mm_slli_epi32(g, 10), b))));
    } else {
        const __m128i swap16 = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        const __m128i ar = _mm_or_si128(a, _mm_slli_epi32(r, 16)), gb = _mm_or_si128(g, _mm_slli_epi32(b, 16));
        storeu(out, _mm_shuffle_epi8(_mm_unpacklo_epi32(ar, gb), swap16));
        storeu(out + 16, _mm_shuffle_epi8(_mm_unpackhi_epi32(ar, gb), swap16));
    }
}

template <RgbLayout F, bool Alpha> __m128i alphaOf(const uint8_t* alphaLine, int32_t x)
{
    if constexpr (!Alpha)
        return _mm_set1_epi32(rgbMax(F));
    else if constexpr (F == RgbLayout::B64a)
        return _mm_cvtepu16_epi32(load8(alphaLine + 2 * x));
    else
        return _mm_cvtepu8_epi32(load4(alphaLine + x));
}

// The tail of every line goes to the scalar reference of the same layout.
template <RgbLayout F, bool Alpha> RgbRowConverter scalarTwin()
{
    const RowConverterSet& s = scalarRowConverters();
    switch (F) {
    case RgbLayout::Argb: return Alpha ? s.convertRow422AlphaToArgb : s.convertRow422ToArgb;
    case RgbLayout::Bgra: return Alpha ? s.convertRow422AlphaToBgra : s.convertRow422ToBgra;
    case RgbLayout::N302: return s.convertRow422ToN302;
    case RgbLayout::R10k: return s.convertRow422ToR10k;
    case RgbLayout::R210: return s.convertRow422ToR210;
    case RgbLayout::B64a: return Alpha ? s.convertRow422AlphaToB64a : s.convertRow422ToB64a;
    }
    return nullptr;
}

// Two pixel pairs per step, lanes (even, odd, even, odd); a step needs the chroma of the pair
// after its two, so the vector loop stops before the last pair of the line, which (with any
// pair left over) the scalar reference converts.
template <RgbLayout F, bool Alpha>
void convertRow422(const uint8_t* rowBuf, int32_t rowPitch, const uint8_t* alpha, int32_t alphaPitch, uint8_t* dst,
                   int32_t dstPitch, int32_t width, int32_t lines, int32_t matrix)
{
    if (width <= 0 || lines <= 0)
        return;
    const RoundToNearest rounding;
    const YccToRgbWeights k = rgbWeights(rgbBits(F), matrix);
    const __m128 kY = _mm_set1_ps(k.y);
    const __m128 kCrR = _mm_setr_ps(k.crR, k.crR * 0.5f, k.crR, k.crR * 0.5f);
    const __m128 kCbB = _mm_setr_ps(k.cbB, k.cbB * 0.5f, k.cbB, k.cbB * 0.5f);
    const __m128 kCrG = _mm_setr_ps(k.crG, k.crG * 0.5f, k.crG, k.crG * 0.5f);
    const __m128 kCbG = _mm_setr_ps(k.cbG, k.cbG * 0.5f, k.cbG, k.cbG * 0.5f);
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(rgbMax(F));
    const int32_t pairs = (width + 1) / 2;
    const int32_t vectorPairs = pairs > 2 ? (pairs - 1) / 2 * 2 : 0;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* src = rowBuf + ptrdiff_t(l) * rowPitch;
        const uint8_t* alphaLine = Alpha ? alpha + ptrdiff_t(l) * alphaPitch : nullptr;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        for (int32_t g = 0; g < vectorPairs; g += 2) {
            const __m128i words = loadu(src + 8 * g);
            const __m128i lo = _mm_cvtepu16_epi32(words), hi = _mm_cvtepu16_epi32(_mm_srli_si128(words, 8));
            const __m128i after = _mm_cvtepu16_epi32(load8(src + 8 * g + 16));
            const __m128 y = _mm_mul_ps(kY, centred(pick<_MM_SHUFFLE(3, 1, 3, 1)>(lo, hi), 4096));
            const __m128 cb = _mm_add_ps(centred(pick<_MM_SHUFFLE(0, 0, 0, 0)>(lo, hi), 32768),
                                         _mm_blend_ps(_mm_setzero_ps(), centred(pick<_MM_SHUFFLE(0, 0, 0, 0)>(hi, after), 32768), 0xa));
            const __m128 cr = _mm_add_ps(centred(pick<_MM_SHUFFLE(2, 2, 2, 2)>(lo, hi), 32768),
                                         _mm_blend_ps(_mm_setzero_ps(), centred(pick<_MM_SHUFFLE(2, 2, 2, 2)>(hi, after), 32768), 0xa));
            const __m128 r = _mm_add_ps(_mm_mul_ps(kCrR, cr), y);
            const __m128 b = _mm_add_ps(_mm_mul_ps(kCbB, cb), y);
            const __m128 g2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(kCrG, cr), _mm_mul_ps(kCbG, cb)), y);
            auto channel = [&](__m128 v) { return _mm_min_epi32(_mm_max_epi32(_mm_cvtps_epi32(v), zero), top); };
            storePixels<F>(out + 2 * g * rgbBytesPerPixel(F), channel(r), channel(g2), channel(b),
                           alphaOf<F, Alpha>(alphaLine, 2 * g));
        }
    }
    const int alphaBytes = F == RgbLayout::B64a ? 2 : 1;
    scalarTwin<F, Alpha>()(rowBuf + 8 * vectorPairs, rowPitch, Alpha ? alpha + 2 * vectorPairs * alphaBytes : nullptr,
                           alphaPitch, dst + 2 * vectorPairs * rgbBytesPerPixel(F), dstPitch,
                           width - 2 * vectorPairs, lines, matrix);
}

struct Converters {
    static constexpr V210RowConverter packRowV210 = ::packRowV210;
    template <RgbLayout F, bool Alpha> static constexpr RgbRowConverter convertRow422 = ::convertRow422<F, Alpha>;
};

} // namespace

const RowConverterSet& sseRowConverters()
{
    static const RowConverterSet set = makeRowConverterSet<Converters>();
    return set;
}
