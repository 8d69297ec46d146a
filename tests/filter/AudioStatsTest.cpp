// The audio statistics node and the headphone monitor sink: levels measured on a copy of each
// frame's audio and cleared at start and stop, and the chosen pair of channels played while the
// sink is enabled, with muted frames left out.

#include "FilterTestSupport.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "filter/AudioMonitorSink.h"
#include "filter/AudioStatsFilter.h"
#include "filter/TessarayAudioEngine.h"
#include "filter/TessarayAudioInputMonitor.h"
#include "filter/TessarayAudioStats.h"
#include "filter/ThreadedScaleFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t kChannels = 6;
constexpr uint32_t kSamples = 4;

// Channel c of every sample frame holds 1000 x (c + 1).
std::shared_ptr<TessarayFrame> audioFrame(uint64_t id, uint32_t channels = kChannels)
{
    auto samples = std::make_shared<std::vector<int16_t>>(size_t(channels) * kSamples);
    for (size_t i = 0; i < samples->size(); ++i)
        (*samples)[i] = int16_t(1000 * (i % channels + 1));
    auto audio = std::shared_ptr<TessarayAudioFrameBuffer>(
        new TessarayAudioFrameBuffer(samples->data(), channels, kSamples, 2, nullptr, 0, false, nullptr),
        [samples](TessarayAudioFrameBuffer* held) { delete held; });
    return std::make_shared<TessarayFrame>(id, nullptr, audio);
}

class RecordingEngine : public TessarayAudioEngine {
public:
    void playStereo(const int16_t* samples, uint32_t frames) override
    {
        std::lock_guard hold(m_lock);
        m_played.insert(m_played.end(), samples, samples + frames * 2);
    }
    std::vector<int16_t> played()
    {
        std::lock_guard hold(m_lock);
        return m_played;
    }

private:
    std::mutex m_lock;
    std::vector<int16_t> m_played;
};

} // namespace

// A running statistics node with a sink that keeps what it hands on.
class AudioStatsFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sink->keepFrames = true;
        ASSERT_TRUE(filter->open(nullptr));
        ASSERT_TRUE(sink->open(nullptr));
        ASSERT_TRUE(filter->attach(sink, 0));
        ASSERT_TRUE(filter->run());
    }
    TessarayAudioStats stats;
    std::shared_ptr<AudioStatsFilter> filter = std::make_shared<AudioStatsFilter>(&stats, 5, "AudioStats[0]");
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>("Sink");
};

TEST_F(AudioStatsFilterTest, MeasuresACopyAndLeavesTheIncomingFrameAlone)
{

    const auto withoutChannels = audioFrame(1, 0);
    filter->push(withoutChannels);
    EXPECT_EQ(sink->frame(0), withoutChannels);
    EXPECT_EQ(stats.levels().updates, 0u);

    const auto frame = audioFrame(2);
    const auto original = frame->audioBuffer();
    filter->push(frame);
    const auto out = sink->frame(1);
    EXPECT_NE(out, frame);
    EXPECT_EQ(frame->audioBuffer(), original);
    EXPECT_NE(out->audioBuffer(), original);
    ASSERT_EQ(out->audioBuffer()->size(), original->size());
    EXPECT_EQ(std::memcmp(out->audioBuffer()->data(), original->data(), original->size()), 0);
    const TessarayAudioStats::Levels levels = stats.levels();
    EXPECT_EQ(levels.updates, 1u);
    EXPECT_EQ(levels.peak[2], 3000.0f / 32768.0f);

    // A refused run clears nothing; stop and run clear everything.
    EXPECT_FALSE(filter->run());
    EXPECT_EQ(stats.levels().updates, 1u);
    EXPECT_TRUE(filter->stop());
    EXPECT_EQ(stats.levels().updates, 0u);
    EXPECT_EQ(stats.levels().peak[2], 0.0f);
}

class MonitorSink : public ::testing::Test {
protected:
    void start(uint32_t pair = 0x10000)
    {
        ASSERT_TRUE(sink->open(std::make_unique<AudioMonitorSinkSettings>(pair).get()));
        ASSERT_TRUE(sink->run());
    }
    void TearDown() override
    {
        if (sink->state() == FilterState::Running)
            sink->stop();
    }
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>();
    std::shared_ptr<AudioMonitorSink> sink = std::make_shared<AudioMonitorSink>(0, "AudioMonHeadphones[0]", engine);
};

TEST_F(MonitorSink, PlaysTheChosenPairOfChannels)
{
    const struct {
        uint32_t pair;
        int16_t left, right;
    } cases[] = {{0x10000, 1000, 2000}, {2 | 3u << 16, 3000, 4000}, {4 | 0xFFFFu << 16, 5000, 0}, {0xFFFF | 9u << 16, 0, 0}};
    start();
    size_t played = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(sink->command(UpdateAudioMonPair(c.pair)));
        EXPECT_TRUE(sink->push(audioFrame(1)));
        ASSERT_TRUE(waitUntil([&] { return engine->played().size() >= played + kSamples * 2; }));
        const std::vector<int16_t> samples = engine->played();
        EXPECT_EQ(samples[played], c.left) << std::hex << c.pair;
        EXPECT_EQ(samples[played + 1], c.right) << std::hex << c.pair;
        played += kSamples * 2;
    }
}

TEST_F(MonitorSink, MutedFramesAndADisabledSinkPlayNothing)
{
    start();
    auto muted = audioFrame(1);
    muted->setAudioMuted(true);
    EXPECT_TRUE(sink->push(muted));
    ASSERT_TRUE(sink->command(TessarayFilterCmd(FilterCmdCode::Disable)));
    EXPECT_FALSE(sink->monitor().monitorEnabled);
    EXPECT_TRUE(sink->push(audioFrame(2)));
    ASSERT_TRUE(sink->command(TessarayFilterCmd(FilterCmdCode::Enable)));
    EXPECT_TRUE(sink->monitor().monitorEnabled);
    EXPECT_TRUE(sink->push(audioFrame(3)));
    ASSERT_TRUE(waitUntil([&] { return !engine->played().empty(); }));
    sink->stop();
    EXPECT_EQ(engine->played().size(), kSamples * 2); // only the third frame
}

TEST_F(MonitorSink, WrongRecordsAreRefusedWithTheirLines)
{
    {
        LogCapture log;
        ScaleFilterSettings scale;
        EXPECT_FALSE(sink->open(&scale));
        EXPECT_NE(log.text().find("AudioMonHeadphones[0]: invalid audio monitor settings passed!"), std::string::npos);
    }
    EXPECT_EQ(sink->state(), FilterState::Open);
    EXPECT_EQ(sink->monitor().monitorPair(), 0x10000u);
    LogCapture log;
    EXPECT_FALSE(sink->command(TessarayFilterCmd(FilterCmdCode::Update)));
    EXPECT_NE(log.text().find("AudioMonHeadphones[0]: Invalid cmd"), std::string::npos);
}

// The gains apply to the samples after they were measured: a factor of 10^(4 x (gain + master
// gain)) converted toward zero and clamped to the sample width, silence for a muted channel and
// for a gain below -0.69.
TEST(AudioStatsGains, ScaleClampAndSilenceEachChannelInPlace)
{
    struct Row {
        uint32_t bytes;
        int32_t in;
        float gain;
        float master;
        bool muted;
        int32_t out;
    };
    const Row rows[] = {
        {2, 1000, 0.075f, 0.0f, false, 1995},           // 10^0.3 = 1.995..
        {2, -1000, 0.0f, 0.075f, false, -1995},         // the master gain alone, toward zero
        {2, 1000, 0.1f, -0.1f, false, 1000},            // gains add up
        {2, 5000, 0.5f, 0.0f, false, 32767},            // x 100, clamped
        {2, -5000, 0.5f, 0.0f, false, -32768},
        {2, 1000, 0.0f, 0.0f, true, 0},                 // muted
        {2, 1000, -0.7f, 0.0f, false, 0},               // below -0.69: silence
        {2, 1000, 0.0f, -0.7f, false, 0},
        {3, 0x100000, 0.5f, 0.0f, false, 0x7FFFFF},     // 24-bit clamp
        {3, -0x1000, 0.075f, 0.0f, false, -0x1FEC},     // 24-bit, sign kept
        {4, 0x50000000, 0.075f, 0.0f, false, 0x7FFFFFFF}, // 32-bit clamp
    };
    for (const Row& row : rows) {
        TessarayAudioStats stats;
        stats.setGain(0, row.gain);
        stats.setMasterGain(row.master);
        stats.setMuted(0, row.muted);
        // Channel 0 carries the case; channel 1 has unity gain and stays as it was.
        std::vector<uint8_t> samples(2 * row.bytes);
        for (uint32_t channel = 0; channel < 2; ++channel)
            for (uint32_t n = 0; n < row.bytes; ++n)
                samples[channel * row.bytes + n] = uint8_t(uint32_t(channel ? 0x55 : row.in) >> (8 * n));
        stats.update(samples.data(), 1, 2, row.bytes);
        int32_t out = 0;
        for (uint32_t n = 0; n < row.bytes; ++n)
            out |= int32_t(uint32_t(samples[n]) << (8 * n));
        const uint32_t shift = 32 - 8 * row.bytes;
        out = int32_t(uint32_t(out) << shift) >> shift;
        EXPECT_EQ(out, row.out) << row.bytes << " bytes, " << row.in << " with " << row.gain << " + " << row.master;
        if (row.master == 0.0f) {
            EXPECT_EQ(samples[row.bytes], 0x55) << "the unity channel";
        }
        EXPECT_EQ(stats.levels().updates, 1u);
    }
}

// The headphones hear the gained copy; the frame that goes on to the outputs keeps its audio.
TEST_F(AudioStatsFilterTest, TheCopyCarriesTheHeadphoneGainAndTheIncomingFrameDoesNot)
{
    stats.setMasterGain(-0.7f);
    const auto frame = audioFrame(1);
    filter->push(frame);
    const auto* heard = reinterpret_cast<const int16_t*>(sink->frame(0)->audioBuffer()->data());
    const auto* aired = reinterpret_cast<const int16_t*>(frame->audioBuffer()->data());
    EXPECT_EQ(heard[2], 0);
    EXPECT_EQ(aired[2], 3000);
    // The meters show the level before the gain.
    EXPECT_EQ(stats.levels().peak[2], 3000.0f / 32768.0f);
}
