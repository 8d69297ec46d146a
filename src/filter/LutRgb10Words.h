#pragma once
// r210 words (big-endian, R in bits 29-20, G 19-10, B 9-0) to the LUT's input codes and its
// results back to words, as plain loops. Included by the scalar kernels and by each vector unit,
// whose compiler turns the loops into vector code; internal linkage, so the forms never mix.

#include <cstdint>
#include <cstring>

namespace {

inline void rgb10Codes(const uint8_t* words, int32_t count, uint16_t* red, uint16_t* green, uint16_t* blue)
{
    for (int32_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, words + 4 * i, 4);
        word = __builtin_bswap32(word);
        red[i] = static_cast<uint16_t>((word >> 20) & 0x3FF);
        green[i] = static_cast<uint16_t>((word >> 10) & 0x3FF);
        blue[i] = static_cast<uint16_t>(word & 0x3FF);
    }
}

// `results`: four values a pixel, the first three the columns; bits 31-30 of each word are set.
inline void rgb10Words(const int32_t* results, int32_t count, uint8_t* words)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* r = results + 4 * i;
        const uint32_t word = __builtin_bswap32(0xC0000000u | uint32_t(r[0]) << 20 | uint32_t(r[1]) << 10 | uint32_t(r[2]));
        std::memcpy(words + 4 * i, &word, 4);
    }
}

} // namespace
