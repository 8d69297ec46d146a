#pragma once
// SSE4.1 form of the v210 canvas blending (CanvasBlending.h): a v210 group at a time, its three
// canvas pixels blended into its twelve samples at once. It gives the bytes of the scalar
// routine, which is its twin in the tests; callers make sure the processor has SSE4.1.

#include "filter/CanvasBlending.h"

#include <cstdint>

namespace canvas::sse41 {

void blendCanvasYUV10(uint8_t* frame, const CanvasBlend& blend);

} // namespace canvas::sse41
