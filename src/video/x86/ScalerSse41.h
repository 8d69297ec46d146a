#pragma once
// SSE4.1 form of one output line of the UYVY scaler: every group of four bytes blended with
// 16-bit multiplies for the vertical step and a multiply-add for the horizontal one. The scalar
// line of BilinearScalers.cpp is its twin.

#include <cstdint>

namespace csc::sse41 {

void scaleUyvyLine(const uint8_t* top, const uint8_t* below, uint8_t* out, int dstGroups, int hstep, int srcGroups,
                   int wy);

} // namespace csc::sse41
