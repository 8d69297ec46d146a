#pragma once
// Re-codes a studio-range Y'CbCr picture from one colour matrix to another, keeping the R'G'B'
// colours it stands for: a picture scaled between a standard-definition and an HD raster
// (ColourMatrix.h) takes the matrix of the raster it is scaled to.

#include "base/ColourMatrix.h"
#include "utils/MediaCodes.h"

#include <cstdint>

// Pixel pairs of `width` pixels (rounded up to a whole pair; for YUV10, to a whole v210 group of
// six) on each of `height` lines `pitch` bytes apart, in YUV8 ("2vuy") or YUV10 ("v210"); other
// formats are left alone. Results are rounded and kept within the codes a picture may use (1-254
// in 8 bits, 4-1019 in 10); grey stays grey. The lines are cut into `stripes` (StripedWork.h).
void changeYcbcrMatrix(uint8_t* frame, int32_t width, int32_t height, int32_t pitch, TessarayPixelFormat_t format,
                       ColourMatrix from, ColourMatrix to, int32_t stripes);
