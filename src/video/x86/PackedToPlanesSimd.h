#pragma once
// The vector forms of the packed-to-planes lines (PackedToPlanes.h): whole blocks from the start
// of a line, returning the pixels done; the scalar lines finish the rest and are their twins.

#include <cstdint>

struct PackedToPlanesKernels {
    int (*uyvy)(const uint8_t* line, uint8_t* luma, uint8_t* cb, uint8_t* cr, int width);
    int (*v210)(const uint8_t* line, uint16_t* luma, uint16_t* cb, uint16_t* cr, int width);
};

namespace csc::sse41 {
const PackedToPlanesKernels& packedToPlanesKernels();
}

namespace csc::avx2 {
const PackedToPlanesKernels& packedToPlanesKernels();
}
