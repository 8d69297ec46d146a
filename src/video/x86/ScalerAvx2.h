#pragma once
// AVX2 forms of scaler lines, as ScalerSse41.h.

#include <cstddef>
#include <cstdint>

namespace csc::avx2 {

// As the SSE4.1 form (ScalerSse41.h).
void scaleByteUnitBand(const uint8_t* source, uint8_t* destination, int srcUnits, int dstUnits, int hstep,
                       int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                       int endLine, int bytes);

int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                  int destinationWidth, int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch,
                  int firstLine, int endLine);

int scaleDv100Band(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                   int sourceWidth, int sourceHeight, int destinationWidth, int hstep, int vstep, ptrdiff_t lumaStride,
                   ptrdiff_t chromaStride, ptrdiff_t destinationPitch, int firstLine, int endLine);

} // namespace csc::avx2
