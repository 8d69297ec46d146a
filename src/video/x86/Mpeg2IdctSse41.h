#pragma once
// SSE4.1 twin of the MPEG-2 inverse DCT (Mpeg2Idct.h): the same values as the scalar form for
// every block.

#include <cstdint>

namespace mpeg2::sse41 {

void idct8x8(int16_t* block, int extraBits = 0);

} // namespace mpeg2::sse41
