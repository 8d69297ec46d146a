// The overlay node: the character output burnt into copies of the pictures, block texts made
// from the frame's overlay texts, sizes reported through the callback, the meters drawn by
// mode, and the layout replaced while the graph runs.

#include "BurnInFont.h"
#include "FilterTestSupport.h"
#include "PictureFrames.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "filter/OverlayFilter.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int32_t kOverlayWidth = 384;
constexpr int32_t kOverlayLines = 216;

struct Report {
    std::string operation;
    int32_t width;
    int32_t height;
    bool operator==(const Report&) const = default;
};

class RecordingCallback : public OverlayFilterCallback {
public:
    void charTimecodeSizeUpdated(int32_t w, int32_t h) override { add("timecode", w, h); }
    void charRemTimecodeSizeUpdated(int32_t w, int32_t h) override { add("remTimecode", w, h); }
    void fileNameSizeUpdated(int32_t w, int32_t h) override { add("fileName", w, h); }
    void gpsSizeUpdated(int32_t w, int32_t h) override { add("gps", w, h); }
    void userTextSizeUpdated(int32_t w, int32_t h) override { add("userText", w, h); }
    void masterAudioLevelsWidthUpdated(int32_t w) override { add("masterWidth", w, 0); }
    void masterAudioLevelsHeightUpdated(int32_t h) override { add("masterHeight", 0, h); }
    void proxyAudioLevelsWidthUpdated(int32_t w) override { add("proxyWidth", w, 0); }
    void proxyAudioLevelsHeightUpdated(int32_t h) override { add("proxyHeight", 0, h); }
    void playbackAudioLevelsWidthUpdated(int32_t w) override { add("playbackWidth", w, 0); }
    void playbackAudioLevelsHeightUpdated(int32_t h) override { add("playbackHeight", 0, h); }

    std::vector<Report> take()
    {
        std::lock_guard hold(m_lock);
        return std::exchange(m_reports, {});
    }
    int count(const std::string& operation)
    {
        std::lock_guard hold(m_lock);
        return int(std::count_if(m_reports.begin(), m_reports.end(),
                                 [&](const Report& r) { return r.operation == operation; }));
    }

private:
    void add(const char* operation, int32_t w, int32_t h)
    {
        std::lock_guard hold(m_lock);
        m_reports.push_back({operation, w, h});
    }
    std::mutex m_lock;
    std::vector<Report> m_reports;
};

std::shared_ptr<TessarayAudioFrameBuffer> stereoTone()
{
    static std::vector<int16_t> samples(1920 * 2, 16000);
    return std::make_shared<TessarayAudioFrameBuffer>(samples.data(), 2, 1920, 2, nullptr, 0, false, nullptr);
}

class OverlayNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        burnInFont();
        sink->keepFrames = true;
        settings.geometry = {TsyResolution::HD1080p, kOverlayWidth, kOverlayLines, false};
        settings.pixelFormat = TsyPixelFormat::YUV8;
        settings.callback = &callback;
        settings.allocator = std::make_shared<HeapAllocator>();
        CharacterOutputSettings& layout = settings.layout;
        // Every text block small in the top left corner and switched off, but for the timecode
        // with its status.
        for (BaseBlockSettings* block : std::initializer_list<BaseBlockSettings*>{
                 layout.timecode(), layout.remTimecode(), layout.fileName(), layout.gps(), layout.userText()}) {
            block->setX(0);
            block->setY(0);
            block->setFontSize(20);
        }
        layout.timecode()->setX(0.05);
        layout.timecode()->setY(0.1);
        layout.timecode()->setWidth(100);
        layout.timecode()->setHeight(40);
        layout.timecode()->setEncNameEnabled(false);
        layout.remTimecode()->setRemTimecodeEnabled(false);
        layout.fileName()->setFileNameEnabled(false);
        layout.userText()->setTextEnabled(false);
        layout.userText()->setY(0.5);
        layout.userText()->setWidth(300);
        layout.userText()->setHeight(40);
        layout.userText()->setText(QStringLiteral("Camera A"));
        for (AudioLevelsBlockSettings* meter :
             {layout.audioLevelsMaster(), layout.audioLevelsProxy(), layout.audioLevelsPlayback()}) {
            meter->setEnabled(true);
            meter->setChannelCount(2);
            meter->setX(0.6);
            meter->setY(0);
            meter->setFontSize(14);
        }
    }
    void TearDown() override
    {
        if (overlay->state() == FilterState::Running)
            overlay->stop();
    }
    void start()
    {
        ASSERT_TRUE(overlay->open(&settings));
        ASSERT_TRUE(sink->open(nullptr));
        ASSERT_TRUE(overlay->attach(sink, 0));
        ASSERT_TRUE(overlay->run());
    }
    // Pushes one grey frame with these overlay texts and returns what came out.
    std::shared_ptr<TessarayFrame> burn(const std::map<int32_t, std::string>& texts, bool withAudio = true)
    {
        auto frame = solidYuv8Frame(pushed, kOverlayWidth, kOverlayLines, 100, 128, 128);
        frame->textLines() = texts;
        if (withAudio)
            frame->setAudioBuffer(stereoTone());
        input = frame;
        const size_t before = sink->count();
        EXPECT_TRUE(overlay->push(frame));
        EXPECT_TRUE(waitUntil([&] { return sink->count() > before; }));
        return sink->frame(pushed++);
    }
    // The last output's picture equals its input's.
    bool burnsNothing(const std::shared_ptr<TessarayFrame>& out) const { return samePicture(*out, *input); }
    static bool samePicture(const TessarayFrame& a, const TessarayFrame& b)
    {
        return std::memcmp(a.videoBuffer()->data(), b.videoBuffer()->data(), a.videoBuffer()->size()) == 0;
    }

    OverlayFilterSettings settings;
    RecordingCallback callback;
    std::shared_ptr<OverlayFilter> overlay = std::make_shared<OverlayFilter>("OutOverlayFilter");
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>("Sink");
    std::shared_ptr<TessarayFrame> input;
    uint64_t pushed = 0;
};

} // namespace

TEST_F(OverlayNode, TimecodeBlockShowsStatusAndTimecodeButNotTheEncoderName)
{
    settings.timecodeBlock = true;
    start();
    callback.take();
    const auto out = burn({{0, "DNxHD"}, {1, "REC"}, {2, "10:00:00:00"}});
    // "REC 10:00:00:00": 15 glyphs of 11 canvas pixels at size 20, reported in frame pixels.
    const std::vector<Report> reports = callback.take();
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{"timecode", 330, 40}), reports.end());
    EXPECT_NE(out, input);
    EXPECT_FALSE(samePicture(*out, *input));
    // The input picture is never changed.
    EXPECT_EQ(input->videoBuffer()->data()[1], 100);
}

TEST_F(OverlayNode, TextsOutgrowingTheirBlockAreReportedEveryFrame)
{
    settings.timecodeBlock = true;
    start();
    burn({{1, "REC"}, {2, "10:00:00:00"}});
    burn({{1, "REC"}, {2, "10:00:00:01"}});
    burn({{1, "REC"}, {2, "10:00:00:02"}});
    EXPECT_EQ(callback.count("timecode"), 3); // 330 x 40 is wider than the 100 x 40 block
}

TEST_F(OverlayNode, EmptyTextsDrawNothingWhileUserTextAndMetersStillShow)
{
    settings.remTimecodeBlock = settings.fileNameBlock = settings.gpsBlock = true;
    settings.layout.remTimecode()->setRemTimecodeEnabled(true);
    settings.layout.fileName()->setFileNameEnabled(true);
    settings.layout.gps()->setGpsEnabled(true);
    for (AudioLevelsBlockSettings* meter : {settings.layout.audioLevelsMaster(), settings.layout.audioLevelsProxy(),
                                            settings.layout.audioLevelsPlayback()})
        meter->setEnabled(false);
    start();
    EXPECT_TRUE(burnsNothing(burn({})));
    // Reported once, at the first frame, with the size of no text.
    EXPECT_EQ(callback.count("fileName"), 1);
    settings.layout.userText()->setTextEnabled(true);
    settings.userTextBlock = true;
    ASSERT_TRUE(overlay->command(UpdateOverlayOutputSettings(settings.layout)));
    EXPECT_TRUE(burnsNothing(burn({}))); // no user-text element: its flag was clear at opening
}

TEST_F(OverlayNode, UserTextIsDrawnAndTheLayoutCanChangeWhileRunning)
{
    settings.userTextBlock = true;
    start();
    EXPECT_TRUE(burnsNothing(burn({}, false))); // text switched off in the layout
    settings.layout.userText()->setTextEnabled(true);
    ASSERT_TRUE(overlay->command(UpdateOverlayOutputSettings(settings.layout)));
    EXPECT_FALSE(burnsNothing(burn({}, false)));
    EXPECT_GE(callback.count("userText"), 1);
}

TEST_F(OverlayNode, MetersAreDrawnByMode)
{
    start();
    callback.take();
    burn({});
    EXPECT_EQ(callback.count("masterWidth"), 1);
    EXPECT_EQ(callback.count("proxyWidth"), 1);
    EXPECT_EQ(callback.count("playbackWidth"), 0);
    settings.layout.setPlaybackMode(true);
    ASSERT_TRUE(overlay->command(UpdateOverlayOutputSettings(settings.layout)));
    callback.take();
    const auto out = burn({});
    EXPECT_EQ(callback.count("masterWidth"), 0);
    EXPECT_EQ(callback.count("playbackWidth"), 1);
    // Two channels of an HD meter: 2 x 20 + 16 canvas pixels wide.
    EXPECT_EQ(callback.take().back(), (Report{"playbackWidth", 112, 0}));
    EXPECT_FALSE(samePicture(*out, *input));
}

TEST_F(OverlayNode, FramesWithoutAPictureAreHandedOnUnchanged)
{
    start();
    auto frame = std::make_shared<TessarayFrame>(0);
    frame->setAudioBuffer(stereoTone());
    callback.take();
    ASSERT_TRUE(overlay->push(frame));
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 1; }));
    EXPECT_EQ(sink->frame(0), frame);
    EXPECT_TRUE(callback.take().empty());
}

TEST_F(OverlayNode, WrongRecordsAreRefusedWithTheirLines)
{
    {
        LogCapture log;
        EXPECT_FALSE(overlay->open(nullptr));
        EXPECT_NE(log.text().find("OutOverlayFilter: invalid settings, cannot open!"), std::string::npos);
    }
    auto other = std::make_shared<OverlayFilter>("Other");
    ASSERT_TRUE(other->open(&settings));
    {
        LogCapture log;
        EXPECT_FALSE(other->command(UpdateOverlayOutputSettings(settings.layout)));
        EXPECT_NE(log.text().find("Other: received cmd 2 when not running"), std::string::npos);
    }
    ASSERT_TRUE(other->run());
    LogCapture log;
    EXPECT_FALSE(other->command(TessarayFilterCmd(FilterCmdCode::Update)));
    EXPECT_NE(log.text().find("Other: invalid output settings, will not update"), std::string::npos);
    other->stop();
}
