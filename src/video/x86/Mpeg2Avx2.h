#pragma once
// AVX2 twins of the MPEG-2 inverse DCT (Mpeg2Idct.h), prediction copy kernels and block addition
// (Mpeg2Kernels.h): the same values as the scalar forms for every input.

#include "video/Mpeg2CopyForms.h"

#include <cstdint>

namespace mpeg2::avx2 {

void idct8x8(int16_t* block, int extraBits = 0);
void copyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
               bool average);
// copyBlock's sixteen forms, by mpeg2CopyFormIndex.
extern const Mpeg2CopyForm* const copyForms;
void addBlock(const int16_t* block, uint8_t* dst, int stride, bool intra);
// The inverse DCT added to the picture with no store of the samples between (the block's
// contents are left undefined).
void idctAdd(int16_t* block, uint8_t* dst, int stride, bool intra);

} // namespace mpeg2::avx2
