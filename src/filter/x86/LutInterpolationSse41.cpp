#include "filter/x86/LutInterpolationKernel.h"

void lut::sse41::interpolate(const float* points, const LutAxisStep* axis, int32_t gridSize, const uint16_t* rgb,
                             int32_t count, int32_t* out)
{
    interpolatePixels(points, axis, gridSize, rgb, count, out);
}
