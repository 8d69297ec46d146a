#pragma once
// SSE4.1 forms of scaler lines. The scalar lines of BilinearScalers.cpp are their twins.

#include <cstddef>
#include <cstdint>

namespace csc::sse41 {

// Lines firstLine .. endLine - 1 of the scaler of 8-bit units of `bytes` bytes (4: UYVY groups,
// 2: Cb Cr pairs, 1: plane samples; valid sizes, lines within the picture), every unit of each
// line.
void scaleByteUnitBand(const uint8_t* source, uint8_t* destination, int srcUnits, int dstUnits, int hstep,
                       int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                       int endLine, int bytes);

// Lines firstLine .. endLine - 1 of the v210 scaler (valid sizes, lines within the picture),
// whole groups of three output pairs of each; returns the pairs done a line, which the scalar
// line then finishes.
int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                  int destinationWidth, int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch,
                  int firstLine, int endLine);

// Lines firstLine .. endLine - 1 of the scaler of three 16-bit planes into v210
// (scaleDv100ToV210; valid sizes, lines within the picture, strides in bytes), whole groups of
// three output pairs of each; returns the pairs done a line, which the scalar line then finishes.
int scaleDv100Band(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                   int sourceWidth, int sourceHeight, int destinationWidth, int hstep, int vstep, ptrdiff_t lumaStride,
                   ptrdiff_t chromaStride, ptrdiff_t destinationPitch, int firstLine, int endLine);

} // namespace csc::sse41
