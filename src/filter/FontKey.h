#pragma once
// The key under which a font family at one pixel size is found, among the glyph sets and in
// every font cache: the CRC-32 (as zlib's) of the family name's bytes followed by the low
// byte of the size. Case matters, and sizes 256 apart share a key.

#include <cstdint>

uint32_t fontKey(const char* name, int32_t size);
