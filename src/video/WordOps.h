#pragma once
// Whole-word transforms of the 10-bit RGB layouts: each 32-bit word is read in one byte order,
// shifted by two bits and written in one byte order. They serve the whole-buffer RGB functions
// and the converter's pairs between R210, Rgb10Le and Dpx10.

#include <cstddef>
#include <cstdint>

namespace csc {

enum class WordOp {
    Rgb10LeToR210, // little-endian v -> big-endian v >> 2
    Dpx10ToR210,   // big-endian v -> big-endian v >> 2
    R210ToDpx10,   // big-endian v -> big-endian v << 2
    R210ToRgb10Le, // big-endian v -> little-endian v << 2
};

// `words` words from source to destination (which may be the same buffer), vector form where
// enabled.
void transformWords(WordOp op, const uint8_t* source, uint8_t* destination, size_t words);

} // namespace csc
