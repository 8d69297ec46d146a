#pragma once
// AVX2 form of the 8-bit 4:2:2 matrix change, as the SSE4.1 one (YcbcrMatrixSse41.h).

#include "video/x86/YcbcrMatrixSse41.h"

namespace csc::avx2 {

using csc::sse41::UyvyRecoding;

int recodeUyvyBlocks(const UyvyRecoding& m, uint8_t* line, int32_t width);

} // namespace csc::avx2
