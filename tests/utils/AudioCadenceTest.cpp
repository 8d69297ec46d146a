/*
 * Checks how many audio samples belong to a video frame and how many come before it. Where the
 * rate gives no whole number, the count changes from frame to frame and repeats after five. The
 * table holds this cadence, its sum and the nominal count for each rate, and the tests hold the
 * functions against it frame by frame and far into the stream.
 */
#include "utils/AudioCadence.h"

#include <gtest/gtest.h>

namespace {

struct CadenceCase {
    TessarayFramerate_t rate;
    bool interlaced;
    uint32_t samples[5];
    // The sum of the five counts above.
    int64_t fiveFrames;
    // Equals the count of the first frame, so an uneven cadence has its larger value here.
    uint32_t nominal;
};

// The counts fit 48000 samples a second: five frames at 30000/1001 a second take 8008 samples,
// shared out as 1602 and 1601. With interlace, rates 5 to 7 have two fields to a frame, so 800
// becomes 1600, while rate 3 stays as it is.
const CadenceCase kCadences[] = {
    {0, false, {2002, 2002, 2002, 2002, 2002}, 10010, 2002},
    {1, false, {2000, 2000, 2000, 2000, 2000}, 10000, 2000},
    {2, false, {1920, 1920, 1920, 1920, 1920}, 9600, 1920},
    {3, false, {1602, 1601, 1602, 1601, 1602}, 8008, 1602},
    {3, true, {1602, 1601, 1602, 1601, 1602}, 8008, 1602},
    {4, false, {1600, 1600, 1600, 1600, 1600}, 8000, 1600},
    {5, false, {960, 960, 960, 960, 960}, 4800, 960},
    {5, true, {1920, 1920, 1920, 1920, 1920}, 9600, 1920},
    {6, false, {801, 801, 800, 801, 801}, 4004, 801},
    {6, true, {1602, 1601, 1602, 1601, 1602}, 8008, 1602},
    {7, false, {800, 800, 800, 800, 800}, 4000, 800},
    {7, true, {1600, 1600, 1600, 1600, 1600}, 8000, 1600},
};

} // namespace

TEST(AudioCadence, SamplesPerFrameFollowTheFiveFrameCadence)
{
    for (const CadenceCase& row : kCadences) {
        SCOPED_TRACE(testing::Message() << "rate " << row.rate << (row.interlaced ? " interlaced" : ""));
        EXPECT_EQ(getNominalAudioSamplesPerFrame(row.rate, row.interlaced), row.nominal);
        for (uint64_t frame = 0; frame < 12; ++frame)
            EXPECT_EQ(getAudioSamplesForFrame(frame, row.rate, row.interlaced), row.samples[frame % 5]) << frame;
        // This frame number needs more than 32 bits and leaves 3 when divided by five.
        EXPECT_EQ(getAudioSamplesForFrame(1'000'000'000'003ull, row.rate, row.interlaced), row.samples[3]);
    }
}

TEST(AudioCadence, SamplesBeforeAFrameAddUpTheCadence)
{
    for (const CadenceCase& row : kCadences) {
        SCOPED_TRACE(testing::Message() << "rate " << row.rate << (row.interlaced ? " interlaced" : ""));
        EXPECT_EQ(getAudioSamplesBeforeFrame(0, row.rate, row.interlaced), 0);
        EXPECT_EQ(getAudioSamplesBeforeFrame(5, row.rate, row.interlaced), row.fiveFrames);
        int64_t total = 0;
        for (uint64_t frame = 0; frame < 23; ++frame) {
            // Compared before this frame's samples are added, because the total must leave the
            // frame itself out.
            EXPECT_EQ(getAudioSamplesBeforeFrame(frame, row.rate, row.interlaced), total) << frame;
            total += getAudioSamplesForFrame(frame, row.rate, row.interlaced);
        }
        EXPECT_EQ(getAudioSamplesBeforeFrame(5 * 1'000'000, row.rate, row.interlaced), row.fiveFrames * 1'000'000);
    }
    // One full cadence and two more frames: 8008 + 1602 + 1601 here, and 4004 + 801 + 801 below.
    EXPECT_EQ(getAudioSamplesBeforeFrame(7, 3, false), 11211);
    EXPECT_EQ(getAudioSamplesBeforeFrame(7, 6, false), 5606);
}

TEST(AudioCadence, UnknownRatesHaveNoSamples)
{
    // The codes just outside the table, on either side.
    for (TessarayFramerate_t rate : {8, -1}) {
        EXPECT_EQ(getAudioSamplesForFrame(3, rate, false), 0u);
        EXPECT_EQ(getNominalAudioSamplesPerFrame(rate, true), 0u);
        EXPECT_EQ(getAudioSamplesBeforeFrame(7, rate, false), 0);
    }
}
