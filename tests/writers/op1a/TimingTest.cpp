/*
 * Calls the timing and type-mapping functions directly, without a file or a writer, and compares
 * their results with fixed values. The tests share no state, so each can run alone.
 */
#include "writers/op1a/EssenceTypeMapping.h"
#include "writers/op1a/OP1AWriter.h"

#include <gtest/gtest.h>

namespace {

using Sequence = std::vector<uint32_t>;

TEST(OP1ATiming, SoundSequencesFollowTheEditRate)
{
    // At 48 kHz a frame of 30000/1001 lasts 1601.6 samples, so whole counts must even out over
    // five frames: 1602 + 1601 + 1602 + 1601 + 1602 = 8008. At 60000/1001 the five add up to 4004.
    const std::pair<mxf::Rational, Sequence> cases[] = {
        {{24000, 1001}, {2002}}, {{24, 1}, {2000}},   {{25, 1}, {1920}},
        {{30000, 1001}, {1602, 1601, 1602, 1601, 1602}}, {{30, 1}, {1600}}, {{50, 1}, {960}},
        {{60000, 1001}, {801, 800, 802, 800, 801}},      {{60, 1}, {800}},
    };
    for (const auto& [rate, sequence] : cases)
        EXPECT_EQ(makeAudioSampleSequence(rate), sequence) << rate.numerator << "/" << rate.denominator;
}

TEST(OP1ATiming, TimecodesCountFramesWithDropFrame)
{
    // Drop-frame skips two numbers each minute except every tenth: one hour is 108000 - 54 x 2 =
    // 107892.
    EXPECT_EQ(timecodeFrames({0, 0, 0, 1, 0, 0, 0, 1}, {30000, 1001}), 107892);
    EXPECT_EQ(timecodeFrames({0, 0, 0, 10, 0, 0, 12, 0}, {25, 1}), 10 * 3600 * 25 + 12);
    // One minute and frame 2 directly follows 59 seconds and frame 29, which is 1799.
    EXPECT_EQ(timecodeFrames({0, 0, 0, 0, 1, 0, 2, 1}, {30000, 1001}), 1800);
    EXPECT_EQ(roundRational({30000, 1001}), 30);
}

TEST(OP1ATiming, QualitiesMapToTheirEssenceTypes)
{
    struct Case {
        int32_t quality, resolution, frameRate;
        bool interlaced;
        int32_t pixelFormat, type;
    };
    // An expected type of 0 means that no essence type fits the combination.
    const Case cases[] = {
        {103, 5, 2, false, 2, 102}, {1201, 4, 2, true, 2, 16}, {1201, 3, 5, false, 2, 19}, {1011, 4, 2, true, 1, 25},
        {1011, 3, 5, false, 1, 26}, {1023, 16, 2, false, 2, 35}, {1500, 1, 2, true, 1, 9}, {1602, 0, 3, true, 2, 88},
        {1601, 5, 2, false, 1, 91}, {9999, 5, 2, false, 2, 0},
        // JPEG by rate family, DVCPRO HD, H.264 and uncompressed.
        {200, 5, 2, false, 1, 48},  {200, 5, 6, false, 1, 49},  {200, 5, 1, false, 1, 54},  {207, 0, 3, true, 1, 55},
        {1302, 4, 5, true, 1, 40},  {1302, 3, 6, false, 1, 43}, {1302, 5, 2, false, 1, 44}, {1302, 5, 0, false, 1, 54},
        {1474, 5, 2, false, 1, 115}, {2000, 4, 6, true, 3, 77}, {2000, 5, 2, false, 2, 73}, {2000, 3, 7, false, 1, 70},
        {2000, 4, 2, true, 1, 71},  {2000, 5, 3, false, 1, 60}, {2000, 1, 5, true, 4, 82},  {2000, 6, 2, false, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapQualityToEssenceType(c.quality, c.resolution, c.frameRate, c.interlaced, c.pixelFormat), c.type)
            << c.quality;
}

} // namespace
