/*
 * The 16-bit forms build values byte by byte with shifts, while the wider ones copy native bytes
 * and swap them for big-endian, so those depend on a little-endian host.
 */
#pragma once
// Loads and stores of 16-, 32- and 64-bit values in a stated byte order at any address.

#include <cstdint>
#include <cstring>

namespace byteio {

inline uint16_t loadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint16_t loadBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t loadLe32(const uint8_t* p)
{
    // Copying instead of casting the pointer keeps unaligned addresses and the aliasing rules out
    // of play.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // the targets are little-endian
}
inline uint32_t loadBe32(const uint8_t* p) { return __builtin_bswap32(loadLe32(p)); }
inline uint64_t loadBe64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// Takes 32 bits but stores the low 16; higher bits are dropped silently.
inline void storeLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeBe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void storeLe32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void storeBe32(uint8_t* p, uint32_t v) { storeLe32(p, __builtin_bswap32(v)); }
inline void storeBe64(uint8_t* p, uint64_t v)
{
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

} // namespace byteio
