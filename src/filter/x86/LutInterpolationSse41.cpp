#include "filter/x86/LutInterpolationKernel.h"

void lut::sse41::interpolate(const uint16_t* points, int32_t gridSize, int32_t codes, const LutCodes& in, int32_t count,
                          int32_t* out)
{
    interpolatePixels(points, gridSize, codes, in, count, out);
}
