#pragma once
// Byte-order swaps of PCM samples in place, for big-endian tracks that readers deliver
// little-endian.

#include <cstdint>
#include <span>

// Exchanges the two bytes of every 16-bit sample; an odd last byte is left as it is.
void swapBytes16(std::span<uint8_t> samples);
// Exchanges the first and third byte of every 3-byte sample; a partial last sample is left.
void swapBytes24(std::span<uint8_t> samples);
// Reverses the bytes of every 32-bit sample; a partial last sample is left.
void swapBytes32(std::span<uint8_t> samples);
