// The colour a take's files declare: BT.601 with its system's primaries for standard definition,
// BT.709 for HD and for UHD that is not HDR, BT.2020 with PQ or HLG only when the settings ask
// for HDR.

#include "encode/TakeColour.h"

#include <gtest/gtest.h>

TEST(TakeColour, FollowsTheRasterUnlessTheSettingsAskForHdr)
{
    struct Case {
        int32_t lines;
        bool hdr, pq, constantLuminance;
        PictureColour expected;
    };
    const Case cases[] = {
        {576, false, false, false, {5, 1, 6}},  {486, false, false, false, {6, 1, 6}},
        {480, false, false, false, {6, 1, 6}},  {720, false, false, false, {1, 1, 1}},
        {1080, false, false, false, {1, 1, 1}}, {2160, false, false, false, {1, 1, 1}},
        {2160, true, true, false, {9, 16, 9}},  {2160, true, false, false, {9, 18, 9}},
        {1080, true, true, true, {9, 16, 10}},  {576, true, true, false, {5, 1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + (c.hdr ? " HDR" : "") + (c.pq ? " PQ" : ""));
        TessarayEncoderParams params;
        params.hdr = c.hdr;
        params.hdrTransferPQ = c.pq;
        params.hdrMatrixConst = c.constantLuminance;
        const PictureColour colour = takeColour(params, c.lines);
        EXPECT_EQ(colour.primaries, c.expected.primaries);
        EXPECT_EQ(colour.transfer, c.expected.transfer);
        EXPECT_EQ(colour.matrix, c.expected.matrix);
    }
}
