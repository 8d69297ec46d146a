#pragma once
// A four-character code, first character in the most significant byte ("2vuy" is 0x32767579):
// the form pixel formats, display modes and card attributes are named by.

#include <cstdint>

constexpr uint32_t fourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}
