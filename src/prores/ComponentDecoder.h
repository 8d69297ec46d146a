#pragma once
// Entropy decoding of one colour component of a slice (SMPTE RDD 36): the DC coefficients of
// all its blocks, then the run/level-coded AC coefficients interleaved across the blocks.

#include "prores/SliceBitReader.h"

#include <cstdint>

// Reads one codeword of the given codebook descriptor. False when no codeword starts in the
// next 32 bits (the end of the data, or zeros past it) or the codeword is longer than 32 bits.
bool readCodeword(SliceBitReader& reader, uint8_t codebook, uint32_t& value);

// Decodes one component into `coefficients`, which the caller has zeroed: 2^log2Blocks blocks,
// 2^log2Stride values apart, each getting the first scanPositions positions of `scan` (indexes
// within the block). False when the data is damaged: a codeword that is none, a run past the
// end of the blocks, a codeword read past the data, or (decoding all 64 positions) data left
// after the last one. What was decoded before the damage stays in `coefficients`.
bool decodeComponent(SliceBitReader& reader, int16_t* coefficients, int32_t log2Blocks, int32_t scanPositions,
                     int32_t log2Stride, const uint8_t* scan);
