#pragma once
// The pixel kernels of MPEG-2 decoding, each a scalar form with an SSE4.1 twin that gives the
// same bytes (chosen by videoSimdEnabled()).
//
// copyBlock: one of the 16 prediction copy kernels: a block `width` (16 luma, 8 chroma) x
// `height` samples, written into or (with `average`) averaged into dst by the rounded average
// (a + b + 1) >> 1; `half` is 2 x horizontal + vertical half-sample flag, the diagonal value
// being the rounded average of the two rounded horizontal averages. Reads width + horizontal
// flag samples of height + vertical flag lines.
//
// addBlock: 8 x 8 inverse-DCT output added to the prediction in the picture, or to 128 for an
// intra block, clamped to 0..255.
//
// interleaveLine: one output line in Cb Y Cr Y order from `pairs` Cb and Cr samples and twice as
// many luma samples.

#include <cstdint>

void mpeg2CopyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                    bool average);
void mpeg2AddBlock(const int16_t* block, uint8_t* dst, int stride, bool intra);
void mpeg2InterleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);

// The scalar forms themselves, for the tests that compare the twins.
void mpeg2CopyBlockScalar(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height,
                          int half, bool average);
void mpeg2AddBlockScalar(const int16_t* block, uint8_t* dst, int stride, bool intra);
void mpeg2InterleaveLineScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs);
