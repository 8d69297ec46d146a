#pragma once
// Decoding of one slice: slice header, entropy decoding of the Y', Cb and Cr coefficients,
// the dequantising inverse transform of every block and one packer call per macroblock.

#include "prores/PictureHeader.h"

#include <cstdint>

// Per-thread scratch of the slice decoder.
struct SliceDecoderContext {
    static constexpr int32_t kMaxSliceBlocks = 8 * 12; // 8 macroblocks of 4:4:4

    alignas(16) int16_t lumaDequant[64] = {};
    alignas(16) int16_t chromaDequant[64] = {};
    int32_t cachedScale = 0; // the quantisation scale of the dequantisation tables, 0 = none
    alignas(16) int16_t coefficients[kMaxSliceBlocks * 64] = {};
    alignas(16) int16_t samples[12 * 64] = {};  // one decoded macroblock
};

inline void initSliceDecoderContext(SliceDecoderContext& context) { context.cachedScale = 0; }

// Decodes the slice of `job` into its destination. A slice whose header or sizes do not fit
// its data, or whose coefficients or alpha cannot be decoded to the end of their data, is left
// undecoded: its macroblocks are not written, and the result is false.
bool decodeSlice(SliceDecoderContext& context, const DecoderSliceJob& job);

// Packs the macroblocks of an undecodable slice as black (opaque where alpha is decoded).
void packBlackSlice(SliceDecoderContext& context, const DecoderSliceJob& job);
