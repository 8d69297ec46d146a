#include "video/x86/ScalerAvx2.h"

#include "video/x86/ScalerUyvyKernel.h"
#include "video/x86/ScalerV210Kernel.h"

namespace csc::avx2 {

void scaleByteUnitBand(const uint8_t* source, uint8_t* destination, int srcUnits, int dstUnits, int hstep,
                       int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                       int endLine, int bytes)
{
    scaleByteUnitLines(source, destination, srcUnits, dstUnits, hstep, sourceHeight, vstep, sourcePitch,
                       destinationPitch, firstLine, endLine, bytes);
}

int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight, int destinationWidth,
                  int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine, int endLine)
{
    return scaleV210Groups(source, destination, sourceWidth, sourceHeight, destinationWidth, hstep, vstep, sourcePitch,
                           destinationPitch, firstLine, endLine);
}

int scaleDv100Band(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                   int sourceWidth, int sourceHeight, int destinationWidth, int hstep, int vstep, ptrdiff_t lumaStride,
                   ptrdiff_t chromaStride, ptrdiff_t destinationPitch, int firstLine, int endLine)
{
    return scaleDv100Groups(luma, chromaR, chromaB, destination, sourceWidth, sourceHeight, destinationWidth, hstep,
                            vstep, lumaStride, chromaStride, destinationPitch, firstLine, endLine);
}

} // namespace csc::avx2
