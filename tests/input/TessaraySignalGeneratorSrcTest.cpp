/*
 * Tests the signal generator source in its two roles: standing in front of a card source and
 * passing calls on, or making frames itself on a delivery thread. The settings given to open
 * choose the role, and CardSource gives replies that can be told from the generator's own.
 * Generated frames arrive at a recording sink, whose frame count the tests wait on. Exact timing
 * is checked on a manual clock that a test advances; the other tests leave the generator's clock
 * as it is.
 */
#include "InputTestSupport.h"

#include "../support/TempFolder.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/FramePeriod.h"
#include "input/TessaraySignalGeneratorSrc.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace inputtest;

namespace {

// A card source that writes down what it is asked.
class CardSource final : public TessarayInputSrc {
public:
    CardSource() : TessarayInputSrc(0, 0) {}
    int32_t open(const TessarayInputSrcSettings& s, TessarayInputSink*) override
    {
        m_settings = s;
        return note("open");
    }
    int32_t close() override { return note("close"); }
    int32_t start() override { return note("start"); }
    int32_t stop() override { return note("stop"); }
    bool isStreaming() const override { return true; }
    bool isStarted() const override { return true; }
    bool isOpen() const override { return true; }
    // Several of these fixed answers differ from the generator's own while it generates: no audio
    // here and audio there, genlocked here and not there, source code 1 here and 4 there.
    bool hasAudio() const override { return false; }
    bool isGenlocked() const override { return true; }
    bool isDropFrame() const override { return true; }
    bool isStereo3D() const override { return true; }
    int64_t hardwareClock() const override { return 1234; }
    const TessarayInputSrcSettings* settings() const override { return &m_settings; }
    void reservedHook() override { note("hook"); }
    int32_t sourceCode() const override { return 1; }

    std::vector<std::string> calls;

private:
    // 7 marks the card's reply: a call that returns it was passed on, while the generator's own
    // success is 0. The name goes into calls, so the order and any omission show as well.
    int32_t note(const char* what)
    {
        calls.emplace_back(what);
        return 7;
    }
    TessarayInputSrcSettings m_settings;
};

// With enabled false the generator passes its calls to the card instead of making frames. The
// first two tone entries are set and any further ones are zero; the frames are expected to have
// two audio channels.
InputSrcSubSettings generating(bool enabled = true, bool dropFrame = false)
{
    const int8_t tones[kToneChannels] = {5, 5};
    return InputSrcSubSettings(enabled, 1, nullptr, nullptr, true, tones, nullptr, nullptr, dropFrame, 0, 0);
}

// A black NTSC generator without audio: the cheapest frames.
TessarayInputSrcSettings blackGenerator()
{
    return generatorSettings(0, 6, 1, 0, InputSrcSubSettings(true, 0, nullptr, nullptr, false, nullptr, nullptr,
                                                             nullptr, false, 0, 0));
}

// Stops the generator from inside its first receive, then holds that call until the test has
// started the generator again.
class StopInsideFirstFrame final : public TessarayInputSink {
public:
    explicit StopInsideFirstFrame(TessarayInputSrc& source) : m_source(source) {}
    void receive(std::shared_ptr<TessarayFrame> frame) override
    {
        // Taken before the frame is recorded, since recording raises the count.
        const bool first = recorded.frameCount() == 0;
        recorded.receive(std::move(frame));
        if (!first)
            return;
        // Runs on the delivery thread itself, so this stop must return without waiting for that
        // thread to end, or it would wait for itself.
        EXPECT_EQ(m_source.stop(), 0);
        stopped = true;
        // Keeps the old delivery inside receive while the test starts the generator again, which
        // is the overlap under test.
        EXPECT_TRUE(spinUntil([&] { return restarted.load(); }));
    }
    void streamStopped() override {}
    void framesDropped() override {}
    void streamLost() override {}
    void audioFrameMissed() override {}

    RecordingSink recorded;
    std::atomic<bool> stopped{false};
    std::atomic<bool> restarted{false};

private:
    TessarayInputSrc& m_source;
};

} // namespace

TEST(TessaraySignalGeneratorSrc, PassesEverythingToTheCardWhenNotGenerating)
{
    auto card = std::make_shared<CardSource>();
    TessaraySignalGeneratorSrc generator(0, 0);
    generator.setInputSrc(card);
    auto ltc = std::make_shared<FixedTimecodeDevice>(TessarayTimecodeValue{});
    generator.setTimecodeDevice(ltc); // as the channel set-up does before any open
    EXPECT_EQ(card->timecodeDevice(), ltc);

    RecordingSink sink;
    EXPECT_EQ(generator.open(generatorSettings(4, 5, 2, 1, generating(false)), &sink), 7);
    EXPECT_EQ(card->settings()->resolution, 4);
    EXPECT_EQ(generator.start(), 7);
    EXPECT_EQ(generator.stop(), 7);
    EXPECT_EQ(generator.close(), 7);
    generator.reservedHook();
    EXPECT_EQ(card->calls, (std::vector<std::string>{"open", "start", "stop", "close", "hook"}));
    EXPECT_EQ(generator.sourceCode(), 1);
    EXPECT_TRUE(generator.isGenlocked());
    EXPECT_TRUE(generator.isDropFrame());
    EXPECT_FALSE(generator.hasAudio());
    EXPECT_EQ(generator.hardwareClock(), 1234);
    EXPECT_EQ(generator.settings(), card->settings());
    generator.setRoutable(false);
    EXPECT_FALSE(card->isRoutable());
    // The qualified call skips any override and reads the generator's own flag, which stays true
    // because setRoutable went to the card.
    EXPECT_TRUE(static_cast<TessarayInputSrc&>(generator).TessarayInputSrc::isRoutable());

    QSignalSpy streaming(&generator, &TessarayInputSrc::streamingChanged);
    QSignalSpy genlocked(&generator, &TessarayInputSrc::genlockedChanged);
    emit card->streamingChanged();
    emit card->genlockedChanged();
    EXPECT_EQ(streaming.count(), 1);
    EXPECT_EQ(genlocked.count(), 1);
}

TEST(TessaraySignalGeneratorSrc, WithoutACardItOnlyGenerates)
{
    TessaraySignalGeneratorSrc generator(0, 0);
    RecordingSink sink;
    // Not generating and with no card behind it, the generator has nothing to pass the open to.
    EXPECT_EQ(generator.open(generatorSettings(5, 2, 1, 1, generating(false)), &sink), TSY_E_INPUT_DEVICE);
    EXPECT_EQ(generator.open(generatorSettings(17, 2, 1, 1, generating()), &sink), TSY_E_INPUT_SETTINGS);
    EXPECT_EQ(generator.open(generatorSettings(5, 12, 1, 1, generating()), &sink), TSY_E_INPUT_SETTINGS);
    EXPECT_FALSE(generator.isOpen());
}

TEST(TessaraySignalGeneratorSrc, OpenStartStopAndCloseWhileGenerating)
{
    auto card = std::make_shared<CardSource>();
    TessaraySignalGeneratorSrc generator(0, 0);
    generator.setInputSrc(card);
    generator.setTimecodeDevice(std::make_shared<FixedTimecodeDevice>(TessarayTimecodeValue{}));
    EXPECT_TRUE(generator.isStreaming()); // from construction
    RecordingSink sink;
    EXPECT_EQ(generator.start(), 7);      // not generating yet: the card's answer
    // Forgets the setup call, so the empty list at the end shows that nothing reached the card
    // from the first generating open onward.
    card->calls.clear();

    EXPECT_EQ(generator.open(generatorSettings(0, 6, 1, 1, generating(true, true)), &sink), 0);
    EXPECT_EQ(generator.open(generatorSettings(3, 5, 1, 1, generating()), &sink), TSY_E_INPUT_ALREADY_OPEN);
    EXPECT_EQ(generator.settings()->resolution, 3); // the copy is replaced all the same
    EXPECT_TRUE(generator.isGenerating());
    EXPECT_EQ(generator.stop(), TSY_E_FAIL); // no thread yet
    EXPECT_TRUE(generator.hasAudio());
    EXPECT_FALSE(generator.isGenlocked());
    EXPECT_EQ(generator.sourceCode(), 4);
    EXPECT_EQ(generator.timecodeDevice(), nullptr); // the one attached before went to the card

    QSignalSpy streaming(&generator, &TessarayInputSrc::streamingChanged);
    EXPECT_EQ(generator.start(), 0);
    EXPECT_EQ(generator.start(), 0); // one delivery thread at a time
    ASSERT_TRUE(sink.waitForFrames(3));
    EXPECT_EQ(generator.stop(), 0);
    EXPECT_FALSE(generator.isStreaming());
    EXPECT_TRUE(generator.isStarted()); // until close
    // One for the two starts together and one for the stop, though isStreaming was already true
    // before the first start.
    EXPECT_EQ(streaming.count(), 2);
    const size_t delivered = sink.frameCount();

    // A started generator closed without a stop stops first.
    EXPECT_EQ(generator.start(), 0);
    ASSERT_TRUE(sink.waitForFrames(delivered + 2));
    EXPECT_EQ(generator.close(), 0);
    EXPECT_FALSE(generator.isOpen());
    EXPECT_FALSE(generator.isStarted());
    EXPECT_EQ(generator.close(), TSY_E_INPUT_NOT_OPEN);
    EXPECT_EQ(generator.start(), TSY_E_INPUT_NOT_OPEN);
    EXPECT_TRUE(card->calls.empty());

    for (const auto& frame : sink.frames()) {
        EXPECT_EQ(frame->frameId(), 0u);
        // The timecode device went to the card before the open, so generated frames carry no
        // timecode from it.
        EXPECT_EQ(frame->timecodes().count(TimecodeSourceAdrienne), 0u);
        EXPECT_TRUE(frame->getTimecode(TimecodeSourceSdi).dropFrame);
        ASSERT_TRUE(frame->audioBuffer());
        EXPECT_EQ(frame->audioBuffer()->channelCount(), 2u);
    }
}

TEST(TessaraySignalGeneratorSrc, DeliversBarsToneAndTimecode)
{
    TempFolder folder;
    WorkingFolderScope scope(folder.path());
    std::filesystem::create_directories("assets/siggen/colorbars");
    // The picture is found by a path relative to the working folder, so it has to lie there before
    // the generator makes its first frame.
    ASSERT_TRUE(makePicture("smptebars=size=720x486", "assets/siggen/colorbars/ntsc.png"));

    auto clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc generator(0, 0); // a channel with no card input
    generator.setClock(clock);
    RecordingSink sink;
    ASSERT_EQ(generator.open(generatorSettings(0, 6, 1, 1, generating(true, true)), &sink), 0);
    ASSERT_EQ(generator.start(), 0);
    ASSERT_TRUE(sink.waitForFrames(1)); // frame 0 at once: the start is taken
    // 1080i59.94 on NTSC: frame k is due k x 1001/30000 s after the start.
    clock->advance(frameStartOffset(6, true, 9));
    // Nine periods of 1001/30000 s make 300.3 ms, when frame 9 falls due; with frame 0 that is ten
    // frames.
    ASSERT_TRUE(sink.waitForFrames(10));
    generator.stop();
    const auto frames = sink.frames();
    uint32_t samples = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        const auto* video = dynamic_cast<TessarayVideoFrameBuffer*>(frame->videoBuffer().get());
        ASSERT_TRUE(video);
        ASSERT_EQ(video->lines(), 486u);
        EXPECT_GT(video->data()[100 * 2 + 1], 100) << "a bar, not black";
        if (i > 0) {
            ASSERT_EQ(frame->getTimecode(TimecodeSourceSdi).toFrames(),
                      frames[i - 1]->getTimecode(TimecodeSourceSdi).toFrames() + 1);
        }
        // The first five frames span one full audio cadence: 5 x 1601.6 = 8008 samples, whichever
        // of them round up.
        if (i < 5)
            samples += frame->audioBuffer()->sampleCount();
    }
    EXPECT_EQ(samples, 8008u);
}

TEST(TessaraySignalGeneratorSrc, OnTheManualClockEachFrameComesAtTheStartOfItsPeriod)
{
    auto clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc generator(0, 0);
    generator.setClock(clock);
    RecordingSink sink;
    ASSERT_EQ(generator.open(blackGenerator(), &sink), 0); // 59.94i: 30000/1001 frames a second
    ASSERT_EQ(generator.start(), 0);
    ASSERT_TRUE(sink.waitForFrames(1)); // frame 0 at once
    // The distance from now to the start of frame k. It takes now() as the time since the start,
    // so the clock must not be advanced before frame 0 is out.
    const auto untilFrame = [&](uint64_t k) { return frameStartOffset(6, true, k) - clock->now(); };
    // That no frame comes can only be shown by waiting in real time, as the manual clock stands
    // still meanwhile.
    const auto nothingMoreThan = [&](size_t frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kNothingHappensMs));
        return sink.frameCount() == frames;
    };
    for (uint64_t k = 1; k <= 4; ++k) {
        // One nanosecond short of frame k, with frames 0 to k - 1 delivered, the count must stay
        // at k; the last nanosecond then brings it to k + 1. For k = 1 the edge lies about 33.37
        // ms after the start.
        clock->advance(untilFrame(k) - std::chrono::nanoseconds(1));
        EXPECT_TRUE(nothingMoreThan(k)) << "frame " << k << " came early";
        clock->advance(std::chrono::nanoseconds(1));
        ASSERT_TRUE(sink.waitForFrames(k + 1));
    }
    // Frames that fell due together come together: late frames are caught up, none is added.
    clock->advance(untilFrame(9));
    // Frame 0 and the loop gave five frames, and the jump makes frames 5 to 9 due at once, ten in
    // all.
    ASSERT_TRUE(sink.waitForFrames(10));
    EXPECT_TRUE(nothingMoreThan(10));
    EXPECT_EQ(generator.stop(), 0);
    const auto frames = sink.frames();
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->getTimecode(TimecodeSourceSdi).toFrames(),
                  frames[i - 1]->getTimecode(TimecodeSourceSdi).toFrames() + 1);
    }
}

TEST(TessaraySignalGeneratorSrc, StopsFromTwoThreadsAtOnceBothReturn)
{
    TessaraySignalGeneratorSrc generator(0, 0);
    RecordingSink sink;
    ASSERT_EQ(generator.open(blackGenerator(), &sink), 0);
    // Repeated because the two stops can meet differently each time; the later rounds also show
    // that the generator starts again after them.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(generator.start(), 0);
        // Waits for a new frame in this round, so the delivery thread has been at work before the
        // stops arrive.
        ASSERT_TRUE(sink.waitForFrames(sink.frameCount() + 1));
        std::atomic<int> returned{0};
        const auto stop = [&] {
            EXPECT_EQ(generator.stop(), 0);
            ++returned;
        };
        std::thread first(stop), second(stop);
        // The joins come after the count, since a stop that hung would make join wait forever.
        ASSERT_TRUE(spinUntil([&] { return returned == 2; })); // else the threads hang in stop
        first.join();
        second.join();
        EXPECT_FALSE(generator.isStreaming());
    }
    EXPECT_EQ(generator.close(), 0);
}

TEST(TessaraySignalGeneratorSrc, StoppedInsideReceiveAndStartedBeforeItReturnsStillOneDeliveryThread)
{
    TessaraySignalGeneratorSrc generator(0, 0);
    StopInsideFirstFrame sink(generator);
    ASSERT_EQ(generator.open(blackGenerator(), &sink), 0);
    QSignalSpy streaming(&generator, &TessarayInputSrc::streamingChanged);
    ASSERT_EQ(generator.start(), 0);
    ASSERT_TRUE(spinUntil([&] { return sink.stopped.load(); }));
    EXPECT_FALSE(generator.isStreaming());
    // The first delivery is still held inside receive, so this start meets a thread that was told
    // to stop but has not ended.
    EXPECT_EQ(generator.start(), 0);
    // Set only after the start has returned; earlier, the old delivery could end first and the
    // overlap would be missed.
    sink.restarted = true;
    ASSERT_TRUE(sink.recorded.waitForFrames(8));
    EXPECT_EQ(generator.stop(), 0);
    const size_t delivered = sink.recorded.frameCount();
    EXPECT_EQ(generator.close(), 0);
    EXPECT_EQ(sink.recorded.frameCount(), delivered); // nothing after the stop
    std::set<std::thread::id> threads;
    // A second thread delivering beside the first would add its own id here.
    for (const auto& arrival : sink.recorded.arrivals())
        threads.insert(arrival.thread);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(streaming.count(), 4); // streaming, stopped inside, streaming again, stopped
}

TEST(TessaraySignalGeneratorSrc, TimecodeDevicesAttachedWhileRunningAreReadForTheFollowingFrames)
{
    TessaraySignalGeneratorSrc generator(0, 0);
    RecordingSink sink;
    ASSERT_EQ(generator.open(blackGenerator(), &sink), 0);
    ASSERT_EQ(generator.start(), 0);
    // Frame 0 is out before the devices are attached, so it must lack both timecodes.
    ASSERT_TRUE(sink.waitForFrames(1));
    TessarayTimecodeValue ltc, channel;
    // Different hours tell which device fed which timecode source.
    ltc.hours = 9;
    channel.hours = 7;
    generator.setTimecodeDevice(std::make_shared<FixedTimecodeDevice>(ltc));
    generator.setChannelTimecodeDevice(std::make_shared<FixedTimecodeDevice>(channel));
    // The frame being made meanwhile may or may not have them; the one after it was begun later.
    const size_t attached = sink.frameCount();
    // With 3 frames counted, frame 3 may have been begun too early and frame 4 is the first sure
    // one, so five must arrive.
    ASSERT_TRUE(sink.waitForFrames(attached + 2));
    EXPECT_EQ(generator.close(), 0);
    const auto frames = sink.frames();
    EXPECT_EQ(frames[0]->timecodes().count(TimecodeSourceAdrienne), 0u);
    EXPECT_EQ(frames[0]->timecodes().count(TimecodeSourceTriggerTimer), 0u);
    const TessarayFrame& later = *frames[attached + 1];
    EXPECT_EQ(later.getTimecode(TimecodeSourceAdrienne).hours, 9);
    EXPECT_EQ(later.getTimecode(TimecodeSourceTriggerTimer).hours, 7);
}
