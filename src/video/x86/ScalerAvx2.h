#pragma once
// AVX2 forms of scaler lines, as ScalerSse41.h.

#include <cstddef>
#include <cstdint>

namespace csc::avx2 {

// Lines firstLine .. endLine - 1 of the UYVY scaler (groups of four bytes; valid sizes, lines
// within the picture), every group of each line.
void scaleUyvyBand(const uint8_t* source, uint8_t* destination, int srcGroups, int dstGroups, int hstep,
                   int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                   int endLine);

int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                  int destinationWidth, int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch,
                  int firstLine, int endLine);

} // namespace csc::avx2
