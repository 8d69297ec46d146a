#pragma once
// Avid 10-bit RGB pictures to the system's 10-bit RGB words: every 32-bit word shifted right by
// two bits and stored with its bytes reversed.

#include <cstddef>
#include <cstdint>

// `bytes` bytes of whole words; a partial word at the end is left out.
void shiftAndSwapWords(const uint8_t* source, uint8_t* destination, size_t bytes);
