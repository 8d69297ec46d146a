#pragma once
// The steps a row job applies to each slice of its macroblock row: code the slice's alpha,
// unpack and transform its macroblocks into the picture's coefficient buffer, and quantise and
// count or write the slice. Later passes only quantise and code again from the stored
// coefficients, as the rate control set the slice record.

#include "prores/ProResEncoderRecords.h"

#include <cstdint>

// Per-thread scratch: the reciprocal tables of the last (scale, matrix) pair.
struct SliceCoderContext {
    alignas(16) int16_t lumaReciprocals[64] = {};
    alignas(16) int16_t chromaReciprocals[64] = {};
    int32_t cachedScale = 0;
    int32_t cachedMatrix = -1;
    int32_t rebuilds = 0; // how often the tables were built (for tests)
};

void initSliceCoderContext(SliceCoderContext& context);

// Builds the tables for scale s and matrix m unless they are cached: 32768 / (weight x s)
// truncated and saturated to 32767, 0 for a weight of 255 (coefficient always dropped).
void prepareReciprocals(SliceCoderContext& context, int32_t scale, int32_t matrixIndex);

// Codes the slice's alpha from the job's source rows into its alpha buffer when the frame
// carries alpha; otherwise alpha size 0 and the slice counts as opaque.
void codeSliceAlpha(ProResEncoderSlice& slice, const ProResEncoderRowJob& job);

// Unpacks the slice's macroblocks from the job's rows into its coefficient stretch and
// transforms every block in place.
void transformSlice(ProResEncoderSlice& slice, const ProResEncoderRowJob& job);

// Quantises every block of the slice: luma blocks with the luma table into the luma area, the
// others with the chroma table into the chroma area.
void quantizeSlice(const SliceCoderContext& reciprocals, const ProResEncoderSlice& slice, QuantisedSlice& out);

// Codes the slice as its record says: mode 0 counts (final clear) or writes (final set) at its
// index; modes 4 and 5 let the slice rate control pick index and component budgets and write.
void quantizeAndCodeSlice(SliceCoderContext& context, ProResEncoderSlice& slice);
