// The AVX2 twin of the bit counter's level codewords on eight coding positions that all hold a
// non-zero level, where the counter spends most of its time on noisy pictures: the codebook of
// each level follows from the level before it, which here is the lane before, so the eight
// lengths are worked out side by side from the codebooks' Rice and exp-Golomb orders instead of
// looked up one after another.

#include "prores/ProResTables.h"
#include "prores/SliceWriter.h"

#include <immintrin.h>

namespace {

// A byte of every level codebook, by codebook (0..9), in both 128-bit halves for the byte shuffle.
template <class Field>
__m256i bookBytes(Field field)
{
    alignas(32) uint8_t bytes[32] = {};
    for (int book = 0; book < 10; ++book)
        bytes[book] = bytes[16 + book] = uint8_t(field(kProResLevelCodebooks[book]));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

struct BookFields {
    __m256i rice = bookBytes([](uint8_t b) { return b >> 5; });
    __m256i riceLimit = bookBytes([](uint8_t b) { return ((b & 3) + 1) << (b >> 5); });
    __m256i expStart = bookBytes([](uint8_t b) { return 1 << ((b >> 2) & 7); });
    // The escape's length less twice the bits of its number: switch bits - exp order + the sign's
    // bit, held 8 over to stay a byte.
    __m256i escapeExtra = bookBytes([](uint8_t b) { return (b & 3) - ((b >> 2) & 7) + 1 + 8; });
};

} // namespace

int32_t denseLevelBitsAvx2(const int16_t* levels, const DenseLevelRow* rows, int32_t count)
{
    static const BookFields fields;
    const __m256i previousLane = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i highestBook = _mm256_set1_epi32(9);
    const __m256i otherBytes = _mm256_set1_epi32(int32_t(0x80808000u));
    const __m256i one = _mm256_set1_epi32(1), riceExtra = _mm256_set1_epi32(2);
    const __m256i escapeBias = _mm256_set1_epi32(126 * 2 + 8);
    __m256i total = _mm256_setzero_si256();
    // The rows do not depend on one another, so their reads overlap.
    for (int32_t r = 0; r < count; ++r) {
        const __m256i level = _mm256_srli_epi32(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + rows[r].start))), 1);
        const __m256i value = _mm256_sub_epi32(level, one);

        // The codebook of each lane: the level of the lane before, at most 9; lane 0's is given.
        const __m256i books = _mm256_blend_epi32(_mm256_min_epu32(_mm256_permutevar8x32_epi32(level, previousLane), highestBook),
                                                 _mm256_set1_epi32(rows[r].book), 1);
        // The book in each lane's low byte, the other bytes shuffled to zero.
        const __m256i pick = _mm256_or_si256(books, otherBytes);
        const __m256i rice = _mm256_shuffle_epi8(fields.rice, pick);
        const __m256i riceLimit = _mm256_shuffle_epi8(fields.riceLimit, pick);
        const __m256i expStart = _mm256_shuffle_epi8(fields.expStart, pick);
        const __m256i escapeExtra = _mm256_shuffle_epi8(fields.escapeExtra, pick);

        // Rice: value >> rice zeros, a one, rice bits, the sign.
        const __m256i riceLength = _mm256_add_epi32(_mm256_add_epi32(_mm256_srlv_epi32(value, rice), rice), riceExtra);
        // Escape: twice the bits of n = value - limit + 2^exp, plus the book's extra. n is below
        // 2^24, so its float's exponent less 126 is its number of bits exactly.
        const __m256i n = _mm256_sub_epi32(_mm256_add_epi32(value, expStart), riceLimit);
        const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(n)), 23);
        const __m256i escapeLength =
            _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(exponent, exponent), escapeExtra), escapeBias);
        total = _mm256_add_epi32(
            total, _mm256_blendv_epi8(escapeLength, riceLength, _mm256_cmpgt_epi32(riceLimit, value)));
    }
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(sum);
}
