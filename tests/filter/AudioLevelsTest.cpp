/*
 * Checks the level measurement on raw interleaved samples and the meter that draws levels into a
 * picture. The measuring tests compare the fast paths with a scalar twin and with values worked
 * out by hand. The meter tests share a fixture that turns 16-bit values into an audio buffer,
 * draws once and then reads colours back from the meter's own bitmap. The peak hold depends on
 * time, so its test replaces the meter's clock and draws the same meter repeatedly.
 */
#include "../support/SeededRandom.h"
#include "BurnInFont.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/AudioLevels.h"
#include "filter/AudioLevelsMeter.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Interleaved little-endian samples of `bytes` bytes, each the 16-bit value in its upper bytes.
std::vector<uint8_t> interleaved(const std::vector<int16_t>& values, uint32_t bytes)
{
    // The zero fill leaves the lower bytes of 3- and 4-byte samples at 0. With 3 bytes the value
    // goes to bytes 1 and 2. `bytes` must be at least 2, or the index below would run before the
    // sample.
    std::vector<uint8_t> data(values.size() * bytes, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        data[i * bytes + bytes - 2] = uint8_t(values[i]);
        data[i * bytes + bytes - 1] = uint8_t(uint16_t(values[i]) >> 8);
    }
    return data;
}

// A full-scale sine of 1 kHz at 48 kHz in every channel.
std::vector<int16_t> fullScaleSine(uint32_t frames, uint32_t channels)
{
    // One period is 48 frames and frame 12 falls on the crest, so the peak is exactly 32767.
    std::vector<int16_t> values(size_t(frames) * channels);
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < channels; ++c)
            values[f * channels + c] = int16_t(std::lround(32767.0 * std::sin(2 * M_PI * 1000.0 * f / 48000.0)));
    return values;
}

} // namespace

TEST(AudioLevels, SimdPathsEqualTheirScalarTwinBitForBit)
{
    // The fixed seed makes a failing round repeatable.
    SeededRandom random(23);
    for (const uint32_t channels : {2u, 4u, 8u}) {
        for (const uint32_t bytes : {2u, 3u}) {
            for (int round = 0; round < 20; ++round) {
                // The range includes 0 frames and counts that leave a remainder after the last
                // whole step.
                const uint32_t frames = std::uniform_int_distribution<uint32_t>(0, 2002)(random);
                std::vector<uint8_t> data(size_t(frames) * channels * bytes);
                for (uint8_t& byte : data)
                    byte = uint8_t(random());
                // All four arrays start at zero because the comparison covers all 8 entries, also
                // those beyond `channels`.
                float peaks[8] = {};
                float rms[8] = {};
                float scalarPeaks[8] = {};
                float scalarRms[8] = {};
                computeAudioLevels(data.data(), frames, bytes, channels, peaks, rms);
                computeLevelsSteppedScalar(data.data(), frames, bytes, channels, scalarPeaks, scalarRms);
                // memcmp tells apart results that == would call equal, such as 0.0 and -0.0.
                ASSERT_EQ(std::memcmp(peaks, scalarPeaks, sizeof peaks), 0) << channels << " " << bytes << " " << frames;
                ASSERT_EQ(std::memcmp(rms, scalarRms, sizeof rms), 0) << channels << " " << bytes << " " << frames;
            }
        }
    }
}

TEST(AudioLevels, WholeStepsAreReadButTheMeanCountsEveryFrame)
{
    // 1601 stereo frames of 1000, the last one loud: 400 steps of 4 frames are read.
    std::vector<int16_t> values(1601 * 2, 1000);
    // Indexes 3200 and 3201 are left and right of frame 1600, the one frame after the 400 steps.
    values[3200] = values[3201] = 30000;
    const std::vector<uint8_t> data = interleaved(values, 2);
    float peaks[2] = {};
    float rms[2] = {};
    computeLevels2ch(data.data(), 1601, 2, peaks, rms);
    EXPECT_EQ(peaks[0], 1000.0f / 32768.0f);
    // The sum holds 1600 squares but is divided by 1601, which gives about 0.030508 instead of
    // 1000 / 32768 = 0.030518.
    EXPECT_EQ(rms[1], float(std::sqrt(1600.0 * 1000.0 * 1000.0 / (32768.0 * 32768.0) / 1601.0)));
}

TEST(AudioLevels, SamplesCountByTheirUpperSixteenBits)
{
    // All -32768: peak 1.0, on the stepped and on the general path.
    for (const uint32_t channels : {2u, 3u}) {
        // -32768 has no positive twin in 16 bits, so its magnitude must be taken in a wider type
        // to reach 1.0.
        const std::vector<uint8_t> data = interleaved(std::vector<int16_t>(64 * channels, -32768), 3);
        float peaks[3] = {};
        float rms[3] = {};
        computeAudioLevels(data.data(), 64, 3, channels, peaks, rms);
        EXPECT_EQ(peaks[0], 1.0f);
        EXPECT_EQ(rms[channels - 1], 1.0f);
    }
    // A 24-bit sample 0x12, 0x34, 0x56 counts as 0x5634; a 32-bit one by its upper half.
    const uint8_t sample24[] = {0x12, 0x34, 0x56};
    const uint8_t sample32[] = {0x12, 0x34, 0x34, 0x56};
    float peak = 0;
    float rms = 0;
    computeAudioLevels(sample24, 1, 3, 1, &peak, &rms);
    EXPECT_EQ(peak, float(0x5634) / 32768.0f);
    computeAudioLevels(sample32, 1, 4, 1, &peak, &rms);
    EXPECT_EQ(peak, float(0x5634) / 32768.0f);
    // The meter scale is dBFS plus 60: level 1.0 is 0 dBFS and reads 60, level 0.001 is -60 dBFS
    // and reads 0.
    EXPECT_EQ(levelToMeterDb(1.0f), 60.0f);
    EXPECT_NEAR(levelToMeterDb(0.001f), 0.0f, 1e-4);
}

class AudioLevelsMeterTest : public ::testing::Test {
protected:
    void SetUp() override { burnInFont(); }

    // Draws the meter into a 10-bit RGB picture over `values` as 16-bit audio.
    void drawMeter(AudioLevelsMeter& meter, const std::vector<int16_t>& values, uint32_t channels,
                   const TessarayAudioRoutingData& sources = {}, uint32_t background = 0x80000000)
    {
        std::vector<uint8_t> samples = interleaved(values, 2);
        TessarayAudioFrameBuffer audio(samples.data(), channels, uint32_t(values.size() / channels), 2, nullptr, 0,
                                       false, nullptr);
        std::vector<uint8_t> picture(400 * 4 * 300, 0);
        TessarayVideoFrameBuffer video(picture.data(), 300, 400 * 4, nullptr, false, nullptr);
        meter.draw(video, &audio, 0xFFFFFFFF, background, sources);
    }
    // The colour (red, green, blue) of segment k of channel i in the meter's bitmap.
    static uint32_t segment(const AudioLevelsMeter& meter, int32_t channel, int32_t k)
    {
        // Segments count from the bottom at a pitch of 3 rows: k = 40 is read at row 1, k = 1 at
        // row 118.
        const int32_t row = (40 - k) * 3 + 1; // HD: segments 2 rows high
        // Channels count from 1 here, so channel 1 is read at column 28 and channel 2 at column
        // 48.
        const int32_t column = channel * 20 + 3 + 5;
        return meter.bitmap()[size_t(row) * meter.width() + column] & 0xFFFFFF;
    }
};

TEST_F(AudioLevelsMeterTest, SizesFollowTheResolution)
{
    const struct {
        int32_t resolution;
        int32_t width, height;
    } cases[] = {{5, 176, 135}, {0, 176, 95}, {8, 176, 95}, {7, 352, 229}};
    for (const auto& c : cases) {
        AudioLevelsMeter meter(c.resolution, TsyPixelFormat::YUV8, 'M', 0, 0);
        meter.setChannelCount(8);
        EXPECT_EQ(meter.width(), c.width) << c.resolution;
        EXPECT_EQ(meter.height(), c.height) << c.resolution;
    }
}

TEST_F(AudioLevelsMeterTest, FullScaleSineLightsThirtyNineSegmentsInThreeZones)
{
    AudioLevelsMeter meter(5, TsyPixelFormat::RGB10, 'M', 40, 40);
    meter.setChannelCount(2);
    drawMeter(meter, fullScaleSine(1920, 2), 2);
    for (int32_t k = 1; k <= 40; ++k) {
        // Later conditions override earlier ones: 1 to 31 are green, 32 to 35 yellow, 36 to 39
        // red, and 40 stays off.
        uint32_t expected = 0x33FF33; // green
        if (k >= 32)
            expected = 0xFFFF33; // yellow
        if (k >= 36)
            expected = 0xFF3333; // red
        if (k == 40)
            expected = 0x333333; // off
        EXPECT_EQ(segment(meter, 1, k), expected) << k;
        EXPECT_EQ(segment(meter, 2, k), expected) << k;
    }
}

TEST_F(AudioLevelsMeterTest, PeakHoldFallsBackOnlyAfterOneAndAHalfSeconds)
{
    double now = 10.0;
    AudioLevelsMeter meter(5, TsyPixelFormat::RGB10, 'M', 0, 0);
    // The clock reads `now` by reference, so assigning to it moves the meter's time.
    meter.setClock([&] { return now; });
    meter.setChannelCount(2);
    drawMeter(meter, fullScaleSine(1920, 2), 2); // hold 0 dBFS
    // A quiet frame: RMS and peak near -40 dBFS, the hold mark still at segment 39.
    std::vector<int16_t> quiet = fullScaleSine(1920, 2);
    for (int16_t& value : quiet)
        value = int16_t(value / 100);
    now = 11.0;
    drawMeter(meter, quiet, 2);
    EXPECT_EQ(segment(meter, 1, 39), 0xFF3333u);
    // Segment 38 is off while 39 is lit, so 39 is the hold mark and not the top of a bar.
    EXPECT_EQ(segment(meter, 1, 38), 0x333333u);
    now = 11.6;
    drawMeter(meter, quiet, 2);
    // The mark was set at 10.0 and is now 1.6 s old. Had the quiet frame at 11.0 restarted the
    // hold, it would still be lit.
    EXPECT_EQ(segment(meter, 1, 39), 0x333333u);
}

TEST_F(AudioLevelsMeterTest, SilentChannelsShowAnEmptyBar)
{
    AudioLevelsMeter meter(5, TsyPixelFormat::RGB10, 'P', 0, 0);
    meter.setChannelCount(2);
    // Both channels carry the full-scale sine, so the empty first bar comes from its source entry
    // and not from its samples.
    drawMeter(meter, fullScaleSine(1920, 2), 2, {{0, 0}, {1, 0}});
    for (int32_t k = 1; k <= 40; ++k)
        EXPECT_EQ(segment(meter, 1, k), 0x333333u) << k;
    EXPECT_EQ(segment(meter, 2, 20), 0x33FF33u);
}

TEST_F(AudioLevelsMeterTest, ChangingTheBackgroundRendersTheColumnsAgain)
{
    AudioLevelsMeter meter(5, TsyPixelFormat::RGB10, 'M', 0, 0);
    meter.setChannelCount(1);
    const auto columnBackground = [&] { return meter.bitmap()[size_t(meter.width()) * 0 + 20]; };
    drawMeter(meter, fullScaleSine(480, 1), 1, {}, 0xFF102030);
    EXPECT_EQ(columnBackground(), 0x00102030u);
    // The samples are the same as before, so columns kept from the first draw would still show
    // 0x102030.
    drawMeter(meter, fullScaleSine(480, 1), 1, {}, 0xFF405060);
    EXPECT_EQ(columnBackground(), 0x00405060u);
}

TEST_F(AudioLevelsMeterTest, NothingIsDrawnWithoutChannelsOrAudio)
{
    AudioLevelsMeter meter(5, TsyPixelFormat::YUV8, 'M', 0, 0);
    std::vector<uint8_t> picture(400 * 2 * 300, 0x80);
    TessarayVideoFrameBuffer video(picture.data(), 300, 400 * 2, nullptr, false, nullptr);
    // The first draw has neither channels nor audio, the second has channels but still no audio;
    // both must leave every byte at 0x80.
    meter.draw(video, nullptr, 0xFFFFFFFF, 0xFF000000, {});
    meter.setChannelCount(2);
    meter.draw(video, nullptr, 0xFFFFFFFF, 0xFF000000, {});
    EXPECT_EQ(picture, std::vector<uint8_t>(picture.size(), 0x80));
}
