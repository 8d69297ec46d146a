/*
 * Drives a DeckLink input source from a virtual board and checks what reaches the sink: frame
 * numbers, timecodes, audio sizes, pictures, and the reports of lost signal and dropped frames.
 * Each test builds a CardInput, optionally with a script of faults tied to tick numbers, opens and
 * starts the source, advances the manual clock and then reads the recorded frames. Ticks count
 * from 0 and frame ids follow them, so an expected id or frame count can be worked out from the
 * script.
 */
#include "BMDTestRig.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/SystemTime.h"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace inputtest;
using Kind = vcard::ScriptEvent::Kind;

namespace {

using YearAndMonth = std::pair<int32_t, int32_t>;

// Copies the whole buffer, so two pictures can be compared by value; the frame must have a video
// buffer, as the pointer is dereferenced unchecked.
std::vector<uint8_t> pictureOf(const TessarayFrame& frame)
{
    const auto& video = *frame.videoBuffer();
    return std::vector<uint8_t>(video.data(), video.data() + video.size());
}

} // namespace

TEST(BMDFramePath, OneFramePerTickWithTimecodeAudioAndTimeOfDay)
{
    struct Case {
        int32_t rate;
        std::string start;
        int32_t base;
        bool drop;
        std::vector<uint32_t> cadence;
    };
    // At 29.97 frames a second, 48 kHz audio gives 1601.6 samples a frame, so counts alternate
    // between 1602 and 1601 and add up to 8008 over five frames. At 50 it is an even 960.
    const Case cases[] = {
        {3, "00:00:59;25", 30, true, {1602, 1601, 1602, 1601, 1602}},
        {5, "00:00:59:45", 50, false, {960, 960, 960, 960, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        CardInput input(CardInput::board({}, c.start));
        // The spy has to be connected before the run, or the change on signal detection would be
        // missed.
        QSignalSpy streaming(input.source.get(), &TessarayInputSrc::streamingChanged);
        const SystemTime localBefore = systemTimeLocalNow(), utcBefore = systemTimeUtcNow();
        const uint64_t ticks = 10; // two audio cadences and the change of minute
        input.run(cardSettings(5, c.rate), ticks);
        const SystemTime localAfter = systemTimeLocalNow(), utcAfter = systemTimeUtcNow();
        // The run may cross midnight at the end of a month or a year: either date is right.
        const std::vector<YearAndMonth> localMonths = {{localBefore.year % 100, localBefore.month},
                                                       {localAfter.year % 100, localAfter.month}};
        // The capture time is checked against UTC but the time of day against local time, so the
        // two need separate sets of allowed dates.
        const std::vector<int32_t> utcYears = {utcBefore.year, utcAfter.year};
        const auto frames = input.sink.frames();
        ASSERT_EQ(frames.size(), ticks);
        EXPECT_EQ(input.sink.dropped(), 0);
        EXPECT_EQ(streaming.count(), 2); // signal detected, then stopped
        EXPECT_EQ(input.source->isDropFrame(), c.drop);
        uint32_t samples = 0;
        for (uint64_t k = 0; k < ticks; ++k) {
            const TessarayFrame& f = *frames[k];
            ASSERT_EQ(f.frameId(), k);
            const TessarayTimecode tc = f.getTimecode(TimecodeSourceSdi);
            ASSERT_EQ(tc.tcBase, c.base);
            ASSERT_EQ(tc.dropFrame, c.drop);
            // Compared as frame counts rather than labels, neighbours differ by exactly one even
            // where drop-frame numbering skips labels.
            if (k > 0) {
                ASSERT_EQ(tc.toFrames(), frames[k - 1]->getTimecode(TimecodeSourceSdi).toFrames() + 1) << tc.toString();
            }
            const auto& audio = *f.audioBuffer();
            ASSERT_EQ(audio.channelCount(), 2u);
            ASSERT_EQ(audio.bytesPerSample(), 2u);
            ASSERT_EQ(audio.sampleCount(), c.cadence[k % 5]) << k;
            // Two channels of two bytes make 4 bytes per sample frame.
            ASSERT_EQ(audio.usedLength(), uint64_t(audio.sampleCount()) * 4);
            samples += audio.sampleCount();
            const auto& video = dynamic_cast<const TessarayVideoFrameBuffer&>(*f.videoBuffer());
            ASSERT_EQ(video.lines(), 1080u);
            ASSERT_EQ(video.pitch(), 3840u);
            ASSERT_EQ(video.usedLength(), video.size());
            ASSERT_EQ(f.timeOfDayKey(), TimecodeSourceIrigSystime);
            const TessarayTimecode timeOfDay = f.getTimecode(TimecodeSourceIrigSystime);
            ASSERT_TRUE(timeOfDay.isIrig());
            ASSERT_THAT(localMonths, testing::Contains(YearAndMonth{timeOfDay.year, timeOfDay.month}));
            ASSERT_THAT(utcYears, testing::Contains(f.captureTime().year));
            // No timecode device is attached in this test, so its key must be absent rather than
            // present with an empty value.
            ASSERT_EQ(f.timecodes().count(TimecodeSourceAdrienne), 0u);
        }
        // Ten ticks hold two whole cadences: 16016 samples at rate 3 and 9600 at rate 5.
        EXPECT_EQ(samples, ticks / 5 * (c.rate == 3 ? 8008u : 4800u));
        // Counting from 00:00:59;25, frame 4 is the last of its minute and frame 5 the first of
        // the next.
        if (c.drop) {
            // 00:00:59;29 is followed by 00:01:00;02.
            EXPECT_EQ(frames[4]->getTimecode(TimecodeSourceSdi).toString(), "00:00:59;29");
            EXPECT_EQ(frames[5]->getTimecode(TimecodeSourceSdi).toString(), "00:01:00;02");
        }
    }
}

TEST(BMDFramePath, TheTimecodeDeviceGoesUnderItsOwnKey)
{
    CardInput input(CardInput::board());
    TessarayTimecodeValue ltc;
    ltc.hours = 9, ltc.frames = 3;
    input.source->setTimecodeDevice(std::make_shared<FixedTimecodeDevice>(ltc));
    input.run(cardSettings(4, 5), 3); // 1080i50
    const auto frames = input.sink.frames();
    ASSERT_EQ(frames.size(), 3u);
    const TessarayTimecode fromDevice = frames[0]->getTimecode(TimecodeSourceAdrienne);
    EXPECT_EQ(fromDevice.hours, 9);
    // The base for 1080i50 counts 25 frames, not 50 fields.
    EXPECT_EQ(fromDevice.tcBase, 25);
    // A device timecode is added next to the system time and does not replace it as the time of
    // day.
    EXPECT_EQ(frames[0]->timeOfDayKey(), TimecodeSourceIrigSystime);
}

TEST(BMDFramePath, ATimecodeDeviceAttachedWhileStreamingIsUsedFromThenOn)
{
    CardInput input(CardInput::board());
    TessarayTimecodeValue ltc;
    ltc.hours = 9;
    ASSERT_EQ(input.source->open(cardSettings(4, 5), &input.sink), 0);
    ASSERT_EQ(input.source->start(), 0);
    // Attached on another thread while the card thread reads it for every frame.
    std::thread attach([&] { input.source->setTimecodeDevice(std::make_shared<FixedTimecodeDevice>(ltc)); });
    // These three ticks race with the attaching thread, so whether their frames carry the device's
    // timecode is left open. Only ticks after the join are certain to see it, hence the check on
    // the last frame alone.
    EXPECT_EQ(input.rig.board().advance(3), 3u);
    attach.join();
    EXPECT_EQ(input.rig.board().advance(2), 2u);
    input.source->stop();
    const auto frames = input.sink.frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames.back()->getTimecode(TimecodeSourceAdrienne).hours, 9);
}

TEST(BMDFramePath, ALostSignalIsToleratedForTenFramesThenReportedOnce)
{
    // All three behaviours deliver the same number of frames; they differ in the picture shown
    // during the loss and in what the sink is told.
    for (int32_t behavior : {2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "signal_loss_behavior " << behavior);
        LossBehavior loss(behavior);
        // The loss covers ticks 1 to 12 of 0 to 13: ticks 1 to 10 are tolerated, 11 and 12 bring
        // no frame, and 13 is good again, so the twelfth frame has id 13.
        CardInput input(CardInput::board({{Kind::Loss, 1, 12, {}}}));
        input.run(cardSettings(1, 5), 14); // PAL: small frames
        const auto frames = input.sink.frames();
        // 1 good, 10 tolerated, 2 dropped, 1 good again.
        ASSERT_EQ(frames.size(), 12u);
        // Behaviour 0 reports the loss as a stop, the other two as a lost signal, and each does so
        // once.
        EXPECT_EQ(input.sink.lost(), behavior == 0 ? 0 : 1);
        EXPECT_EQ(input.sink.stopped(), behavior == 0 ? 1 : 0);
        EXPECT_EQ(input.sink.dropped(), 0); // the gap after the loss is no drop
        const auto lastGood = pictureOf(*frames[0]);
        for (size_t i = 1; i < 11; ++i) {
            // Only behaviour 2 repeats the last good picture through the tolerated frames; the
            // others must show something else.
            const bool held = pictureOf(*frames[i]) == lastGood;
            EXPECT_EQ(held, behavior == 2) << i;
        }
        EXPECT_EQ(frames[11]->frameId(), 13u);
        EXPECT_NE(pictureOf(*frames[11]), lastGood);
    }
}

TEST(BMDFramePath, AFormatChangeIsASignalLossSignalledOnce)
{
    LossBehavior loss(2);
    // The board changes to 1080i50 at tick 1 and does not change back, so ticks 11 to 13 bring no
    // frame and the signal is not regained before the stop.
    CardInput input(CardInput::board({{Kind::Format, 1, 0, *vcard::parseVideoFormat("1080i50")}}));
    QSignalSpy streaming(input.source.get(), &TessarayInputSrc::streamingChanged);
    input.run(cardSettings(1, 5), 14);
    EXPECT_EQ(input.sink.frameCount(), 11u); // 1 good and 10 tolerated
    EXPECT_EQ(input.sink.lost(), 1);
    EXPECT_FALSE(input.source->isStreaming());
    EXPECT_EQ(streaming.count(), 3); // signal detected, lost (not once a dropped frame), stopped
}

TEST(BMDFramePath, SkippedTicksAreDropsFromTheFirstFrameOn)
{
    // Ticks 1, 2 and 6 are skipped, which leaves frames 0, 3, 4, 5, 7, 8 and 9.
    CardInput input(CardInput::board({{Kind::Skip, 1, 2, {}}, {Kind::Skip, 6, 1, {}}}));
    input.run(cardSettings(1, 5), 10);
    const auto frames = input.sink.frames();
    ASSERT_EQ(frames.size(), 7u);
    // Drops are counted per gap, not per missing frame: three lost ticks in two gaps give 2.
    EXPECT_EQ(input.sink.dropped(), 2);
    EXPECT_EQ(frames[1]->frameId(), 3u);
    EXPECT_EQ(frames[4]->frameId(), 7u);
}

TEST(BMDFramePath, ClosingAStreamingSourceStopsItFirst)
{
    CardInput input(CardInput::board());
    ASSERT_EQ(input.source->open(cardSettings(5, 2), &input.sink), 0);
    ASSERT_EQ(input.source->start(), 0);
    input.rig.board().advance(3);
    // Close is called without a stop before it, so it has to end the stream itself.
    EXPECT_EQ(input.source->close(), 0);
    EXPECT_FALSE(input.source->isStarted());
    EXPECT_FALSE(input.source->isOpen());
    EXPECT_EQ(input.rig.board().advance(3), 0u); // the card's clock stopped with the stream
    // The three frames taken before the close remain, and the later advance adds none.
    EXPECT_EQ(input.sink.frameCount(), 3u);
}
