#pragma once
// The bodies of the packed-to-planes kernels (PackedToPlanesSimd.h), included by one file per
// instruction set: internal linkage, so the forms never mix. v210 goes 48 pixels at a time in
// 256-bit registers where AVX2 is built, then 24 at a time in 128-bit ones; UYVY is the same
// 128-bit code at both levels.

#include "video/x86/PackedToPlanesSimd.h"
#include "video/x86/V210GroupSse41.h"
#include "video/x86/V210Unpack.h"

#include <immintrin.h>

namespace {

using namespace csc::sse41;

void storeWords(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// 64 bytes (32 pixels) a block: the odd bytes are the lumas, the even ones Cb Cr pairs.
int uyvyBlocks(const uint8_t* line, uint8_t* luma, uint8_t* cb, uint8_t* cr, int width)
{
    const __m128i low = _mm_set1_epi16(0x00FF);
    const int blocks = width / 32;
    for (int b = 0; b < blocks; ++b) {
        const uint8_t* p = line + 64 * b;
        __m128i chroma[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i v0 = load(p + 32 * half), v1 = load(p + 32 * half + 16);
            store(luma + 32 * b + 16 * half, _mm_packus_epi16(_mm_srli_epi16(v0, 8), _mm_srli_epi16(v1, 8)));
            chroma[half] = _mm_packus_epi16(_mm_and_si128(v0, low), _mm_and_si128(v1, low)); // Cb Cr Cb Cr ...
        }
        store(cb + 16 * b, _mm_packus_epi16(_mm_and_si128(chroma[0], low), _mm_and_si128(chroma[1], low)));
        store(cr + 16 * b, _mm_packus_epi16(_mm_srli_epi16(chroma[0], 8), _mm_srli_epi16(chroma[1], 8)));
    }
    return blocks * 32;
}

// Four pixels in Cb Y Cr Y order (samples aligned high) into Y Y Y Y | Cb Cb Cr Cr, aligned low;
// in each 128-bit lane where the registers are wider.
const __m128i& toHalves()
{
    static const __m128i shuffle = _mm_setr_epi8(2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 8, 9, 4, 5, 12, 13);
    return shuffle;
}

// Unpacked into vectors of four pixels, two at a time: the low halves are eight lumas, the high
// ones, their middle words swapped, four Cb and four Cr.
int v210Blocks(const uint8_t* line, uint16_t* luma, uint16_t* cb, uint16_t* cr, int width)
{
    int done = 0;
#if defined(__AVX2__)
    // Vectors of eight pixels, whose lanes the 64-bit and 32-bit permutes put back in order.
    const __m256i halves = _mm256_broadcastsi128_si256(toHalves());
    const __m256i chromaOrder = _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7);
    for (; done + 48 <= width; done += 48) {
        const uint8_t* p = line + done / 6 * 16;
        __m256i v[6];
        unpackV210Samples48(p, v);
        unpackV210Samples48(p + 64, v + 3);
        for (int pair = 0; pair < 3; ++pair) {
            const __m256i a = _mm256_shuffle_epi8(_mm256_srli_epi16(v[2 * pair], 6), halves);
            const __m256i c = _mm256_shuffle_epi8(_mm256_srli_epi16(v[2 * pair + 1], 6), halves);
            const __m256i y = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, c), _MM_SHUFFLE(3, 1, 2, 0));
            const __m256i chroma = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(a, c), chromaOrder);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + done + 16 * pair), y);
            storeWords(cb + done / 2 + 8 * pair, _mm256_castsi256_si128(chroma));
            storeWords(cr + done / 2 + 8 * pair, _mm256_extracti128_si256(chroma, 1));
        }
    }
#endif
    for (; done + 24 <= width; done += 24) {
        const uint8_t* p = line + done / 6 * 16;
        __m128i v[6];
        unpackV210Samples24(p, v);
        unpackV210Samples24(p + 32, v + 3);
        __m128i chroma[3];
        for (int pair = 0; pair < 3; ++pair) {
            const __m128i a = _mm_shuffle_epi8(_mm_srli_epi16(v[2 * pair], 6), toHalves());
            const __m128i c = _mm_shuffle_epi8(_mm_srli_epi16(v[2 * pair + 1], 6), toHalves());
            storeWords(luma + done + 8 * pair, _mm_unpacklo_epi64(a, c));
            chroma[pair] = _mm_shuffle_epi32(_mm_unpackhi_epi64(a, c), _MM_SHUFFLE(3, 1, 2, 0)); // 4 Cb | 4 Cr
        }
        uint16_t* u = cb + done / 2;
        uint16_t* w = cr + done / 2;
        storeWords(u, _mm_unpacklo_epi64(chroma[0], chroma[1]));
        storeWords(w, _mm_unpackhi_epi64(chroma[0], chroma[1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + 8), chroma[2]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w + 8), _mm_unpackhi_epi64(chroma[2], chroma[2]));
    }
    return done;
}

const PackedToPlanesKernels kKernels = {uyvyBlocks, v210Blocks};

} // namespace
