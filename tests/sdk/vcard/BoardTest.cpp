#include "sdk/vcard/Rig.h"
#include "sdk/vcard/TestSignalSource.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vcard;

namespace {

// What a capture brought, without the picture.
struct Seen {
    Capture::Status status;
    std::optional<VideoFormat> signalFormat;
    VideoFormat format;
    bool signalPresent;
    uint64_t sourceFrame;
    std::optional<CardTimecode> timecode;
    uint32_t audioChannels;
    uint32_t samples;
};

// Captures input 0 of the board on every tick, on the ticking thread.
struct Recorder : TickListener {
    Recorder(InputPort& p, CaptureRequest r) : port(p), request(std::move(r)) {}
    void onTick(uint64_t tick) override
    {
        request.tick = tick;
        request.signalTick = tick;
        const auto c = port.capture(request);
        if (!c.frame) {
            captures.push_back({c.status, c.signalFormat, {}, false, 0, {}, 0, 0});
            return;
        }
        const auto& f = *c.frame;
        captures.push_back({c.status, c.signalFormat, f.format, f.signalPresent, f.sourceFrame, f.timecode,
                            f.audioChannels, f.audioSampleFrames()});
    }
    InputPort& port;
    CaptureRequest request;
    std::vector<Seen> captures;
};

std::shared_ptr<Board> manualBoard(std::vector<ScriptEvent> script = {}, std::string startTimecode = "01:00:00:00")
{
    RigDescription spec;
    BoardDescription board;
    board.manualClock = true;
    board.inputs.resize(1);
    board.inputs[0].script = std::move(script);
    board.inputs[0].startTimecode = std::move(startTimecode);
    board.outputs.resize(1);
    spec.boards.push_back(board);
    std::string error;
    auto rig = Rig::create(spec, error);
    return rig ? rig->boards().at(0) : nullptr;
}

CaptureRequest requestFor(const char* format, uint32_t channels = 2)
{
    CaptureRequest r;
    r.format = *parseVideoFormat(format);
    r.audioChannels = channels;
    return r;
}

} // namespace

// Five ticks hold a whole 48 kHz cadence at every rate; each run starts just before a minute,
// so the timecode crosses it (dropping numbers at 29.97 and 59.94).
TEST(Board, ManualClockDeliversOneFramePerTickWithTimecodeAndAudio)
{
    struct Case {
        const char* format;
        const char* start;
        const char* last; // the fifth tick's timecode
    };
    const Case cases[] = {
        {"1080p29.97", "01:00:59:28", "01:01:00;04"},
        {"1080p50", "01:00:59:48", "01:01:00:02"},
        {"720p59.94", "01:00:59:58", "01:01:00;06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto board = manualBoard({}, c.start);
        auto recorder = std::make_shared<Recorder>(board->input(0), requestFor(c.format, 8));
        const auto rate = recorder->request.format.rate;
        ASSERT_TRUE(board->acquireClock(rate, recorder));
        const uint64_t ticks = 5;
        EXPECT_EQ(board->advance(ticks), ticks);
        board->releaseClock(recorder.get());
        ASSERT_EQ(recorder->captures.size(), ticks);
        const int base = timecodeBase(rate);
        const uint64_t start = runningTimecode(c.start, rate, 0).frameCount(base);
        int64_t samples = 0;
        for (uint64_t k = 0; k < ticks; ++k) {
            const auto& c = recorder->captures[k];
            ASSERT_EQ(c.status, Capture::Status::Frame);
            ASSERT_EQ(c.sourceFrame, k);
            ASSERT_TRUE(c.timecode);
            ASSERT_EQ(c.timecode->dropFrame, isDropFrameRate(rate));
            ASSERT_EQ(c.timecode->frameCount(base), start + k) << c.timecode->text();
            ASSERT_EQ(c.audioChannels, 8u);
            samples += c.samples;
        }
        EXPECT_EQ(recorder->captures.back().timecode->text(), c.last);
        EXPECT_EQ(samples, audioSamplesBefore(rate, ticks));
        EXPECT_EQ(board->hardwareTime(rate.num), (ticks - 1) * rate.den);
    }
}

TEST(Board, TimecodeCrossesTheDroppedNumbers)
{
    auto board = manualBoard({}, "01:00:59:27");
    ASSERT_TRUE(board);
    auto recorder = std::make_shared<Recorder>(board->input(0), requestFor("486i59.94"));
    ASSERT_TRUE(board->acquireClock(recorder->request.format.rate, recorder));
    board->advance(4);
    board->releaseClock(recorder.get());
    EXPECT_EQ(recorder->captures[2].timecode->text(), "01:00:59;29");
    EXPECT_EQ(recorder->captures[3].timecode->text(), "01:01:00;02");
}

TEST(Board, ScriptedEventsShapeTheSignal)
{
    ScriptEvent loss{ScriptEvent::Kind::Loss, 5, 3, {}};
    ScriptEvent change{ScriptEvent::Kind::Format, 10, 0, *parseVideoFormat("1080i50")};
    ScriptEvent skip{ScriptEvent::Kind::Skip, 2, 2, {}};
    auto board = manualBoard({loss, change, skip});
    auto recorder = std::make_shared<Recorder>(board->input(0), requestFor("1080p25"));
    ASSERT_TRUE(board->acquireClock(recorder->request.format.rate, recorder));
    board->advance(12);
    board->releaseClock(recorder.get());
    using S = Capture::Status;
    const S expected[] = {S::Frame,    S::Frame,    S::Skipped,  S::Skipped, S::Frame,    S::NoSignal,
                          S::NoSignal, S::NoSignal, S::Frame,    S::Frame,   S::NoSignal, S::NoSignal};
    for (size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const auto& c = recorder->captures[k];
        EXPECT_EQ(c.status, expected[k]);
        if (c.status == S::NoSignal) {
            EXPECT_FALSE(c.signalPresent);
            EXPECT_EQ(c.format, recorder->request.format); // black in the configured format
            EXPECT_EQ(c.samples, 1920u);
        }
    }
    EXPECT_FALSE(recorder->captures[6].signalFormat);
    EXPECT_EQ(recorder->captures[10].signalFormat, parseVideoFormat("1080i50"));
}

TEST(Board, OneClockRateAtATime)
{
    auto board = manualBoard();
    auto first = std::make_shared<Recorder>(board->input(0), requestFor("1080p25"));
    auto second = std::make_shared<Recorder>(board->input(0), requestFor("1080p50"));
    ASSERT_TRUE(board->acquireClock({25, 1}, first));
    EXPECT_FALSE(board->acquireClock({50, 1}, second));
    board->releaseClock(first.get());
    EXPECT_TRUE(board->acquireClock({50, 1}, second));
    board->releaseClock(second.get());
    EXPECT_EQ(board->advance(3), 0u); // nobody holds the clock: it does not run
}

// Each bar of the top row, decoded with the matrix of its raster, is a 75% bar: every one of R',
// G' and B' is 0 or 0.75.
TEST(TestSignal, BarsAreCodedWithTheMatrixOfTheirRaster)
{
    const struct {
        const char* format;
        double kr, kb;
    } rasters[] = {{"486i59.94", 0.299, 0.114}, {"576i50", 0.299, 0.114}, {"1080p25", 0.2126, 0.0722},
                   {"2160p25", 0.2126, 0.0722}};
    const bool kRgb[7][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    for (const auto& raster : rasters) {
        TestSignalSource source;
        const VideoFormat format = *parseVideoFormat(raster.format);
        const auto frame = source.render({format, PixelLayout::Uyvy8, 2, 0, false});
        for (int bar = 0; bar < 7; ++bar) {
            // The middle of the bar, at an even pixel: Cb Y Cr Y.
            const size_t at = size_t((2 * bar + 1) * format.width / 14 / 2 * 4);
            const double y = (frame->video[at + 1] - 16) / 219.0, cb = (frame->video[at] - 128) / 224.0,
                         cr = (frame->video[at + 2] - 128) / 224.0;
            const double r = y + 2 * (1 - raster.kr) * cr, b = y + 2 * (1 - raster.kb) * cb;
            const double g = (y - raster.kr * r - raster.kb * b) / (1 - raster.kr - raster.kb);
            const double rgb[3] = {r, g, b};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(rgb[c], 0.75 * kRgb[bar][c], 0.015) << raster.format << " bar " << bar << " component " << c;
        }
    }
}

TEST(TestSignal, BarsCarryAVisibleCounterAndTone)
{
    TestSignalSource source;
    FrameRequest request{*parseVideoFormat("1080p25"), PixelLayout::Uyvy8, 2, 0, false};
    const auto f0 = source.render(request);
    request.tick = 1;
    const auto f1 = source.render(request);
    ASSERT_EQ(f0->video.size(), 3840u * 1080);
    // Top row: the first bar is 75% white (Y 721 -> 180 in 8 bits), the last is blue.
    EXPECT_EQ(f0->video[1], 180);
    EXPECT_EQ(f0->video[3840 - 1], 111 >> 2);
    // The bars are the same; the counter band differs and holds full white digits.
    const size_t band = 3840u * 810;
    EXPECT_TRUE(std::equal(f0->video.begin(), f0->video.begin() + band, f1->video.begin()));
    EXPECT_NE(f0->video, f1->video);
    EXPECT_NE(std::find(f1->video.begin() + band, f1->video.end(), 235), f1->video.end());
    // 1 kHz at 48 kHz: a quarter period after a zero crossing is the -20 dBFS peak.
    ASSERT_EQ(f0->audioSampleFrames(), 1920u);
    EXPECT_EQ(f0->audio[0], 0);
    EXPECT_NEAR(f0->audio[12 * 2] / 2147483647.0, 0.1, 1e-6);
    EXPECT_EQ(f0->audio[12 * 2], f0->audio[12 * 2 + 1]);
}
