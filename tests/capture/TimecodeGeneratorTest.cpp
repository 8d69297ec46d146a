/*
 * Drives the timecode generator frame by frame and compares the texts it leaves in each frame. A
 * test loads settings, then passes frames through runFrame, which puts source timecodes into a new
 * frame and lets the generator correct them and add its own. The generator keeps its counts
 * between frames and partly between loads, so the number and order of earlier frames decide each
 * expected value. Tables cover the pairing of frames, the source offsets and the generated modes;
 * separate tests cover time of day, hold, seek mode and the trigger timer.
 */
#include "capture/TimecodeGenerator.h"

#include "base/TessarayResult.h"
#include "utils/FrameRate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Capture;
using namespace TsyRate;

namespace {

// A zone one hour east of UTC, so that local and UTC time of day differ whatever the machine's zone.
SystemTime plusOneHour(const SystemTime& utc)
{
    SystemTime local = utc;
    // The hour wraps from 23 to 0 and the date stays as it is, which is enough here because only
    // the time of day is compared.
    local.hour = (utc.hour + 1) % 24;
    return local;
}

// Settings not named here keep their defaults; tests that need a preset, an offset or interlacing
// set it before load.
TimecodeSettings settingsAt(TessarayFramerate_t rate, GenTimecodeType type = GenTimecodeType::free_run,
                            GenTimecodeSource source = GenTimecodeSource::master_clock)
{
    TimecodeSettings settings;
    settings.rateCode = rate;
    settings.type = type;
    settings.source = source;
    return settings;
}

// The text alone does not say how many frames make a second, so the base has to come with it.
TessarayTimecode tc(const char* text, int32_t base)
{
    return TessarayTimecode(std::string(text), base);
}

std::string genText(const TessarayFrame& frame)
{
    return frame.getTimecode(TimecodeSourceGen).toString();
}

// Runs one frame carrying `timecodes` and returns it.
TessarayFrame runFrame(TimecodeGenerator& generator, const TimecodeMap& timecodes = {},
                       const FrameTimecodeContext& context = {})
{
    TessarayFrame frame(0);
    for (const auto& [key, timecode] : timecodes)
        frame.setTimecode(key, timecode);
    // The sources must be in the frame before this call, because the generator changes them in
    // place. Each call also moves its counts on by a frame, so an extra call in a test shifts the
    // values after it.
    generator.updateFrameTimecodes(frame, context);
    return frame;
}

// ---- Frame pairs: two frames in a row carrying the same source timecode.

struct FramePairCase {
    const char* name;
    TessarayFramerate_t rate;
    bool interlaced;
    int32_t source;
    // The base the source counts at, which may be half the channel's own. That difference is what
    // makes two frames share one value.
    int32_t base;
    const char* first;
    const char* second;
};

// Pairs are counted at half the channel's base; a value at the channel's base counts frames.
const FramePairCase kFramePairCases[] = {
    {"sdi at 60p counts pairs", Fps60, false, TimecodeSourceSdi, 30, "10:00:00:30", "10:00:00:31"},
    {"sdi at 59.94p counts pairs", Fps59_94, false, TimecodeSourceSdi, 30, "10:00:00:30", "10:00:00:31"},
    {"external ltc at 50p counts pairs", Fps50, false, TimecodeSourceExtLtc, 25, "10:00:00:30", "10:00:00:31"},
    {"sdi at 30p stays", Fps30, false, TimecodeSourceSdi, 30, "10:00:00:15", "10:00:00:15"},
    {"sdi at 1080i50 stays", Fps50, true, TimecodeSourceSdi, 25, "10:00:00:15", "10:00:00:15"},
    {"sdi counting every frame at 50p stays", Fps50, false, TimecodeSourceSdi, 50, "10:00:00:15", "10:00:00:15"},
    {"sdi counting every frame at 59.94p stays", Fps59_94, false, TimecodeSourceSdi, 60, "10:00:00:15",
     "10:00:00:15"},
};

class FramePairs : public ::testing::TestWithParam<FramePairCase> {};

// At 50p a source at base 25 holds each number for two frames: 15 becomes 30 for the first frame
// and 31 for the second, and 16 then gives 32. A source already at the channel's base is left
// alone, since doubling it would run at twice the speed.
TEST_P(FramePairs, SecondFrameOfAPairIsOdd)
{
    const FramePairCase& c = GetParam();
    TimecodeSettings settings = settingsAt(c.rate);
    settings.interlaced = c.interlaced;
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settings);
    const TimecodeMap timecodes{{c.source, tc("10:00:00:15", c.base)}};
    const TessarayTimecode first = runFrame(generator, timecodes).getTimecode(c.source);
    EXPECT_EQ(first.toString(), c.first);
    EXPECT_EQ(first.tcBase, getTimecodeBase(c.rate, c.interlaced)) << "counted at the channel's base";
    // The same source value a second time: only the generator's memory of the previous frame can
    // tell this one is the second of the pair.
    EXPECT_EQ(runFrame(generator, timecodes).getTimecode(c.source).toString(), c.second);
    // The next source value starts a new pair.
    const TimecodeMap next{{c.source, tc("10:00:00:16", c.base)}};
    // Paired cases are recognised by their two expected texts being different.
    const bool pairs = std::string(c.first) != c.second;
    EXPECT_EQ(runFrame(generator, next).getTimecode(c.source).toString(), pairs ? "10:00:00:32" : "10:00:00:16");
}

// Tests are named by index because the case names hold spaces and dots, which googletest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Rates, FramePairs, ::testing::ValuesIn(kFramePairCases),
                         [](const ::testing::TestParamInfo<FramePairCase>& info) { return std::to_string(info.index); });

// ---- Source delays and offsets at 30p.

struct OffsetCase {
    const char* name;
    int32_t source;
    TessarayTimecode timecode;
    // A pointer to the member, so that one table can set a different offset in each case.
    int32_t TimecodeSettings::*offset;
    int32_t value;
    std::string expected;
};

// Builds a timecode that carries milliseconds instead of a frame number. Offsets on it therefore
// count milliseconds: 500 with an offset of 120 reads 10:00:00.620.
TessarayTimecode irigAt(int32_t milliseconds)
{
    TessarayTimecode timecode(Fps30, false);
    timecode.timeMode = false;
    timecode.setIrigDateTime(26, 100, 10, 0, 0, milliseconds);
    return timecode;
}

const std::vector<OffsetCase>& offsetCases()
{
    // The fixed delay of a source and its offset add up: RS-422 gives 10 - 2 + 1 = 9, the LTC
    // board 10 - 1 + 2 = 11. Sums carry and wrap at base 30: 10 + 25 is one second and 5 frames,
    // and 00:00:00:01 less 2 is 23:59:59:29. The RS-422 IRIG case has offset 0, so its 498 shows
    // the fixed delay alone.
    static const std::vector<OffsetCase> cases{
        {"rs422 delay of 2 frames, then +1", TimecodeSourceRs422, tc("10:00:00:10", 30), &TimecodeSettings::rs422Offset,
         1, "10:00:00:09"},
        {"sdi -5", TimecodeSourceSdi, tc("10:00:00:10", 30), &TimecodeSettings::sdiOffset, -5, "10:00:00:05"},
        {"sdi +25 carries", TimecodeSourceSdi, tc("10:00:00:10", 30), &TimecodeSettings::sdiOffset, 25, "10:00:01:05"},
        {"external ltc +3", TimecodeSourceExtLtc, tc("10:00:00:10", 30), &TimecodeSettings::extLtcOffset, 3,
         "10:00:00:13"},
        {"ltc board 1 frame earlier, then master +2", TimecodeSourceAdrienne, tc("10:00:00:10", 30),
         &TimecodeSettings::masterLtcOffset, 2, "10:00:00:11"},
        {"ltc board irig gets the irig offset only", TimecodeSourceAdrienne, irigAt(500), &TimecodeSettings::irigOffset,
         120, "10:00:00.620"},
        {"system irig -50 ms", TimecodeSourceIrigSystime, irigAt(500), &TimecodeSettings::irigOffset, -50,
         "10:00:00.450"},
        {"rs422 irig 2 ms earlier", TimecodeSourceRs422, irigAt(500), &TimecodeSettings::rs422Offset, 0, "10:00:00.498"},
        {"sdi offset at midnight wraps", TimecodeSourceSdi, tc("00:00:00:01", 30), &TimecodeSettings::sdiOffset, -2,
         "23:59:59:29"},
    };
    return cases;
}

TEST(TimecodeGenerator, SourcesAreDelayedAndOffset)
{
    for (const OffsetCase& c : offsetCases()) {
        SCOPED_TRACE(c.name);
        TimecodeSettings settings = settingsAt(Fps30);
        settings.*c.offset = c.value;
        TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
        generator.load(settings);
        const TessarayFrame frame = runFrame(generator, {{c.source, c.timecode}});
        EXPECT_EQ(frame.getTimecode(c.source).toString(), c.expected);
        // The generator keeps its own copy of the frame's timecodes, and it has to hold the
        // corrected values too.
        EXPECT_EQ(generator.frameTimecodes().at(c.source).toString(), c.expected);
    }
}

// ---- Generated timecode modes over a run of frames.

struct Step {
    bool recording = false;
    int32_t prerollLeft = 0;
};

struct GenCase {
    const char* name;
    GenTimecodeType type;
    GenTimecodeSource source;
    const char* preset;
    // One step per frame, with the expected text at the same index; both lists must be equally
    // long because the test indexes the second by the first.
    std::vector<Step> steps;
    std::vector<const char*> expected;
};

constexpr Step L{false, 0}; // loaded, not recording
constexpr Step R{true, 0}; // recording

const std::vector<GenCase>& genCases()
{
    // The 25 frames run before the steps make one second, so free run begins at 00:00:01:01. They
    // were not recorded, so the other two types begin at their preset. During preroll the frames
    // left are subtracted: 10:00:00:00 less 3 is 09:59:59:22, and the first recorded frame is
    // 10:00:00:01.
    static const std::vector<GenCase> cases{
        {"free run counts every frame", GenTimecodeType::free_run, GenTimecodeSource::master_clock, "00:00:00:00",
         {L, R, L}, {"00:00:01:01", "00:00:01:02", "00:00:01:03"}},
        {"free run adds the preset", GenTimecodeType::free_run, GenTimecodeSource::preset, "01:00:00:00", {L, L},
         {"01:00:01:01", "01:00:01:02"}},
        {"record run stands still while loaded", GenTimecodeType::rec_run, GenTimecodeSource::master_clock,
         "00:00:00:00", {L, R, R, L, R}, {"00:00:00:00", "00:00:00:01", "00:00:00:02", "00:00:00:02", "00:00:00:03"}},
        {"per take with a preset", GenTimecodeType::per_take, GenTimecodeSource::master_clock, "10:00:00:00", {R, R},
         {"10:00:00:01", "10:00:00:02"}},
        {"preroll subtracts the frames left", GenTimecodeType::rec_run, GenTimecodeSource::master_clock,
         "10:00:00:00", {{false, 3}, {false, 2}, {false, 1}, R, R},
         {"09:59:59:22", "09:59:59:23", "09:59:59:24", "10:00:00:01", "10:00:00:02"}},
    };
    return cases;
}

TEST(TimecodeGenerator, GeneratedTimecodeModes)
{
    for (const GenCase& c : genCases()) {
        SCOPED_TRACE(c.name);
        TimecodeSettings settings = settingsAt(Fps25, c.type, c.source);
        settings.preset = tc(c.preset, 25);
        TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
        // 25 frames counted before this load: free run keeps counting across loads of one base.
        generator.load(settings);
        for (int i = 0; i < 25; ++i)
            runFrame(generator);
        generator.load(settings);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            FrameTimecodeContext context;
            context.recording = c.steps[i].recording;
            context.prerollFramesLeft = c.steps[i].prerollLeft;
            EXPECT_EQ(genText(runFrame(generator, {}, context)), c.expected[i]) << "frame " << i;
        }
    }
}

TEST(TimecodeGenerator, LoadRestartsPerTakeAndBaseChangesRestartTheRuns)
{
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settingsAt(Fps25, GenTimecodeType::per_take));
    const FrameTimecodeContext recording{.recording = true};
    for (int i = 0; i < 5; ++i)
        runFrame(generator, {}, recording);
    generator.load(settingsAt(Fps25, GenTimecodeType::rec_run));
    // Record run also counts frames recorded while another type is loaded: the five above and this
    // one make 6.
    EXPECT_EQ(genText(runFrame(generator, {}, recording)), "00:00:00:06");
    generator.load(settingsAt(Fps25, GenTimecodeType::per_take));
    // Loading per take restarts its count, so this is frame 1 although six frames were recorded
    // before.
    EXPECT_EQ(genText(runFrame(generator, {}, recording)), "00:00:00:01");
    // A new base restarts record run at 0 and free run at its frame count.
    generator.load(settingsAt(Fps30, GenTimecodeType::rec_run));
    EXPECT_EQ(genText(runFrame(generator, {}, recording)), "00:00:00:01");
    generator.load(settingsAt(Fps30, GenTimecodeType::free_run));
    // Eight frames have passed since the generator was created, five in the loop and three after
    // it. Free run counted them all through both types and the base change, so this one is 9.
    EXPECT_EQ(genText(runFrame(generator)), "00:00:00:09");
    // A reset restarts both runs; per take keeps counting.
    generator.reset();
    EXPECT_EQ(genText(runFrame(generator)), "00:00:00:01");
    generator.load(settingsAt(Fps30, GenTimecodeType::per_take));
    runFrame(generator, {}, recording);
    generator.reset();
    // The frame before the reset was 1, so 2 shows that the reset left the per-take count alone.
    EXPECT_EQ(genText(runFrame(generator, {}, recording)), "00:00:00:02");
}

TEST(TimecodeGenerator, TheLastFramesTimecodesOutliveAReloadAtTheSameRateOnly)
{
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settingsAt(Fps25));
    runFrame(generator, {{TimecodeSourceSdi, tc("10:00:00:10", 25)}});
    generator.load(settingsAt(Fps25, GenTimecodeType::per_take));
    ASSERT_EQ(generator.frameTimecodes().count(TimecodeSourceSdi), 1u);
    EXPECT_EQ(generator.frameTimecodes().at(TimecodeSourceSdi).toString(), "10:00:00:10");
    // A frame number taken at base 25 would mean another time at base 30, so the kept timecodes
    // are dropped with the rate.
    generator.load(settingsAt(Fps30));
    EXPECT_TRUE(generator.frameTimecodes().empty());
}

TEST(TimecodeGenerator, TimeOfDayStartsFromTheFirstFramesCaptureTime)
{
    struct Case {
        GenTimecodeSource source;
        const char* expected;
    } const cases[] = {{GenTimecodeSource::utc, "12:34:56:12"}, {GenTimecodeSource::local, "13:34:56:12"}};
    for (const Case& c : cases) {
        TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
        generator.load(settingsAt(Fps25, GenTimecodeType::free_run, c.source));
        TessarayFrame frame(0);
        // At 25 frames a second a frame lasts 40 ms, so 480 ms is frame 12.
        frame.setCaptureTime(SystemTime{2026, 12, 4, 17, 12, 34, 56, 480});
        generator.updateFrameTimecodes(frame, {});
        EXPECT_EQ(genText(frame), c.expected);
        // Later frames count on without reading their capture time.
        frame.setCaptureTime(SystemTime{2026, 12, 4, 17, 3, 0, 0, 0});
        generator.updateFrameTimecodes(frame, {});
        generator.updateFrameTimecodes(frame, {});
        // Two more frames give 12 + 2. Had the new capture time been read, the result would be
        // near 03:00:00:00.
        EXPECT_EQ(frame.getTimecode(TimecodeSourceGen), tc(c.expected, 25) + 2u);
    }
}

// Five frames run in this test, and the free run count goes on beneath the hold for each of them.
// That hidden count decides the last expected value.
TEST(TimecodeGenerator, HeldTimecodeFollowsTheRecordAndThePlayer)
{
    TimecodeSettings settings = settingsAt(Fps25, GenTimecodeType::free_run);
    settings.preset = tc("05:00:00:00", 25);
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settings);
    generator.holdFromZero();
    EXPECT_TRUE(generator.isHeld());
    // A held timecode does not advance on a frame that is not recording, and the preset of five
    // hours is left out.
    EXPECT_EQ(genText(runFrame(generator)), "00:00:00:00");
    TessarayFrame player(0);
    player.setTimecode(TimecodeSourcePlayback, tc("01:00:00:10", 25));
    FrameTimecodeContext context{.playerFrame = &player};
    EXPECT_EQ(genText(runFrame(generator, {}, context)), "01:00:00:10"); // no preset while held
    context.recording = true;
    // The player still says 01:00:00:10, but a recording counts on from the held value instead of
    // following it.
    EXPECT_EQ(genText(runFrame(generator, {}, context)), "01:00:00:11");
    context = FrameTimecodeContext{.crashWait = true, .playerFrame = &player};
    // Waiting in this state keeps the held value: it neither counts nor goes back to the player's
    // timecode.
    EXPECT_EQ(genText(runFrame(generator, {}, context)), "01:00:00:11");
    generator.hold(false, generator.heldTimecode());
    // Released on the fifth frame: the count of 5 is shown again with the preset added.
    EXPECT_EQ(genText(runFrame(generator)), "05:00:00:05");
}

TEST(TimecodeGenerator, SeekModeRecordTimecode)
{
    TimecodeSettings settings = settingsAt(Fps25);
    settings.seekModeRecording = true;
    settings.recordSource = TimecodeSourceGen;
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settings);
    const TimecodeMap input{{TimecodeSourceSdi, tc("02:00:00:00", 25)}};
    // Until recording starts, the generated timecode takes the value of the SDI input.
    EXPECT_EQ(genText(runFrame(generator, input)), "02:00:00:00");
    FrameTimecodeContext context{.recording = true, .pausedInSeekMode = true};
    // The input has not moved, so the extra frame shows the recording counting on by itself from
    // the last value.
    EXPECT_EQ(genText(runFrame(generator, input, context)), "02:00:00:01");
    TessarayFrame player(0);
    player.setTimecode(TimecodeSourcePlayback, tc("03:00:00:00", 25));
    // With playback preview on, the player's timecode wins over the SDI input that is still
    // present.
    context = FrameTimecodeContext{.playerFrame = &player, .pausedInSeekMode = true, .playbackPreview = true};
    EXPECT_EQ(genText(runFrame(generator, input, context)), "03:00:00:00");
    EXPECT_EQ(generator.seekModeTimecode().toString(), "03:00:00:00");
}

// ---- Trigger timer.

TimecodeGenerator triggerGenerator(const char* preset = "00:00:00:00")
{
    // Telecine is the type used for the timer tests; free run is shown below to have no trigger
    // timer. The timer is returned at rest, so each test sets it up before starting it.
    TimecodeSettings settings = settingsAt(Fps25, GenTimecodeType::telecine);
    settings.preset = tc(preset, 25);
    TimecodeGenerator generator("CaptureMgr[0]:", plusOneHour);
    generator.load(settings);
    return generator;
}

// The last argument of these calls is true throughout; with false they are refused, as a later
// test shows. At rate 2 each frame moves the timer by 2. Direction 1 runs it backward and
// direction 0 forward.
TEST(TriggerTimer, RunsAtItsRateBothWaysAndStopsAtZero)
{
    TimecodeGenerator generator = triggerGenerator();
    ASSERT_TRUE(generator.hasTriggerTimer());
    EXPECT_EQ(generator.setTriggerTimerTimecode(tc("01:00:00:00", 25), true), TSY_OK);
    EXPECT_EQ(generator.setTriggerTimerRate(2.0f, true), TSY_OK);
    EXPECT_EQ(generator.startTriggerTimer(true), TSY_OK);
    EXPECT_TRUE(generator.isTriggerTimerRunning());
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:02");
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:04");
    EXPECT_EQ(generator.setTriggerTimerDirection(1, true), TSY_OK);
    EXPECT_EQ(generator.getTriggerTimerDirection(), 1);
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:02");

    EXPECT_EQ(generator.setTriggerTimerTimecode(tc("00:00:00:03", 25), true), TSY_OK);
    EXPECT_EQ(generator.setTriggerTimerRate(1.5f, true), TSY_OK);
    // From 3 at rate 1.5 the timer goes to 1.5, shown as 1, then to 0. It stays there, because
    // running backward stops at zero instead of wrapping into the previous day.
    const std::vector<const char*> back{"00:00:00:01", "00:00:00:00", "00:00:00:00"};
    for (const char* expected : back)
        EXPECT_EQ(genText(runFrame(generator)), expected);

    EXPECT_EQ(generator.stopTriggerTimer(true), TSY_OK);
    EXPECT_TRUE(generator.isTriggerTimerStopped());
    // Stopping also puts the direction back to forward.
    EXPECT_EQ(generator.getTriggerTimerDirection(), 0);
    EXPECT_EQ(genText(runFrame(generator)), "00:00:00:00");
}

TEST(TriggerTimer, ResetRestartsAtThePresetAndLoadStopsIt)
{
    TimecodeGenerator generator = triggerGenerator("00:10:00:00");
    generator.setTriggerTimerTimecode(tc("01:00:00:00", 25), true);
    generator.setTriggerTimerRate(3.0f, true);
    generator.setTriggerTimerDirection(1, true);
    generator.startTriggerTimer(true);
    runFrame(generator);
    generator.reset();
    EXPECT_TRUE(generator.isTriggerTimerRunning());
    EXPECT_EQ(generator.getTriggerTimerDirection(), 0);
    // The rate of 3 is gone as well: the timer moves one frame on from the preset. A reset leaves
    // it running.
    EXPECT_EQ(genText(runFrame(generator)), "00:10:00:01");
    // Loading the very same settings is enough to stop the timer and bring back the preset.
    generator.load(generator.settings());
    EXPECT_TRUE(generator.isTriggerTimerStopped());
    EXPECT_EQ(genText(runFrame(generator)), "00:10:00:00");
}

TEST(TriggerTimer, HalfRateMovesWholeFramesOnly)
{
    TimecodeGenerator generator = triggerGenerator();
    generator.setTriggerTimerTimecode(tc("00:00:10:00", 25), true);
    generator.setTriggerTimerRate(0.5f, true);
    generator.startTriggerTimer(true);
    // The part of a frame left over is kept from one frame to the next: 0.5, 1.0, 1.5 and 2.0 are
    // shown as 0, 1, 1 and 2. Rounding each step down separately would leave the timer standing
    // still.
    const std::vector<const char*> expected{"00:00:10:00", "00:00:10:01", "00:00:10:01", "00:00:10:02"};
    for (const char* text : expected)
        EXPECT_EQ(genText(runFrame(generator)), text);
}

TEST(TriggerTimer, SettingATimecodeWithAPresetRunsOnWithoutAJump)
{
    TimecodeGenerator generator = triggerGenerator("00:10:00:00");
    EXPECT_EQ(genText(runFrame(generator)), "00:10:00:00"); // at rest the timer shows the preset
    generator.setTriggerTimerTimecode(tc("01:00:00:00", 25), true);
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:00");
    // The shown value is the preset plus the timer, so the timer itself holds 01:00:00:00 less
    // 00:10:00:00. Without that subtraction the frame above would have shown 01:10:00:00.
    EXPECT_EQ(generator.triggerTimecode().toString(), "00:50:00:00");
    generator.startTriggerTimer(true);
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:01");
    EXPECT_EQ(genText(runFrame(generator)), "01:00:00:02");
}

TEST(TriggerTimer, RunningBackwardAtARateBelowZeroWrapsIntoTheDay)
{
    TimecodeGenerator generator = triggerGenerator();
    generator.setTriggerTimerRate(-1.0f, true);
    generator.startTriggerTimer(true);
    // The direction is forward and only the rate is negative, so the stop at zero does not apply:
    // 0 less 1 wraps to the last frame of the day.
    EXPECT_EQ(genText(runFrame(generator)), "23:59:59:24");
    EXPECT_EQ(generator.setTriggerTimerRate(std::numeric_limits<float>::quiet_NaN(), true), TSY_E_FAIL);
    EXPECT_EQ(generator.setTriggerTimerRate(std::numeric_limits<float>::infinity(), true), TSY_E_FAIL);
    // A refused rate leaves the old one in force, so the timer still steps back by one.
    EXPECT_EQ(genText(runFrame(generator)), "23:59:59:23");
}

TEST(TriggerTimer, RefusedForOtherTypesAndStates)
{
    TimecodeGenerator freeRun("CaptureMgr[0]:", plusOneHour);
    freeRun.load(settingsAt(Fps25, GenTimecodeType::free_run));
    EXPECT_FALSE(freeRun.hasTriggerTimer());
    EXPECT_EQ(freeRun.startTriggerTimer(true), TSY_E_FAIL);
    EXPECT_TRUE(freeRun.isTriggerTimerStopped());
    freeRun.setTriggerTimerRunning(true); // recording does not run it for the other types
    EXPECT_TRUE(freeRun.isTriggerTimerStopped());

    TimecodeGenerator telecine = triggerGenerator();
    // With the last argument false every call is refused, even for the type that has the timer,
    // and none may leave a trace. The checks after them look at the state, the direction and the
    // shown timecode.
    EXPECT_EQ(telecine.startTriggerTimer(false), TSY_E_FAIL);
    EXPECT_EQ(telecine.setTriggerTimerRate(3.0f, false), TSY_E_FAIL);
    EXPECT_EQ(telecine.setTriggerTimerDirection(1, false), TSY_E_FAIL);
    EXPECT_EQ(telecine.setTriggerTimerTimecode(tc("01:00:00:00", 25), false), TSY_E_FAIL);
    EXPECT_EQ(telecine.stopTriggerTimer(false), TSY_E_FAIL);
    EXPECT_TRUE(telecine.isTriggerTimerStopped());
    EXPECT_EQ(telecine.getTriggerTimerDirection(), 0);
    EXPECT_EQ(genText(runFrame(telecine)), "00:00:00:00");
    telecine.setTriggerTimerRunning(true);
    // One frame forward from zero: neither the refused rate of 3, nor the backward direction, nor
    // the hour was kept.
    EXPECT_EQ(genText(runFrame(telecine)), "00:00:00:01");
}

} // namespace
