// The AVX2 twins of the slice coder's run and level codewords and of the sum of their lengths:
// the codebooks of a symbol follow from the symbol before it, which the symbol arrays hold one
// place earlier, so eight symbols' codewords are worked out side by side from the codebooks'
// Rice and exp-Golomb orders, leaving the writer only the packing of the bits and the counter
// only the sum.

#include "prores/ProResTables.h"
#include "prores/SliceWriter.h"

#include <immintrin.h>

#include <cstring>

namespace {

// A byte of every codebook in a list (at most 16), in both 128-bit halves for the byte shuffle.
template <size_t N, class Field>
__m256i bookBytes(const uint8_t (&books)[N], Field field)
{
    static_assert(N <= 16);
    alignas(32) uint8_t bytes[32] = {};
    for (size_t book = 0; book < N; ++book)
        bytes[book] = bytes[16 + book] = uint8_t(field(books[book]));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// The fields of a codebook list that a codeword needs.
struct BookFields {
    __m256i rice, riceLimit, expStart, escapeExtra;
    template <size_t N>
    explicit BookFields(const uint8_t (&books)[N])
        : rice(bookBytes(books, [](uint8_t b) { return b >> 5; })),
          riceLimit(bookBytes(books, [](uint8_t b) { return ((b & 3) + 1) << (b >> 5); })),
          expStart(bookBytes(books, [](uint8_t b) { return 1 << ((b >> 2) & 7); })),
          // The escape's length less twice the bits of its number (switch bits - exp order), 8 over.
          escapeExtra(bookBytes(books, [](uint8_t b) { return (b & 3) - ((b >> 2) & 7) + 8; }))
    {
    }
};

struct Codewords {
    __m256i bits, length;
};

// The codewords of `value` in each lane's codebook (`books`, one a lane).
Codewords codewords(const BookFields& fields, __m256i books, __m256i value)
{
    // The book in each lane's low byte, the other bytes shuffled to zero.
    const __m256i pick = _mm256_or_si256(books, _mm256_set1_epi32(int32_t(0x80808000u)));
    const __m256i rice = _mm256_shuffle_epi8(fields.rice, pick);
    const __m256i riceLimit = _mm256_shuffle_epi8(fields.riceLimit, pick);
    const __m256i expStart = _mm256_shuffle_epi8(fields.expStart, pick);
    const __m256i escapeExtra = _mm256_shuffle_epi8(fields.escapeExtra, pick);
    const __m256i one = _mm256_set1_epi32(1);

    // Rice: value >> rice zeros, a one, the low rice bits.
    const __m256i riceOne = _mm256_sllv_epi32(one, rice);
    const __m256i riceBits = _mm256_or_si256(riceOne, _mm256_and_si256(value, _mm256_sub_epi32(riceOne, one)));
    const __m256i riceLength = _mm256_add_epi32(_mm256_add_epi32(_mm256_srlv_epi32(value, rice), rice), one);
    // Escape: n = value - limit + 2^exp in twice its bits plus the book's extra. n is below 2^24,
    // so its float's exponent less 126 is its number of bits exactly.
    const __m256i n = _mm256_sub_epi32(_mm256_add_epi32(value, expStart), riceLimit);
    const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(n)), 23);
    const __m256i escapeLength = _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(exponent, exponent), escapeExtra),
                                                  _mm256_set1_epi32(126 * 2 + 8));
    const __m256i isRice = _mm256_cmpgt_epi32(riceLimit, value);
    return {_mm256_blendv_epi8(n, riceBits, isRice), _mm256_blendv_epi8(escapeLength, riceLength, isRice)};
}

int32_t sumLanes(__m256i v)
{
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(sum);
}

// Works out the codewords of eight symbols at a time and hands each eight to `take` (the first
// symbol's index, the codes, their lengths, and which lanes are within the count); returns the
// bits of the run codewords.
template <class Take>
int32_t eachEightSymbols(const uint16_t* runs, const uint16_t* levels, int32_t count, Take take)
{
    static const BookFields runFields(kProResRunCodebooks), levelFields(kProResLevelCodebooks);
    const __m256i highestRunBook = _mm256_set1_epi32(15), highestLevelBook = _mm256_set1_epi32(9);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i runBits = _mm256_setzero_si256();
    for (int32_t i = 0; i < count; i += 8) {
        const auto load = [&](const uint16_t* p) {
            return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        };
        const __m256i run = load(runs + i), folded = load(levels + i);
        const __m256i runBook = _mm256_min_epu32(load(runs + i - 1), highestRunBook);
        const __m256i levelBook = _mm256_min_epu32(_mm256_srli_epi32(load(levels + i - 1), 1), highestLevelBook);
        const Codewords runCode = codewords(runFields, runBook, run);
        const Codewords levelCode =
            codewords(levelFields, levelBook, _mm256_sub_epi32(_mm256_srli_epi32(folded, 1), one));
        // Run, level and sign as one code; a lane whose code passes 32 bits is written apart.
        const __m256i levelLength = _mm256_add_epi32(levelCode.length, one);
        const __m256i code = _mm256_or_si256(_mm256_sllv_epi32(runCode.bits, levelLength),
                                             _mm256_or_si256(_mm256_slli_epi32(levelCode.bits, 1),
                                                             _mm256_and_si256(folded, one)));
        // Lanes past the count hold no symbol.
        const __m256i inCount =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        take(i, code, _mm256_add_epi32(runCode.length, levelLength), inCount);
        runBits = _mm256_add_epi32(runBits, _mm256_and_si256(runCode.length, inCount));
    }
    return sumLanes(runBits);
}

} // namespace

int32_t acCodewordsAvx2(const uint16_t* runs, const uint16_t* levels, int32_t count, uint32_t* codes, uint8_t* lengths)
{
    return eachEightSymbols(runs, levels, count, [&](int32_t i, __m256i code, __m256i length, __m256i) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(codes + i), code);
        // The lengths as bytes: at most 63, so the saturating packs keep them.
        const __m256i words = _mm256_packus_epi32(length, length);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const uint64_t eight = uint64_t(uint32_t(_mm256_cvtsi256_si32(bytes))) |
                               uint64_t(uint32_t(_mm256_extract_epi32(bytes, 4))) << 32;
        std::memcpy(lengths + i, &eight, 8);
    });
}

int32_t acSymbolBitsAvx2(const uint16_t* runs, const uint16_t* levels, int32_t count, int32_t* runBits)
{
    __m256i bits = _mm256_setzero_si256();
    *runBits = eachEightSymbols(runs, levels, count, [&](int32_t, __m256i, __m256i length, __m256i inCount) {
        bits = _mm256_add_epi32(bits, _mm256_and_si256(length, inCount));
    });
    return sumLanes(bits);
}
