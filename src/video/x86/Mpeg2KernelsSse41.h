#pragma once
// SSE4.1 twins of the MPEG-2 prediction copy kernels, the block addition and the Cb Y Cr Y
// line interleave (Mpeg2Kernels.h):
// the same bytes as the scalar forms.

#include "video/Mpeg2CopyForms.h"

#include <cstdint>

namespace mpeg2::sse41 {

void copyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
               bool average);
// copyBlock's sixteen forms, by mpeg2CopyFormIndex.
extern const Mpeg2CopyForm* const copyForms;
void addBlock(const int16_t* block, uint8_t* dst, int stride, bool intra);
void interleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);

} // namespace mpeg2::sse41
