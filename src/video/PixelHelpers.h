#pragma once
// Black values of the 4:2:2 layouts and the unpacking of one 10-bit RGB word.

#include <cstdint>

// One YUV8 pixel pair of black: bytes 0x80 0x10 0x80 0x10 (4 bytes).
void fillBlackPair8(uint8_t* destination);
// One v210 block of black (16 bytes): Cb = Cr = 512, Y = 64.
void fillBlackBlock10(uint8_t* destination);
// `word` is an r210 pixel's four bytes b0 b1 b2 b3 as they lie in memory, read as a
// little-endian value; R, G and B are the 10-bit fields of the big-endian word.
void unpackR210(uint32_t word, uint32_t& r, uint32_t& g, uint32_t& b);
