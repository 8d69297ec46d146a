#include "writers/op1a/Aes3Element.h"
#include "writers/op1a/AncPacketsSt436.h"
#include "writers/op1a/DppPictureShape.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(St436Packing, OnePacketGetsItsHeaderAndPaddedPayload)
{
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x09, 0x03, 0xAA, 0xBB, 0xCC};
    const Bytes expected = {0x00, 0x01,                         // packet count
                            0x00, 0x09, 0x02, 0x04,             // line 9, field one, 8-bit luma
                            0x00, 0x06,                         // DID, SDID, DC and three bytes
                            0x00, 0x00, 0x00, 0x08,             // array of 8 elements
                            0x00, 0x00, 0x00, 0x01,             // of one byte
                            0x61, 0x01, 0x03, 0xAA, 0xBB, 0xCC, 0x00, 0x00};
    EXPECT_EQ(packAncPacketsSt436(packet, sizeof packet), expected);

    const uint8_t secondField[] = {0x61, 0x01, 0x02, 0x3C, 0x03, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(packAncPacketsSt436(secondField, sizeof secondField)[4], 3) << "line 572 is in the second field";
}

TEST(St436Packing, PacketsFollowEachOtherAndACutPacketEndsTheRun)
{
    // Two packets (DC 0 and DC 4), then a packet whose data count runs past the block.
    const uint8_t block[] = {0x41, 0x05, 0x00, 0x0A, 0x00, 0x41, 0x06, 0x00, 0x0B, 0x04,
                             1,    2,    3,    4,    0x60, 0x60, 0x00, 0x0C, 0x09, 7};
    const Bytes out = packAncPacketsSt436(block, sizeof block);
    ASSERT_EQ(out.size(), 2u + (14 + 4) + (14 + 8));
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ((Bytes{out.begin() + 16, out.begin() + 20}), (Bytes{0x41, 0x05, 0x00, 0x00}));
    EXPECT_EQ((Bytes{out.begin() + 20, out.begin() + 22}), (Bytes{0x00, 0x0B}));
    EXPECT_EQ((Bytes{out.begin() + 34, out.end()}), (Bytes{0x41, 0x06, 0x04, 1, 2, 3, 4, 0}));
}

TEST(St436Packing, VbiLinesGetTheirLineCountAndWholeWordArrays)
{
    // A full line of 1440 samples on line 21, then a line of 5 samples, then a cut record.
    Bytes block = {0x00, 0x05, 0x00, 0x15, 0xA0};
    for (int i = 0; i < 1440; ++i)
        block.push_back(static_cast<uint8_t>(i * 7));
    const Bytes shortLine = {0x00, 0x00, 0x01, 0x1C, 0x05, 1, 2, 3, 4, 5};
    const Bytes cut = {0x00, 0x00, 0x00, 0x16, 0x09, 1, 2};
    block.insert(block.end(), shortLine.begin(), shortLine.end());
    block.insert(block.end(), cut.begin(), cut.end());

    const Bytes out = packVbiLinesSt436(block.data(), block.size());
    ASSERT_EQ(out.size(), 2u + (14 + 1440) + (14 + 8));
    EXPECT_EQ((Bytes{out.begin(), out.begin() + 16}),
              (Bytes{0x00, 0x02,             // two lines
                     0x00, 0x15, 0x01, 0x04, // line 21, VBI frame, 8-bit luma
                     0x05, 0xA0,             // 1440 samples
                     0x00, 0x00, 0x05, 0xA0, // array of 1440 elements
                     0x00, 0x00, 0x00, 0x01})); // of one byte
    EXPECT_TRUE(std::equal(out.begin() + 16, out.begin() + 16 + 1440, block.begin() + 5));
    const Bytes second(out.begin() + 16 + 1440, out.end());
    EXPECT_EQ(second, (Bytes{0x01, 0x1C, 0x01, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01,
                             1, 2, 3, 4, 5, 0, 0, 0}));

    EXPECT_EQ(packVbiLinesSt436(nullptr, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(packVbiLinesSt436(cut.data(), cut.size()), (Bytes{0, 0})) << "samples past the block";
}

TEST(St436Packing, NoPacketsGiveACountOfZero)
{
    EXPECT_EQ(packAncPacketsSt436(nullptr, 10), (Bytes{0, 0, 0, 0}));
    const uint8_t tooShort[] = {0x61, 0x01, 0x00};
    EXPECT_EQ(packAncPacketsSt436(tooShort, sizeof tooShort), (Bytes{0, 0}));
}

TEST(Aes3Element, FourChannelsOf24BitsFillEightSubframesPerSample)
{
    // Two samples of four channels; channel c of sample i holds 0x123456 + 0x10 * c + i.
    Bytes pcm;
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t c = 0; c < 4; ++c) {
            const uint32_t v = 0x123456 + 0x10 * c + i;
            pcm.insert(pcm.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
        }
    const Bytes element = buildAes3Element(pcm.data(), 4, 2, 24);
    ASSERT_EQ(element.size(), 4u + 2 * 8 * 4);
    EXPECT_EQ((Bytes{element.begin(), element.begin() + 4}), (Bytes{0x00, 0x02, 0x00, 0x0F}));
    // 0x123456: low nibble 6 above the channel number (and the block start flag on the first).
    EXPECT_EQ((Bytes{element.begin() + 4, element.begin() + 8}), (Bytes{0x68, 0x45, 0x23, 0x01}));
    EXPECT_EQ((Bytes{element.begin() + 8, element.begin() + 12}), (Bytes{0x61, 0x46, 0x23, 0x01}));
    EXPECT_EQ((Bytes{element.begin() + 20, element.begin() + 24}), (Bytes{0x04, 0, 0, 0})) << "empty channel 4";
    EXPECT_EQ((Bytes{element.begin() + 32, element.begin() + 36}), (Bytes{0x07, 0, 0, 0}));
    EXPECT_EQ((Bytes{element.begin() + 36, element.begin() + 40}), (Bytes{0x70, 0x45, 0x23, 0x01}))
        << "second sample, no block start";
}

TEST(Aes3Element, SampleWidthsAreLeftJustifiedIn24Bits)
{
    struct Case {
        uint32_t bits;
        Bytes sample;
        Bytes subframe;
    };
    const Case cases[] = {
        {16, {0x34, 0x12}, {0x08, 0x40, 0x23, 0x01}},
        {32, {0xFF, 0x56, 0x34, 0x12}, {0x68, 0x45, 0x23, 0x01}},
        {8, {0x12}, {0x08, 0x00, 0x20, 0x01}},
    };
    for (const Case& c : cases) {
        const Bytes element = buildAes3Element(c.sample.data(), 1, 1, c.bits);
        ASSERT_EQ(element.size(), 4u + 8 * 4) << c.bits;
        EXPECT_EQ(element[3], 0x01);
        EXPECT_EQ((Bytes{element.begin() + 4, element.begin() + 8}), c.subframe) << c.bits;
    }
}

TEST(Aes3Element, ImpossibleLayoutsGiveNoElement)
{
    const uint8_t pcm[64] = {};
    EXPECT_TRUE(buildAes3Element(pcm, 9, 1, 24).empty());
    EXPECT_TRUE(buildAes3Element(pcm, 0, 1, 24).empty());
    EXPECT_TRUE(buildAes3Element(pcm, 2, 1, 20).empty());
    EXPECT_TRUE(buildAes3Element(pcm, 2, 0x10000, 24).empty());
}

TEST(DppAspectRatio, CodesGiveTheirRatios)
{
    EXPECT_EQ(dppAspectRatioToRational(0), (16u << 16) | 9);
    EXPECT_EQ(dppAspectRatioToRational(1), (4u << 16) | 3);
    EXPECT_EQ(dppAspectRatioToRational(4), (37u << 16) | 20);
    EXPECT_EQ(dppAspectRatioToRational(6), (12u << 16) | 5);
    EXPECT_EQ(dppAspectRatioToRational(7), 7u);
}

} // namespace
