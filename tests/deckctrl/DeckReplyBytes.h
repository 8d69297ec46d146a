#pragma once
// The byte strings the deck-control tests compare replies with.

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline const Bytes kAck = {0x10, 0x01};
inline const Bytes kNak = {0x11, 0x12, 0x01};
inline const Bytes kChecksumNak = {0x11, 0x12, 0x04};
inline const Bytes kTimeOutNak = {0x11, 0x12, 0x80};

// `count` bytes of noise, the same for the same seed, which moves on.
inline Bytes noiseBytes(size_t count, uint32_t& seed)
{
    Bytes bytes(count);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return bytes;
}
