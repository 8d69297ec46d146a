// SSE4.1 twins of the scalar unpack kernels (ScalarUnpackers.cpp), the same blocks sample for
// sample. A format's line reader turns one macroblock line of 16 pixels into vectors of 16-bit
// samples at the blocks' scale: luma of pixels 0-7 and 8-15, and chroma likewise (or, for the
// pair formats, the 8 chroma positions of the line); the kernel body takes the even pixels'
// chroma for 4:2:2 and stores the vectors into the blocks.

#include "prores/EncoderColourCoefficients.h"
#include "prores/RoundToNearest.h"
#include "prores/UnpackKernels.h"
#include "prores/UnpackStaging.h"
#include "prores/x86/SseRgb.h"

#include <smmintrin.h>

#include <optional>

namespace {

using namespace sse_source;

struct LineSamples {
    __m128i y[2];
    __m128i cb[2]; // pixels 0-7 and 8-15; for pair formats cb[0] holds the 8 pairs
    __m128i cr[2];
};

// The even 16-bit lanes of a, then those of b.
__m128i evenLanes(__m128i a, __m128i b)
{
    const __m128i pick = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm_unpacklo_epi64(_mm_shuffle_epi8(a, pick), _mm_shuffle_epi8(b, pick));
}

// Byte `at` of each 32-bit lane of four loads as 16 unsigned 16-bit values in two vectors.
template <int At> __m128i byteOfLanes(__m128i a, __m128i b)
{
    const auto pick = [](__m128i x) { return _mm_srli_epi32(_mm_slli_epi32(x, 24 - 8 * At), 24); };
    return _mm_packus_epi32(pick(a), pick(b));
}

// Sample rules (see the scalar references).
__m128i e8(__m128i v) { return _mm_slli_epi16(_mm_sub_epi16(v, _mm_set1_epi16(128)), 4); }
__m128i e8r(__m128i v) { return _mm_slli_epi16(_mm_min_epi16(_mm_sub_epi16(v, _mm_set1_epi16(112)), _mm_set1_epi16(127)), 4); }
__m128i e16(__m128i v)
{
    const __m128i centred = _mm_xor_si128(v, _mm_set1_epi16(int16_t(0x8000)));
    return _mm_srai_epi16(_mm_adds_epi16(centred, _mm_set1_epi16(8)), 4);
}

struct NoContext {
    static NoContext make(int32_t) { return {}; }
};

// "2vuy": Cb Y'0 Cr Y'1 bytes per pair, 32 bytes a line.
struct Read2vuy {
    static constexpr int32_t kPixelBytes = 2;
    static constexpr bool kPairs = true, kRounds = false;
    using Context = NoContext;
    static LineSamples read(const uint8_t* line, const Context&)
    {
        const __m128i a = load(line), b = load(line + 16);
        const __m128i low = _mm_set1_epi16(0xff);
        const __m128i ca = _mm_and_si128(a, low), cb = _mm_and_si128(b, low); // Cb Cr interleaved
        const __m128i word = _mm_set1_epi32(0xffff);
        LineSamples s;
        s.y[0] = e8(_mm_srli_epi16(a, 8));
        s.y[1] = e8(_mm_srli_epi16(b, 8));
        s.cb[0] = e8(_mm_packus_epi32(_mm_and_si128(ca, word), _mm_and_si128(cb, word)));
        s.cr[0] = e8(_mm_packus_epi32(_mm_srli_epi32(ca, 16), _mm_srli_epi32(cb, 16)));
        return s;
    }
};

// "v216": Cb Y'0 Cr Y'1 little-endian words per pair, 64 bytes a line.
struct ReadV216 {
    static constexpr int32_t kPixelBytes = 4;
    static constexpr bool kPairs = true, kRounds = false;
    using Context = NoContext;
    static LineSamples read(const uint8_t* line, const Context&)
    {
        const __m128i word = _mm_set1_epi32(0xffff);
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = load(line + 16 * i);
        // Cb Cr interleaved, pairs 0-3 and 4-7.
        const __m128i c0 = _mm_packus_epi32(_mm_and_si128(w[0], word), _mm_and_si128(w[1], word));
        const __m128i c1 = _mm_packus_epi32(_mm_and_si128(w[2], word), _mm_and_si128(w[3], word));
        LineSamples s;
        s.y[0] = e16(_mm_packus_epi32(_mm_srli_epi32(w[0], 16), _mm_srli_epi32(w[1], 16)));
        s.y[1] = e16(_mm_packus_epi32(_mm_srli_epi32(w[2], 16), _mm_srli_epi32(w[3], 16)));
        s.cb[0] = e16(_mm_packus_epi32(_mm_and_si128(c0, word), _mm_and_si128(c1, word)));
        s.cr[0] = e16(_mm_packus_epi32(_mm_srli_epi32(c0, 16), _mm_srli_epi32(c1, 16)));
        return s;
    }
};

// Four bytes per pixel with Y', Cb and Cr at the given bytes.
template <int YAt, int CbAt, int CrAt, __m128i (*Luma)(__m128i)> struct ReadBytes4 {
    static constexpr int32_t kPixelBytes = 4;
    static constexpr bool kPairs = false, kRounds = false;
    using Context = NoContext;
    static LineSamples read(const uint8_t* line, const Context&)
    {
        LineSamples s;
        for (int h = 0; h < 2; ++h) {
            const __m128i a = load(line + 32 * h), b = load(line + 32 * h + 16);
            s.y[h] = Luma(byteOfLanes<YAt>(a, b));
            s.cb[h] = e8(byteOfLanes<CbAt>(a, b));
            s.cr[h] = e8(byteOfLanes<CrAt>(a, b));
        }
        return s;
    }
};

// "y416": A Y' Cb Cr little-endian words, 128 bytes a line.
struct ReadY416 {
    static constexpr int32_t kPixelBytes = 8;
    static constexpr bool kPairs = false, kRounds = false;
    using Context = NoContext;
    static LineSamples read(const uint8_t* line, const Context&)
    {
        LineSamples s;
        for (int h = 0; h < 2; ++h) {
            __m128i ay[2], bc[2];
            for (int q = 0; q < 2; ++q)
                transposeWords(load(line + 64 * h + 32 * q), load(line + 64 * h + 32 * q + 16), ay[q], bc[q]);
            s.y[h] = e16(_mm_unpackhi_epi64(ay[0], ay[1]));
            s.cb[h] = e16(_mm_unpacklo_epi64(bc[0], bc[1]));
            s.cr[h] = e16(_mm_unpackhi_epi64(bc[0], bc[1]));
        }
        return s;
    }
};

// Floats to samples: v x 4080 kept within [lo, hi] (NaN to lo), to the nearest integer, less
// the offset.
template <int Offset> __m128i floatSamples(__m128 v)
{
    __m128 f = _mm_mul_ps(v, _mm_set1_ps(4080.0f));
    f = _mm_max_ps(f, _mm_set1_ps(float(-2048 + Offset)));
    f = _mm_min_ps(f, _mm_set1_ps(float(2032 + Offset)));
    return _mm_sub_epi32(_mm_cvtps_epi32(f), _mm_set1_epi32(Offset));
}

// "r4fl": A Y' Cb Cr floats, 256 bytes a line.
struct ReadR4fl {
    static constexpr int32_t kPixelBytes = 16;
    static constexpr bool kPairs = false, kRounds = true;
    using Context = NoContext;
    static LineSamples read(const uint8_t* line, const Context&)
    {
        __m128i y[4], cb[4], cr[4];
        for (int q = 0; q < 4; ++q) {
            const float* p = reinterpret_cast<const float*>(line + 64 * q);
            __m128 a = _mm_loadu_ps(p), l = _mm_loadu_ps(p + 4), b = _mm_loadu_ps(p + 8), r = _mm_loadu_ps(p + 12);
            _MM_TRANSPOSE4_PS(a, l, b, r);
            y[q] = floatSamples<1792>(l);
            cb[q] = floatSamples<2048>(b);
            cr[q] = floatSamples<2048>(r);
        }
        LineSamples s;
        for (int h = 0; h < 2; ++h) {
            s.y[h] = _mm_packs_epi32(y[2 * h], y[2 * h + 1]);
            s.cb[h] = _mm_packs_epi32(cb[2 * h], cb[2 * h + 1]);
            s.cr[h] = _mm_packs_epi32(cr[2 * h], cr[2 * h + 1]);
        }
        return s;
    }
};

struct RgbContext {
    WeightVectors y, cb, cr;
};

template <int32_t B, RgbLanes (*Extract)(const uint8_t*), int MaxCode> struct ReadRgb {
    static constexpr int32_t kPixelBytes = B;
    static constexpr bool kPairs = false, kRounds = true;
    struct Context : RgbContext {
        static Context make(int32_t matrix)
        {
            const RgbToYcc c = blockCoefficients(matrix, MaxCode);
            return {{WeightVectors(c.y), WeightVectors(c.cb), WeightVectors(c.cr)}};
        }
    };
    static LineSamples read(const uint8_t* line, const Context& c)
    {
        __m128i y[4], cb[4], cr[4];
        for (int q = 0; q < 4; ++q) {
            const RgbLanes lanes = Extract(line + 4 * B * q);
            const __m128 R = lanes.rf(), G = lanes.gf(), Bl = lanes.bf();
            y[q] = _mm_cvtps_epi32(c.y.weigh(R, G, Bl));
            cb[q] = _mm_cvtps_epi32(c.cb.weigh(R, G, Bl));
            cr[q] = _mm_cvtps_epi32(c.cr.weigh(R, G, Bl));
        }
        LineSamples s;
        const __m128i black = _mm_set1_epi16(1792);
        for (int h = 0; h < 2; ++h) {
            s.y[h] = _mm_sub_epi16(_mm_packs_epi32(y[2 * h], y[2 * h + 1]), black);
            s.cb[h] = _mm_packs_epi32(cb[2 * h], cb[2 * h + 1]);
            s.cr[h] = _mm_packs_epi32(cr[2 * h], cr[2 * h + 1]);
        }
        return s;
    }
};

void store(int16_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

template <class Reader, bool Full444>
void unpack(const uint8_t* src, int16_t* blocks, int32_t rows, int32_t cols, int32_t pitch, int32_t matrix)
{
    std::optional<RoundToNearest> rounding;
    if constexpr (Reader::kRounds)
        rounding.emplace();
    UnpackStagingImage staging;
    const UnpackSource in = stageMacroblock(src, rows, cols, pitch, Reader::kPixelBytes, Reader::kPairs, staging);
    const typename Reader::Context context = Reader::Context::make(matrix);
    for (int l = 0; l < 16; ++l) {
        const LineSamples s = Reader::read(in.line(l), context);
        const int half = l >> 3, row = (l & 7) * 8;
        store(blocks + 2 * half * 64 + row, s.y[0]);
        store(blocks + (2 * half + 1) * 64 + row, s.y[1]);
        if constexpr (Full444) {
            store(blocks + (4 + 2 * half) * 64 + row, s.cb[0]);
            store(blocks + (5 + 2 * half) * 64 + row, s.cr[0]);
            store(blocks + (8 + 2 * half) * 64 + row, s.cb[1]);
            store(blocks + (9 + 2 * half) * 64 + row, s.cr[1]);
        } else if constexpr (Reader::kPairs) {
            store(blocks + (4 + 2 * half) * 64 + row, s.cb[0]);
            store(blocks + (5 + 2 * half) * 64 + row, s.cr[0]);
        } else {
            store(blocks + (4 + 2 * half) * 64 + row, evenLanes(s.cb[0], s.cb[1]));
            store(blocks + (5 + 2 * half) * 64 + row, evenLanes(s.cr[0], s.cr[1]));
        }
    }
}

using ReadY408 = ReadBytes4<1, 2, 3, e8>;
using ReadR408 = ReadBytes4<1, 2, 3, e8r>;
using ReadV408 = ReadBytes4<1, 0, 2, e8>;

} // namespace

const UnpackKernelTable& sseUnpackKernels()
{
    static const UnpackKernelTable table = {
        unpack<Read2vuy, false>,
        unpack<ReadV216, false>,
        unpack<ReadY408, false>,
        unpack<ReadR408, false>,
        unpack<ReadV408, false>,
        unpack<ReadY416, false>,
        unpack<ReadR4fl, false>,
        unpack<ReadY408, true>,
        unpack<ReadR408, true>,
        unpack<ReadV408, true>,
        unpack<ReadY416, true>,
        unpack<ReadR4fl, true>,
        unpack<ReadRgb<4, argb, 255>, true>,
        unpack<ReadRgb<4, n302, 1023>, true>,
        unpack<ReadRgb<4, r10k, 1023>, true>,
        unpack<ReadRgb<4, r210, 1023>, true>,
        unpack<ReadRgb<8, b64a, 65535>, true>,
    };
    return table;
}
