// The 4K input over a virtual Bluefish-shaped board whose four inputs carry the four quadrants
// of one moving 4K test signal, driven tick by tick by the manual clock.

#include "../videoio/DeckLinkRig.h"
#include "InputTestSupport.h"

#include "../support/LogCapture.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/Bluefish4KInputSrc.h"
#include "sdk/bluefish/BlueCardState.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/TestSignalSource.h"
#include "utils/AudioCadence.h"

#include "V210Sample.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

namespace {

using inputtest::v210Sample;

using inputtest::RecordingSink;

constexpr int32_t kUhd = 16;
constexpr int32_t k4K = 7;
constexpr int32_t kRate25 = 2;
constexpr int32_t kRate2997 = 3;
constexpr int32_t kYuv8 = 1;
constexpr int32_t kYuv10 = 2;
constexpr int32_t kSdi8Channels = 2;
constexpr int32_t kRate50 = 5;
constexpr int32_t kAes4Channels = 5;
constexpr int32_t kAnalogAudio = 8;
constexpr int32_t kAudioOff = 0;

TessarayInputSrcSettings settingsOf(int32_t resolution, int32_t rate, int32_t pixelFormat, int32_t audioInput)
{
    return TessarayInputSrcSettings(resolution, rate, false, pixelFormat, 0, audioInput, 0x8001, 4, 0, {}, {}, 0, 0,
                                    0, 21, false);
}

// One 4-input card whose inputs carry the quadrants of a 4K bars signal of `quadrantFormat`
// quadrants; `odd` gives input `oddInput` that format instead (-1: none).
vcard::RigDescription quadrantBoard(const std::string& quadrantFormat, int oddInput = -1,
                                    const std::string& oddFormat = "", std::vector<vcard::ScriptEvent> script = {})
{
    vcard::BoardDescription board;
    board.maker = "bluefish";
    board.manualClock = true;
    board.identity.cardMode = 4;
    board.inputs.resize(4);
    for (int i = 0; i < 4; ++i) {
        board.inputs[size_t(i)].quadrant = i;
        board.inputs[size_t(i)].format = vcard::parseVideoFormat(i == oddInput ? oddFormat : quadrantFormat);
        board.inputs[size_t(i)].script = script;
    }
    return vcard::RigDescription{{board}};
}

// The channel records the device hands a 4K input on one 4-input card (card 1).
std::vector<BluefishChannelConfig> quadrantChannels(uint32_t card = 1)
{
    constexpr uint32_t kInput[] = {2, 3, 4, 5}, kOutput[] = {0, 1, 6, 7}, kConnector[] = {202, 203, 303, 304};
    constexpr uint32_t kSdiIn[] = {5, 6, 7, 8}, kMemIn[] = {15, 16, 22, 23};
    std::vector<BluefishChannelConfig> channels;
    for (size_t n = 0; n < 4; ++n) {
        BluefishChannelConfig channel{card,           kInput[n], kOutput[n], kConnector[n],
                                      {{kSdiIn[n], kMemIn[n], 0x3000}}, {},        0};
        if (n == 0)
            for (uint32_t i = 0; i < 8; ++i)
                channel.audioRoutes.push_back({0, i, i});
        channels.push_back(channel);
    }
    return channels;
}

// A 4K input over the active rig, with a sink, and the ticking the manual clock needs: every
// call that waits for the card's interrupt (open, start, each capture) gets one tick.
class Quadrant4K {
public:
    explicit Quadrant4K(const vcard::RigDescription& spec,
                        std::vector<BluefishChannelConfig> channels = quadrantChannels(),
                        std::shared_ptr<TessarayAllocator> videoAllocator = nullptr)
        : rig(spec)
        , video(videoAllocator ? videoAllocator : std::make_shared<TessarayMediaAllocator>(0x1950000, 4096, 4))
        , audio(std::make_shared<TessarayMediaAllocator>(256256, 4096, 8))
        , source(std::make_shared<Bluefish4KInputSrc>(0, 0, std::move(channels), video, audio))
    {
    }
    ~Quadrant4K() { stop(); }

    vcard::Board& board() { return rig.board(); }

    // Ticks once a thread has begun a wait for the card's interrupt since the last tick (a thread
    // that tick woke counts as waiting until it runs again, so the waiters alone do not tell).
    void tick()
    {
        // A tick the card loses wakes nobody: the thread goes on waiting in the same wait.
        const auto bound = ticksMayBeLost ? std::chrono::milliseconds(1000) : kMustSucceed;
        const bool waited = spinUntil([&] { return newWait(); }, bound);
        ASSERT_TRUE(waited || (ticksMayBeLost && bluefish::syncWaiters(board()) > 0));
        advance();
    }
    bool newWait() const
    {
        return bluefish::syncWaitsBegun(rig.board()) > m_waitsTicked && bluefish::syncWaiters(rig.board()) > 0;
    }
    void advance()
    {
        m_waitsTicked = bluefish::syncWaitsBegun(board());
        board().advance(1);
    }
    // `call` runs on a thread of its own while the board ticks for its waits.
    int32_t whileTicking(const std::function<int32_t()>& call)
    {
        std::atomic<bool> done{false};
        auto result = std::async(std::launch::async, [&] {
            const int32_t r = call();
            done = true;
            return r;
        });
        while (!done) {
            if (newWait())
                advance();
            pauseBetweenPolls();
        }
        return result.get();
    }
    int32_t open(const TessarayInputSrcSettings& settings)
    {
        return whileTicking([&] { return source->open(settings, &sink); });
    }
    // Opens, starts and captures until `frames` frames were delivered.
    void run(const TessarayInputSrcSettings& settings, size_t frames)
    {
        ASSERT_EQ(open(settings), 0);
        ASSERT_EQ(whileTicking([&] { return source->start(); }), 0);
        // Ticks the card loses bring no frame: a few more than the frames asked for.
        for (size_t i = 0; i <= 2 * frames + 4 && sink.frameCount() < frames; ++i)
            tick();
        ASSERT_TRUE(sink.waitForFrames(frames));
        stop();
    }
    void stop()
    {
        if (source->isStarted())
            whileTicking([&] { return source->stop(); });
    }

    videoiotest::ActiveRig rig;
    std::shared_ptr<TessarayAllocator> video;
    std::shared_ptr<TessarayAllocator> audio;
    std::shared_ptr<Bluefish4KInputSrc> source;
    RecordingSink sink;
    // The rig's script makes the card lose ticks.
    bool ticksMayBeLost = false;

private:
    uint64_t m_waitsTicked = 0; // the waits begun when the board last ticked
};

// The 4K test signal the quadrants are cut from, rendered for `tick`.
vcard::CardFramePtr sourcePicture(vcard::TestSignalSource& signal, const std::string& format, vcard::PixelLayout layout,
                                  uint64_t tick, uint32_t audioChannels = 0)
{
    vcard::FrameRequest request;
    request.format = *vcard::parseVideoFormat(format);
    request.layout = layout;
    request.audioChannels = audioChannels;
    request.tick = request.signalTick = tick;
    return signal.render(request);
}


// Whether the delivered picture shows the source frame: every byte of the picture (8-bit), or
// every sample of its pixels (v210, whose last group pads the line).
bool samePicture(const TessarayVideoFrameBuffer& frame, const vcard::CardFrame& picture)
{
    if (frame.lines() != uint32_t(picture.format.height))
        return false;
    for (uint32_t line = 0; line < frame.lines(); ++line) {
        const uint8_t* got = frame.data() + size_t(line) * frame.pitch();
        const uint8_t* want = picture.video.data() + size_t(line) * picture.rowBytes;
        if (picture.layout == vcard::PixelLayout::Uyvy8) {
            if (std::memcmp(got, want, size_t(picture.format.width) * 2) != 0)
                return false;
            continue;
        }
        // Whole 6-pixel groups are compared as bytes, the samples of a last, partial one alone.
        const uint32_t groups = uint32_t(picture.format.width) / 6;
        if (std::memcmp(got, want, size_t(groups) * 16) != 0)
            return false;
        for (uint32_t s = groups * 12; s < uint32_t(picture.format.width) * 2; ++s)
            if (v210Sample(got, s) != v210Sample(want, s))
                return false;
    }
    return true;
}

} // namespace

// Each delivered frame is one source frame, whole, in the order the source sent them, with its
// own timecode.
TEST(Bluefish4KInputSrc, JoinedFrameIsTheSourcePicture)
{
    struct Case {
        const char* quadrant;
        const char* whole;
        int32_t resolution;
        int32_t pixelFormat;
        vcard::PixelLayout layout;
    };
    for (const Case& c : {Case{"1080p25", "2160p25", kUhd, kYuv8, vcard::PixelLayout::Uyvy8},
                          Case{"1080p25", "2160p25", kUhd, kYuv10, vcard::PixelLayout::V210},
                          Case{"2048x1080p25", "4096x2160p25", k4K, kYuv10, vcard::PixelLayout::V210}}) {
        SCOPED_TRACE(std::string(c.whole) + " pixel format " + std::to_string(c.pixelFormat));
        Quadrant4K input(quadrantBoard(c.quadrant));
        input.run(settingsOf(c.resolution, kRate25, c.pixelFormat, kAudioOff), 2);
        const auto frames = input.sink.frames();

        vcard::TestSignalSource signal;
        int64_t previous = -1;
        for (size_t f = 0; f < frames.size(); ++f) {
            const auto& video = dynamic_cast<const TessarayVideoFrameBuffer&>(*frames[f]->videoBuffer());
            ASSERT_EQ(video.usedLength(), video.size());
            // The first frame may be any of the first few; each later one must be the next.
            int64_t found = -1;
            const uint64_t last = previous < 0 ? 8 : uint64_t(previous + 1);
            for (uint64_t tick = uint64_t(previous + 1); tick <= last && found < 0; ++tick)
                if (samePicture(video, *sourcePicture(signal, c.whole, c.layout, tick)))
                    found = int64_t(tick);
            ASSERT_GE(found, 0) << "frame " << f << " is no source frame after " << previous;
            // The timecode is the one the card read with this picture (the source starts at 01:00:00:00).
            EXPECT_EQ(frames[f]->getTimecode(TimecodeSourceSdi).toFrames(), 3600 * 25 + found) << "frame " << f;
            if (previous >= 0) {
                EXPECT_EQ(found, previous + 1) << "frame " << f;
            }
            previous = found;
        }
        EXPECT_FALSE(input.source->isStarted());
    }
}

// The audio of each frame holds the frame's exact sample count, and what one frame decoded too
// much opens the next: from the second frame on the audio runs on without a gap or a repeat.
TEST(Bluefish4KInputSrc, AudioIsTheSourceSamplesCutToEachFrame)
{
    for (const int32_t rate : {kRate25, kRate2997}) {
        SCOPED_TRACE(rate);
        Quadrant4K input(quadrantBoard(rate == kRate25 ? "1080p25" : "1080p29.97"));
        input.run(settingsOf(kUhd, rate, kYuv8, kSdi8Channels), 6);
        const auto frames = input.sink.frames();

        std::vector<uint8_t> delivered;
        for (size_t f = 0; f < frames.size(); ++f) {
            const auto audio = frames[f]->audioBuffer();
            ASSERT_TRUE(audio) << "frame " << f;
            EXPECT_EQ(audio->channelCount(), 8u);
            // A frame is delivered one capture after its own, with that capture's number.
            EXPECT_EQ(audio->sampleCount(), getAudioSamplesForFrame(frames[f]->frameId() - 1, rate, false)) << f;
            EXPECT_EQ(audio->usedLength(), uint64_t(audio->sampleCount()) * 8 * 3);
            if (f > 0)
                delivered.insert(delivered.end(), audio->data(), audio->data() + audio->usedLength());
        }

        // The source's samples as the card embeds them: the top 24 bits, three bytes each.
        vcard::TestSignalSource signal;
        std::vector<uint8_t> sent;
        for (uint64_t tick = 0; tick < frames.size() + 8; ++tick) {
            const auto picture = sourcePicture(signal, "2160p" + std::string(rate == kRate25 ? "25" : "29.97"),
                                               vcard::PixelLayout::Uyvy8, tick, 8);
            for (const int32_t sample : picture->audio)
                for (int b = 1; b < 4; ++b)
                    sent.push_back(uint8_t(uint32_t(sample) >> (8 * b)));
        }
        bool found = false;
        for (size_t at = 0; at + delivered.size() <= sent.size() && !found; at += 24)
            found = std::memcmp(sent.data() + at, delivered.data(), delivered.size()) == 0;
        EXPECT_TRUE(found) << "the audio of frames 1 on is no run of the source's samples";
    }
}

// Ticks the card lost show as a jump of its field count: the sink hears of the drop, the log
// names the frames lost, and capture goes on.
TEST(Bluefish4KInputSrc, SkippedTicksAreReportedAsDrops)
{
    Quadrant4K input(quadrantBoard("1080p25", -1, "", {{vcard::ScriptEvent::Kind::Skip, 6, 2, {}}}));
    input.ticksMayBeLost = true;
    LogCapture log;
    input.run(settingsOf(kUhd, kRate25, kYuv8, kAudioOff), 8);
    const std::string text = log.text();
    EXPECT_GE(input.sink.dropped(), 1);
    EXPECT_NE(text.find("Bluefish4kInput[0:0]: Error: dropped 2 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("video alloc = "), std::string::npos);
}

// An allocator that has nothing to give.
class EmptyAllocator final : public TessarayAllocator {
public:
    void* alloc(size_t) override { return nullptr; }
    void free(void*) override {}
};

// Without memory for a frame the frame is reported dropped and capture goes on.
TEST(Bluefish4KInputSrc, AFrameWithoutMemoryIsDropped)
{
    Quadrant4K input(quadrantBoard("1080p25"), quadrantChannels(), std::make_shared<EmptyAllocator>());
    LogCapture log;
    ASSERT_EQ(input.open(settingsOf(kUhd, kRate25, kYuv8, kAudioOff)), 0);
    ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
    for (int i = 0; i < 5; ++i)
        input.tick();
    ASSERT_TRUE(spinUntil([&] { return input.sink.dropped() >= 2; }));
    input.stop();
    const std::string text = log.text();
    EXPECT_NE(text.find("Bluefish4kInput[0:0]: cannot allocate video frame buffer (size=16588800)"), std::string::npos);
    EXPECT_NE(text.find("video frame alloc FAILURE!"), std::string::npos);
    EXPECT_EQ(text.find("]: video frame alloc FAILURE!"), std::string::npos) << "the line has no prefix";
    EXPECT_EQ(input.sink.frameCount(), 0u);
}

// Four inputs that do not all carry the configured mode give no picture, and no format.
TEST(Bluefish4KInputSrc, AnInputInAnotherModeStopsCapture)
{
    Quadrant4K input(quadrantBoard("1080p25", 2, "1080p29.97"));
    ASSERT_EQ(input.open(settingsOf(kUhd, kRate25, kYuv8, kAudioOff)), 0);
    ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
    for (int i = 0; i < 4; ++i)
        input.tick();
    input.stop();
    EXPECT_EQ(input.sink.frameCount(), 0u);
    EXPECT_FALSE(input.source->isStreaming());
    DetectedFormat format;
    EXPECT_FALSE(input.source->getDetectedFormat(format));
    EXPECT_EQ(format.resolution, 5);
    EXPECT_EQ(format.frameRate, 2);
    EXPECT_EQ(format.pixelFormat, 1);
}

// Which signals count as the configured mode: an interlaced 1080 signal as the progressive
// mode of its frame rate, and the segmented form of the configured mode; nothing else, and
// never no signal at all.
TEST(Bluefish4KInputSrc, SignalMatchesTheConfiguredMode)
{
    struct Case {
        const char* signal; // "" for none
        int32_t rate;
        bool streams;
    };
    for (const Case& c : {Case{"1080p25", kRate25, true}, Case{"1080i50", kRate25, true},
                          Case{"1080psf25", kRate25, true}, Case{"1080p29.97", kRate25, false},
                          Case{"1080i50", kRate50, false}, Case{"", kRate50, false}}) {
        SCOPED_TRACE(std::string(c.signal) + " at rate " + std::to_string(c.rate));
        std::vector<vcard::ScriptEvent> loss;
        if (!*c.signal)
            loss.push_back({vcard::ScriptEvent::Kind::Loss, 0, 1000, {}});
        Quadrant4K input(quadrantBoard(*c.signal ? c.signal : "1080p50", -1, "", loss));
        ASSERT_EQ(input.open(settingsOf(kUhd, c.rate, kYuv8, kAudioOff)), 0);
        ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
        for (int i = 0; i < 6 && input.sink.frameCount() == 0; ++i)
            input.tick();
        if (c.streams) {
            EXPECT_TRUE(input.sink.waitForFrames(1));
        } else {
            EXPECT_EQ(input.sink.frameCount(), 0u);
        }
        EXPECT_EQ(input.source->isStreaming(), c.streams);
        input.stop();
    }
}

// Frames carry the signal's timecode, the LTC reader's, the time of day, and no audio when the
// audio input is not one of the card's.
TEST(Bluefish4KInputSrc, FramesCarryTheTimecodes)
{
    Quadrant4K input(quadrantBoard("1080p25"));
    TessarayTimecodeValue ltc;
    ltc.hours = 7;
    ltc.frames = 3;
    input.source->setTimecodeDevice(std::make_shared<inputtest::FixedTimecodeDevice>(ltc));
    input.run(settingsOf(kUhd, kRate25, kYuv8, kAnalogAudio), 4);
    const auto frames = input.sink.frames();
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        const TessarayFrame& frame = *frames[f];
        EXPECT_FALSE(frame.audioBuffer());
        EXPECT_EQ(frame.timecodeKey(), TimecodeSourceSdi);
        EXPECT_EQ(frame.timeOfDayKey(), TimecodeSourceIrigSystime);
        EXPECT_TRUE(frame.getTimecode(TimecodeSourceIrigSystime).isIrig());
        const TessarayTimecode adrienne = frame.getTimecode(TimecodeSourceAdrienne);
        EXPECT_EQ(adrienne.hours, 7);
        EXPECT_EQ(adrienne.frames, 3);
        const TessarayTimecode sdi = frame.getTimecode(TimecodeSourceSdi);
        EXPECT_EQ(sdi.tcBase, 25);
        EXPECT_EQ(sdi.hours, 1);
        if (f > 0) {
            EXPECT_EQ(sdi.toFrames(), frames[f - 1]->getTimecode(TimecodeSourceSdi).toFrames() + 1);
        }
    }
}

// Dolby E on AES pairs is switched on for the pairs of the mask, and said so.
TEST(Bluefish4KInputSrc, AesDolbyEPairsAreNamed)
{
    Quadrant4K input(quadrantBoard("1080p25"));
    TessarayInputSrcSettings settings(kUhd, kRate25, false, kYuv8, 0, kAes4Channels, 0x8001, 4, 0b0101, {}, {}, 0, 0,
                                      0, 21, false);
    LogCapture log;
    ASSERT_EQ(input.open(settings), 0);
    EXPECT_NE(log.text().find("Bluefish4kInput[0:0]: Enabling AES Dolby E support on channel pairs (1,2) (5,6)\n"),
              std::string::npos);
    EXPECT_EQ(bluefish::propertyValue(input.board(), 2, bpAesDolbyE).value_or(
                  bluefish::propertyValue(input.board(), bluefish::kCardWide, bpAesDolbyE).value_or(0)),
              0b0101u);
}

// A matching signal reports its 4K format while streaming.
TEST(Bluefish4KInputSrc, DetectsTheFormatTheQuadrantsMake)
{
    struct Case {
        const char* quadrant;
        int32_t resolution;
        int32_t pixelFormat;
    };
    for (const Case& c : {Case{"1080p25", kUhd, kYuv8}, Case{"2048x1080p25", k4K, kYuv10}}) {
        SCOPED_TRACE(c.quadrant);
        Quadrant4K input(quadrantBoard(c.quadrant));
        int changes = 0;
        QObject::connect(input.source.get(), &TessarayInputSrc::streamingChanged, [&] { ++changes; });
        ASSERT_EQ(input.open(settingsOf(c.resolution, kRate25, c.pixelFormat, kAudioOff)), 0);
        ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
        for (int i = 0; i < 6 && input.sink.frameCount() == 0; ++i)
            input.tick();
        ASSERT_TRUE(input.sink.waitForFrames(1));
        EXPECT_TRUE(input.source->isStreaming());
        DetectedFormat format;
        EXPECT_TRUE(input.source->getDetectedFormat(format));
        EXPECT_EQ(format.resolution, c.resolution);
        EXPECT_EQ(format.frameRate, kRate25);
        EXPECT_EQ(format.pixelFormat, c.pixelFormat);
        // Stopping ends the stream: the streaming flag goes with it.
        input.stop();
        EXPECT_FALSE(input.source->isStreaming());
        EXPECT_EQ(changes, 2);
    }
}

// Start and stop leave no thread behind, start twice is refused, and close stops a running
// capture before it lets go of the cards.
TEST(Bluefish4KInputSrc, StartStopAndCloseEndTheThread)
{
    Quadrant4K input(quadrantBoard("1080p25"));
    ASSERT_EQ(input.open(settingsOf(kUhd, kRate25, kYuv8, kAudioOff)), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
        EXPECT_TRUE(input.source->isStarted());
        EXPECT_EQ(input.source->start(), TSY_E_FAIL);
        input.tick();
        input.stop();
        EXPECT_FALSE(input.source->isStarted());
    }
    ASSERT_EQ(input.whileTicking([&] { return input.source->start(); }), 0);
    EXPECT_EQ(input.whileTicking([&] { return input.source->close(); }), 0);
    EXPECT_FALSE(input.source->isStarted());
    EXPECT_FALSE(input.source->isOpen());
}

// What open refuses, each with its log line, leaving the source closed.
TEST(Bluefish4KInputSrc, OpenRefusesWhatCannotBeCaptured)
{
    struct Case {
        const char* what;
        std::vector<BluefishChannelConfig> channels;
        int32_t rate;
        const char* line;
    };
    auto threeChannels = quadrantChannels();
    threeChannels.pop_back();
    auto absentCard = quadrantChannels();
    absentCard[2].cardIndex = 9;
    for (const Case& c : {Case{"three channels", threeChannels, kRate25, "Error: Bluefish sdk count should be 4"},
                          Case{"a card that is not there", absentCard, kRate25, "Cannot attach to device"},
                          Case{"a rate without a 1080 mode", quadrantChannels(), 1000, "init channels failed"}}) {
        SCOPED_TRACE(c.what);
        Quadrant4K input(quadrantBoard("1080p25"), c.channels);
        LogCapture log;
        EXPECT_EQ(input.open(settingsOf(kUhd, c.rate, kYuv8, kAudioOff)), TSY_E_FAIL);
        EXPECT_NE(log.text().find(std::string("Bluefish4kInput[0:0]: ") + c.line), std::string::npos);
        EXPECT_FALSE(input.source->isOpen());
    }
}

// Channel set-up as the card sees it: each input's channel, formats and routes, and the
// strided reads that lay a quadrant into every other half line of the 4K frame.
TEST(Bluefish4KInputSrc, OpenSetsUpEveryQuadrantChannel)
{
    Quadrant4K input(quadrantBoard("1080p25"));
    ASSERT_EQ(input.open(settingsOf(kUhd, kRate25, kYuv10, kSdi8Channels)), 0);
    const vcard::Board& board = input.board();
    for (const uint32_t channel : {2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(bluefish::propertyValue(board, int32_t(channel), bpInputUpdateFormat), 1u);
        EXPECT_EQ(bluefish::propertyValue(board, int32_t(channel), bpInputMemoryFormat), 3u);
        EXPECT_EQ(bluefish::propertyValue(board, int32_t(channel), bpInputVideoEngine), 0u);
    }
    const uint32_t lineBytes = BlueVelvetLineBytes(11, 3);
    EXPECT_EQ(bluefish::propertyValue(board, 5, bpDmaLineBytes), lineBytes);
    EXPECT_EQ(bluefish::propertyValue(board, 5, bpDmaLines), 1080u);
    EXPECT_EQ(bluefish::propertyValue(board, 5, bpDmaDestinationPitch), 2 * lineBytes);
    const auto crosspoints = bluefish::crosspointWrites(board);
    EXPECT_EQ(crosspoints, (std::vector<uint32_t>{0x30000F05, 0x30001006, 0x30001607, 0x30001708}));
    std::vector<uint32_t> routes;
    for (const auto& write : bluefish::propertyWrites(board))
        if (write.property == bpInputAudioRoute)
            routes.push_back(write.value);
    EXPECT_EQ(routes, (std::vector<uint32_t>{0x0000, 0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707}));
    EXPECT_EQ(bluefish::propertyValue(board, bluefish::kCardWide, bpInputAudioPort).value_or(
                  bluefish::propertyValue(board, 2, bpInputAudioPort).value_or(99)),
              2u);
    EXPECT_EQ(input.whileTicking([&] { return input.source->close(); }), 0);
}
