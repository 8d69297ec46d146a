#include "video/ShiftAndSwapWords.h"

#include <cstring>

void shiftAndSwapWords(const uint8_t* source, uint8_t* destination, size_t bytes)
{
    for (size_t at = 0; at + 4 <= bytes; at += 4) {
        uint32_t word;
        std::memcpy(&word, source + at, 4);
        word = __builtin_bswap32(word >> 2);
        std::memcpy(destination + at, &word, 4);
    }
}
