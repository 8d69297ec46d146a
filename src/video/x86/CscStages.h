#pragma once
// The vector forms of the converter's stages between a layout and its working form, and of the
// colour steps (CscLines.h). Each takes the arguments of its scalar stage, converts whole blocks
// from the start and returns the pixels done; the scalar stage finishes the rest.

#include "video/CscCoefficients.h"

#include <cstdint>

struct CscStages {
    int (*unpackV210)(const uint8_t* line, int x0, int count, uint16_t* out);
    int (*unpackUyvy8)(const uint8_t* line, int x0, int count, uint16_t* out);
    int (*unpackR210)(const uint8_t* line, int x0, int count, uint16_t* out);
    int (*packBgra8)(const uint16_t* in, uint8_t* line, int x0, int count);
    int (*packR210)(const uint16_t* in, uint8_t* line, int x0, int count);
    int (*packV210)(const uint16_t* in, uint8_t* line, int x0, int count, uint32_t topBits);
    int (*rgbToYcbcr)(const uint16_t* argb, uint16_t* ycbcr, int count, int bits, const CscCoefficients& c);
    int (*ycbcrToRgbFloat8)(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c);
    int (*ycbcrToRgbFixed16)(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c);
};

namespace csc::sse41 {
const CscStages& cscStages();
}

namespace csc::avx2 {
const CscStages& cscStages();
}
