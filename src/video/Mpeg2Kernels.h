#pragma once
// The pixel kernels of MPEG-2 decoding, each a scalar form with SSE4.1 and AVX2 twins that give
// the same bytes (chosen by videoSimdLevel()).
//
// copyBlock: one of the 16 prediction copy kernels: a block `width` (16 luma, 8 chroma) x
// `height` samples (an even count, as every block of a picture has), written into or (with `average`) averaged into dst by the rounded average
// (a + b + 1) >> 1; `half` is 2 x horizontal + vertical half-sample flag, the diagonal value
// being the rounded average of four samples, (a + b + c + d + 2) >> 2. Reads width + horizontal
// flag samples of height + vertical flag lines.
//
// addBlock: 8 x 8 inverse-DCT output added to the prediction in the picture, or taken alone for
// an intra block (whose DC carries the 128 of mid-grey), clamped to 0..255.
//
// idctAdd: the inverse DCT of a block added to the prediction as addBlock adds it (the block's
// contents are left undefined); the AVX2 form keeps the samples in registers between the two.
//
// interleaveLine: one output line in Cb Y Cr Y order from `pairs` Cb and Cr samples and twice as
// many luma samples.

#include "video/Mpeg2CopyForms.h"
#include "video/VideoSimd.h"

#include <cstdint>

void mpeg2CopyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                    bool average);
void mpeg2AddBlock(const int16_t* block, uint8_t* dst, int stride, bool intra);
void mpeg2InterleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);

// The kernels of one level (the inverse DCT of Mpeg2Idct.h among them), for a slice to choose
// once rather than per block; the line interleave has no AVX2 form and takes the SSE4.1 one.
struct Mpeg2PixelKernels {
    void (*idct)(int16_t* block, int extraBits);
    void (*copyBlock)(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                      bool average);
    void (*addBlock)(const int16_t* block, uint8_t* dst, int stride, bool intra);
    void (*idctAdd)(int16_t* block, uint8_t* dst, int stride, bool intra);
    void (*interleaveLine)(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);
    const Mpeg2CopyForm* copyForms; // copyBlock's forms, by mpeg2CopyFormIndex
};

// The kernels of `level` (not capped: the caller asks only for a level the processor has).
const Mpeg2PixelKernels& mpeg2PixelKernels(SimdLevel level);

// The scalar forms themselves, for the tests that compare the twins.
void mpeg2CopyBlockScalar(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height,
                          int half, bool average);
void mpeg2AddBlockScalar(const int16_t* block, uint8_t* dst, int stride, bool intra);
void mpeg2IdctAddScalar(int16_t* block, uint8_t* dst, int stride, bool intra);
void mpeg2InterleaveLineScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);
