#pragma once
// One colour matrix in the forms of the converter's colour steps (CscLines.h) and their vector
// twins.

#include "base/ColourMatrix.h"

#include <cstdint>

struct CscCoefficients {
    // Weights x 256 of R, G and B towards studio-range Y, Cb and Cr, read at 8 bits (the same
    // weights serve at 10 bits).
    int16_t y[3], cb[3], cr[3];
    // Back to RGB with the luma scale kept, U and V being Cb and Cr less their neutral code:
    // R = Y + rv V, G = Y - (gu U + gv V), B = Y + bu U.
    float rv, gu, gv, bu;
    // The same factors as 14-bit fractions, truncated.
    int32_t rvFixed, guFixed, gvFixed, buFixed;
};

const CscCoefficients& cscCoefficients(ColourMatrix matrix);
