#pragma once
// SSE4.1 form of the 8-bit 4:2:2 matrix change (YcbcrMatrixChange.h): whole blocks of four pixel
// pairs from the start of a line, returning the pixels done; the scalar line finishes the rest
// and is its twin.

#include <cstdint>

namespace csc::sse41 {

// The recoding as 14-bit fractions (each within 16 bits): Y' = Y + (a Cb + b Cr),
// C'b = c Cb + d Cr, C'r = e Cb + f Cr, the chroma less 128; results kept within 1-254.
struct UyvyRecoding {
    int16_t a, b, c, d, e, f;
};

int recodeUyvyBlocks(const UyvyRecoding& m, uint8_t* line, int32_t width);

} // namespace csc::sse41
