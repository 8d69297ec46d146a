#include "prores/PictureEncoder.h"
#include "prores/SliceStages.h"
#include "prores/SliceWriter.h"

#include <gtest/gtest.h>

#include <memory>

// Reciprocals are 32768 / (weight x scale), truncated: weight 4 at scale 1 gives 8192, weight
// 41 (LT, last entry) at scale 512 gives 1; weights of 255 give 0. The tables are built again
// only when scale or matrix change.
TEST(SliceStages, ReciprocalTables)
{
    SliceCoderContext context;
    initSliceCoderContext(context);
    prepareReciprocals(context, 1, 0);
    EXPECT_EQ(8192, context.lumaReciprocals[0]);
    prepareReciprocals(context, 512, 2);
    EXPECT_EQ(1, context.lumaReciprocals[63]);
    EXPECT_EQ(32768 / (4 * 512), context.chromaReciprocals[0]);
    const int32_t built = context.rebuilds;
    prepareReciprocals(context, 512, 2);
    EXPECT_EQ(built, context.rebuilds);
    prepareReciprocals(context, 3, 3);
    EXPECT_EQ(0, context.lumaReciprocals[7]);   // Proxy luma drops (0, 7)
    EXPECT_EQ(32768 / (15 * 3), context.lumaReciprocals[6]);
    EXPECT_EQ(0, context.chromaReciprocals[6]); // Proxy chroma drops (0, 6) as well
    EXPECT_EQ(built + 1, context.rebuilds);
}

// With the Proxy matrix every coefficient under a weight of 255 quantises to 0, however large.
TEST(SliceStages, DroppedWeightsQuantiseToZero)
{
    ProResEncoderContext encoder;
    ProResPictureEncoder picture(&encoder);
    layoutSlices(picture, 16, 16, 2);
    ProResEncoderSlice& slice = *picture.slices[0];
    for (int32_t i = 0; i < 8 * 64; ++i)
        slice.coefficients[i] = int16_t(4000 - i);
    SliceCoderContext context;
    initSliceCoderContext(context);
    prepareReciprocals(context, 1, 3);
    auto quantised = std::make_unique<QuantisedSlice>();
    quantizeSlice(context, slice, *quantised);
    EXPECT_EQ(0, quantised->luma()[7]);
    EXPECT_EQ(0, quantised->luma()[63]);
    EXPECT_NE(0, quantised->luma()[0]);
    EXPECT_EQ(0, quantised->chroma(slice)[6]);
}
