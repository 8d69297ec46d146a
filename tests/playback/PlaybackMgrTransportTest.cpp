// The playback manager under transport commands, tick by tick on a clock the test drives: what
// the output gets after load, play, pause, steps, jumps, speed and direction changes, loops and
// in and out points, and that an unload in any state ends with every clip idle.

#include "PlaybackMgrTestSupport.h"

#include "utils/ShuttleSpeed.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Script = std::function<std::string(PlaybackRig&)>;

// One row of the table: the script drives a fresh rig holding one clip per entry of lengths and
// returns what the output got, which must equal expected character for character.
struct TransportCase {
    const char* name;
    std::vector<uint32_t> lengths;
    Script script;
    const char* expected;
};

// The frames of a tick series, then of the next after a command, separated by " | ". Each
// series is taken in a statement of its own: the order in which a call's arguments are
// evaluated is not fixed.
std::string then(const std::string& before, const std::string& after)
{
    // Runs are merged within one series only, since each call of ticks empties the output. A frame
    // held across a command therefore shows on both sides of the bar, as in "0:0 | 0:0*10".
    return before + " | " + after;
}

// Loaded, shown paused on its first frame, then asked to play and given the ten held ticks.
std::string loadAndPlay(PlaybackRig& rig)
{
    // Without a tick nothing is taken from the output, so the first tick is what brings the paused
    // first frame into the text.
    EXPECT_TRUE(rig.load());
    std::string seen = rig.ticks(1);
    rig.manager.play();
    return then(seen, rig.ticks(10));
}

// The rig's clips count at 25 frames a second, so 1000 gives 00:00:40:00 and 997 gives
// 00:00:39:22.
TessarayTimecode at(uint32_t frames)
{
    return TessarayTimecode(frames, false, 25);
}

const TransportCase kCases[] = {
    {"PlayHoldsTenTicksThenPlaysEveryFrameAndPausesAtTheEnd", {6},
     [](PlaybackRig& rig) {
         std::string seen = loadAndPlay(rig);
         // Six frames in eight ticks: the last two ticks repeat frame 5, which makes its run three
         // long.
         seen = then(seen, rig.ticks(8));
         EXPECT_EQ(rig.manager.getState(), TessarayPlaybackMgr::StatePaused);
         return seen;
     },
     "0:0 | 0:0*10 | 0:0 0:1 0:2 0:3 0:4 0:5*3"},
    {"PauseHoldsAndPlayGoesOn", {12},
     [](PlaybackRig& rig) {
         std::string seen = loadAndPlay(rig);
         seen = then(seen, rig.ticks(3));
         rig.manager.pause();
         seen = then(seen, rig.ticks(2));
         rig.manager.play();
         // Thirteen ticks are the ten held ones and three of play. The first tick of play shows
         // frame 3 once more, hence a run of eleven before 4 and 5.
         return then(seen, rig.ticks(13));
     },
     "0:0 | 0:0*10 | 0:0 0:1 0:2 | 0:3*2 | 0:3*11 0:4 0:5"},
    {"StepsMoveOneFrameWhilePaused", {8},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         EXPECT_EQ(rig.manager.stepForward(false), TSY_OK);
         seen = then(seen, rig.ticks(1));
         EXPECT_EQ(rig.manager.stepForward(false), TSY_OK);
         seen = then(seen, rig.ticks(1));
         EXPECT_EQ(rig.manager.stepReverse(false), TSY_OK);
         seen = then(seen, rig.ticks(1));
         // A field step from frame 1 leaves the same picture number, so 0:1 comes again; the
         // second field step then reaches frame 2.
         EXPECT_EQ(rig.manager.stepForward(true), TSY_OK) << "to the second field only";
         seen = then(seen, rig.ticks(1));
         EXPECT_EQ(rig.manager.stepForward(true), TSY_OK);
         return then(seen, rig.ticks(1));
     },
     "0:0 | 0:1 | 0:2 | 0:1 | 0:1 | 0:2"},
    {"JumpsAcrossClipsLandOnThePlaylistPosition", {4, 5, 6},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         // Position 6 lies past the four frames of clip 0, so it is offset 2 of clip 1.
         EXPECT_TRUE(rig.manager.jumpToFramePlaylist(6, true));
         seen = then(seen, rig.ticks(1));
         // Five on from position 6 is 11; the first two clips hold nine frames, which leaves
         // offset 2 of clip 2.
         EXPECT_TRUE(rig.manager.jumpToFrameOffsetPlaylist(5, 1));
         seen = then(seen, rig.ticks(1));
         // Twenty back from position 11 would fall before the start, and the jump still succeeds,
         // landing on position 0.
         EXPECT_TRUE(rig.manager.jumpToFrameOffsetPlaylist(20, -1));
         seen = then(seen, rig.ticks(1));
         // This jump takes the clip's own frame number, 1003 here, and not an offset or a playlist
         // position.
         EXPECT_TRUE(rig.manager.jumpToFrameClip(int32_t(PlaybackRig::startOf(0) + 3)));
         return then(seen, rig.ticks(1));
     },
     "0:0 | 1:2 | 2:2 | 0:0 | 0:3"},
    {"PlayCrossesClipEndsWithoutALostOrRepeatedFrame", {3, 2, 3},
     [](PlaybackRig& rig) {
         // With this mode play runs on into the next clip. The clips hold 3 + 2 + 3 = 8 frames, so
         // ten ticks leave two repeats of the last one.
         rig.manager.setEndOfClipMode(2);
         const std::string seen = loadAndPlay(rig);
         return then(seen, rig.ticks(10));
     },
     "0:0 | 0:0*10 | 0:0 0:1 0:2 1:0 1:1 2:0 2:1 2:2*3"},
    {"EndOfClipModeOnePausesOnTheNextClipsFirstFrameAndPlaysOnFromIt", {3, 3},
     [](PlaybackRig& rig) {
         // No end of clip mode is set here, so the case rests on the manager's default. Three
         // ticks play clip 0 and the other three hold the first frame of clip 1.
         std::string seen = loadAndPlay(rig);
         seen = then(seen, rig.ticks(6));
         EXPECT_EQ(rig.manager.getState(), TessarayPlaybackMgr::StatePaused);
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         return then(seen, rig.ticks(4));
     }, "0:0 | 0:0*10 | 0:0 0:1 0:2 1:0*3 | 1:0*10 | 1:0 1:1 1:2*2"},
    {"DoubleSpeedAndReverse", {40},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         EXPECT_TRUE(rig.manager.jumpToFramePlaylist(10, false));
         seen = then(seen, rig.ticks(1));
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         EXPECT_TRUE(rig.manager.setPlaybackSpeed(2));
         // Eleven ticks make ten moves of two frames, from 10 to 30.
         seen = then(seen, rig.ticks(11));
         EXPECT_TRUE(rig.manager.setPlaybackSpeed(1));
         EXPECT_TRUE(rig.manager.setPlayDirection(-1));
         // The first tick after the turn shows frame 30 again, and only the next ones count down.
         return then(seen, rig.ticks(4));
     },
     "0:0 | 0:10 | 0:10*10 | 0:10 0:12 0:14 0:16 0:18 0:20 0:22 0:24 0:26 0:28 0:30 | 0:30 0:29 0:28 0:27"},
    {"ASlowSpeedMovesItsFractionOfAFrameEachTick", {40},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         EXPECT_TRUE(rig.manager.jumpToFramePlaylist(10, false));
         seen = then(seen, rig.ticks(1));
         // A quarter is exact in binary, so the position reaches 11 after exactly four ticks and
         // 12 after eight, with no rounding to shift a run.
         EXPECT_TRUE(rig.manager.setPlaybackSpeed(0.25f));
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         return then(seen, rig.ticks(9));
     },
     "0:0 | 0:10 | 0:10*10 | 0:10*4 0:11*4 0:12"},
    {"LoopModePlaysTheClipAgain", {4},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         EXPECT_TRUE(rig.manager.setPlayMode(kPlayModeLoop));
         std::string seen = rig.ticks(1);
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         // Nine ticks are two full rounds of four frames and the first frame of a third, so both
         // wraps are seen without a repeat at the seam.
         return then(seen, rig.ticks(9));
     },
     "0:0 | 0:0*10 | 0:0 0:1 0:2 0:3 0:0 0:1 0:2 0:3 0:0"},
    {"PlaylistInAndOutPointsBoundPlay", {4, 4},
     [](PlaybackRig& rig) {
         rig.manager.setEndOfClipMode(2);
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         // Setting the in point also moves the paused picture there: the next tick shows 0:2 with
         // no jump asked for.
         EXPECT_TRUE(rig.manager.setPlaylistInPoint(2, true));
         seen = then(seen, rig.ticks(1));
         // Position 5 is offset 1 of clip 1. The out point itself is still shown, and play then
         // holds on it.
         EXPECT_TRUE(rig.manager.setPlaylistOutPoint(5, true));
         // The playlist points bound play in playlist mode.
         EXPECT_TRUE(rig.manager.setPlaylistMode(true));
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         return then(seen, rig.ticks(6));
     },
     "0:0 | 0:2 | 0:2*10 | 0:2 0:3 1:0 1:1*3"},
    {"JumpToTimecodeInsideTheClip", {30},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         rig.manager.jumpToTimecode(at(PlaybackRig::startOf(0) + 25), false);
         // Two ticks are needed: the first after a timecode jump still shows the old frame, the
         // second the target. The playlist jumps in the cases above show theirs on the first.
         return then(seen, rig.ticks(2));
     },
     "0:0 | 0:0 0:25"},
    {"JumpToTimecodeBeforeTheClipFakesAPreroll", {10},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         // 997 is three frames before the clip begins, so no clip frame exists for it and the
         // output gets a frame named by its timecode alone.
         rig.manager.jumpToTimecode(at(PlaybackRig::startOf(0) - 3), false);
         seen = then(seen, rig.ticks(2));
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         // Three ticks count 997 to 999, and the fourth shows the clip's real first frame, 1000,
         // with no gap or repeat.
         return then(seen, rig.ticks(6));
     },
     "0:0 | 0:0 P00:00:39:22 | P00:00:39:22*10 | P00:00:39:22 P00:00:39:23 P00:00:39:24 0:0 0:1 0:2"},
    {"AFakePrerollPlayedBackwardsCountsDown", {10},
     [](PlaybackRig& rig) {
         EXPECT_TRUE(rig.load());
         std::string seen = rig.ticks(1);
         rig.manager.jumpToTimecode(at(PlaybackRig::startOf(0) - 3), false);
         seen = then(seen, rig.ticks(2));
         // Set before play, so the ten held ticks stay on 997 and the count then goes down, away
         // from the clip.
         EXPECT_TRUE(rig.manager.setPlayDirection(-1));
         rig.manager.play();
         seen = then(seen, rig.ticks(10));
         return then(seen, rig.ticks(3));
     },
     "0:0 | 0:0 P00:00:39:22 | P00:00:39:22*10 | P00:00:39:22 P00:00:39:21 P00:00:39:20"},
};

// A deck's speed byte N asks for 10^(N/32 - 2) times play speed. Asked while the frames of a
// fast wind are already scheduled, the new speed holds from the next frame shown: the first tick
// shows frame 60, each later one moves on by the speed.
TEST(PlaybackMgrTransport, ADeckSpeedByteMovesTheFramesItsSpeedSays)
{
    // The first tick only shows frame 60, so n ticks make n - 1 moves, and a fraction is dropped.
    // Byte 32 gives 25 moves of 0.1, or 2.5, which shows 62; byte 96 gives 4 moves of 10, which
    // shows 100.
    const struct {
        uint8_t speedByte;
        int ticks;
        uint32_t shown; // the frame the last tick shows
    } rows[] = {
        {10, 49, 61},  // 0.021: one frame in 48 ticks
        {32, 26, 62},  // 0.1
        {64, 9, 68},   // 1.0
        {96, 5, 100},  // 10.0
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.speedByte));
        // A new rig for each row, so no position or speed carries over; 200 frames keep every row
        // clear of the clip's end.
        PlaybackRig rig({200});
        ASSERT_TRUE(rig.load());
        rig.ticks(1);
        ASSERT_TRUE(rig.manager.jumpToFramePlaylist(60, false));
        rig.ticks(1);
        ASSERT_TRUE(rig.manager.setPlaybackSpeed(4.0f));
        rig.manager.play();
        // The text is thrown away, but the call also empties the output, so that the count below
        // covers this row's ticks alone.
        rig.ticks(10);
        ASSERT_TRUE(rig.manager.setPlaybackSpeed(shuttleSpeedFromData(row.speedByte, 0)));
        for (int i = 0; i < row.ticks; ++i)
            rig.tickOnce();
        const std::vector<PushedFrame> pushed = rig.output.takePushed();
        // Each tick must push exactly one frame. The check is fatal because front and back need a
        // vector that isn't empty.
        ASSERT_EQ(pushed.size(), size_t(row.ticks));
        // The cast keeps the low half of the id, the frame number, and drops the clip index in the
        // high half.
        EXPECT_EQ(uint32_t(pushed.front().id) - PlaybackRig::startOf(0), 60u);
        EXPECT_EQ(uint32_t(pushed.back().id) - PlaybackRig::startOf(0), row.shown);
    }
}

class Transport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(Transport, TheOutputGetsTheFramesTheCommandsAskFor)
{
    // The rig's destructor unloads while the clock goes on ticking, so each case also runs an
    // unload from whatever state its script left.
    PlaybackRig rig(GetParam().lengths);
    EXPECT_EQ(GetParam().script(rig), GetParam().expected);
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(PlaybackMgr, Transport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
