#pragma once
// Big-endian fields of the coded frame: ProRes stores every multi-byte number most significant
// byte first.

#include <cstdint>

inline uint32_t readBe16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

inline void writeBe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

inline void writeBe32(uint8_t* p, uint32_t v)
{
    writeBe16(p, v >> 16);
    writeBe16(p + 2, v);
}
