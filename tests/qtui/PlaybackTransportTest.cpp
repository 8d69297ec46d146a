// The playback manager's transport, tick by tick on a clock the test drives: the frames the
// output airs after play, pause, steps, jumps, go-to-timecode, loops, wind and in and out points,
// of in-memory clips whose frames say their timecode and of an ffmpeg-made movie; the commands
// that say they were carried out; the queue of slider jumps; the clip points kept and brought
// back; and a gang of two managers, which start in the same output frame and line up on timecode.

#include "PlaybackManagerRig.h"

#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The frames of a tick series, then of the next after a command, separated by " | ". Each
// series is taken in a statement of its own: the order in which a call's arguments are
// evaluated is not fixed.
std::string then(const std::string& before, const std::string& after) { return before + " | " + after; }

// Asked to play, then the ten ticks the engine holds the first frame while its play queue fills.
std::string play(PlaybackManagerRig& rig)
{
    rig.manager.playButtonClicked();
    return rig.ticks(10);
}

struct TransportCase {
    const char* name;
    std::function<std::string(PlaybackManagerRig&)> script;
    const char* expected;
    std::vector<uint32_t> lengths = {20};
    // The playlist's own timecode starts here; without it the frames carry the clip's.
    std::optional<uint32_t> playlistStart = {};
};

const TransportCase kTransportCases[] = {
    {"PausePlayPauseAndPlayAgain",
     [](PlaybackManagerRig& rig) {
         std::string seen = play(rig);
         seen = then(seen, rig.ticks(3));
         rig.manager.pauseButtonClicked();
         seen = then(seen, rig.ticks(2));
         rig.manager.playPauseButtonClicked();
         seen = then(seen, rig.ticks(12));
         rig.manager.playPauseButtonClicked();
         return then(seen, rig.ticks(2));
     },
     "0*10 | 0 1 2 | 3*2 | 3*11 4 | 5*2"},
    {"StepsAndJumpsPauseFirst",
     [](PlaybackManagerRig& rig) {
         std::string seen = play(rig);
         seen = then(seen, rig.ticks(3));
         rig.manager.stepForward();
         seen = then(seen, rig.ticks(1));
         rig.manager.jumpForward();
         seen = then(seen, rig.ticks(1));
         rig.manager.jumpForward(5);
         seen = then(seen, rig.ticks(1));
         rig.manager.jumpReverse(3);
         seen = then(seen, rig.ticks(1));
         rig.manager.stepReverse();
         return then(seen, rig.ticks(1));
     },
     "0*10 | 0 1 2 | 3 | 4 | 9 | 6 | 5"},
    // A timecode jump is carried out by the next tick and aired by the one after.
    {"GoToTimecodeInTheClipsOwnTimecode",
     [](PlaybackManagerRig& rig) {
         EXPECT_TRUE(rig.manager.goToTimecode(1012));
         std::string seen = rig.ticks(2);
         EXPECT_TRUE(rig.manager.goToTimecode(5, false, true)) << "an offset from the clip's start";
         return then(seen, rig.ticks(2));
     },
     "0 12 | 12 5"},
    {"GoToTimecodeInThePlaylistsTimecode",
     [](PlaybackManagerRig& rig) {
         EXPECT_TRUE(rig.manager.goToTimecode(5007));
         std::string seen = rig.ticks(1);
         EXPECT_TRUE(rig.manager.goToTimecode(3, false, true));
         seen = then(seen, rig.ticks(1));
         EXPECT_FALSE(rig.manager.goToTimecode(4999)) << "before the playlist's start";
         return then(seen, rig.ticks(1));
     },
     "7 | 3 | 3", {20}, 5000},
    {"LoopModePlaysTheClipAgainUntilSwitchedOff",
     [](PlaybackManagerRig& rig) {
         rig.manager.goToTimecode(1016);
         rig.ticks(2);
         rig.manager.switchLoopMode();
         EXPECT_TRUE(rig.manager.isLoopMode());
         std::string seen = play(rig);
         seen = then(seen, rig.ticks(6));
         rig.manager.switchLoopMode();
         EXPECT_FALSE(rig.manager.isLoopMode());
         return then(seen, rig.ticks(20));
     },
     // The engine cues again at the frame on the air when the mode changes: 1 comes twice.
     "16*10 | 16 17 18 19 0 1 | 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19*2"},
    {"FastForwardTwiceEndsPausedAtNormalSpeedForward",
     [](PlaybackManagerRig& rig) {
         rig.manager.setFastForwardSpeed(2.0f);
         std::string seen = rig.ticks(10);
         seen = then(seen, rig.ticks(10));
         rig.manager.fastForwardButtonClicked();
         EXPECT_EQ(rig.manager.playbackSpeed(), 1.0f);
         EXPECT_TRUE(rig.manager.isPaused());
         rig.manager.rewindButtonClicked();
         rig.manager.rewindButtonClicked();
         EXPECT_EQ(rig.manager.engine().getPlayDirection(), 1) << "a second rewind press turns forward";
         return then(seen, rig.ticks(2));
     },
     // The new speed holds from the next frame shown, not after the frames already queued.
     "0*10 | 0 2 4 6 8 10 12 14 16 18 | 18*2"},
    {"ReversePlayRunsBackwards",
     [](PlaybackManagerRig& rig) {
         rig.manager.goToTimecode(1010);
         rig.ticks(2);
         rig.manager.reversePlayButtonClicked();
         std::string seen = rig.ticks(10);
         return then(seen, rig.ticks(3));
     },
     "10*10 | 10 9 8"},
    // Timecode texts of the clip's own timecode: 00:00:40:02 is frame 1002 at 25, the clip's
    // third frame.
    {"InAndOutTimecodesBoundPlayAndTheInOutLoop",
     [](PlaybackManagerRig& rig) {
         rig.manager.setPlaylistInPointTimecode("00:00:40:02");
         rig.manager.setPlaylistOutPointTimecode("00:00:40:05");
         rig.manager.playButtonClicked(true);
         std::string seen = rig.ticks(10);
         seen = then(seen, rig.ticks(6));
         rig.manager.switchInOutLoopMode();
         rig.manager.playButtonClicked(true);
         return then(seen, rig.ticks(16));
     },
     "0*10 | 0 2 3 4 5*2 | 5*11 2 3 4 5 2"},
    {"ClipNavigationPausesAndTheAndPlayFormsPlay",
     [](PlaybackManagerRig& rig) {
         rig.manager.setPlaylistCueBehavior(ChannelSpecificSettings::CueStartOfNext);
         rig.manager.goToNextClipClicked();
         std::string seen = rig.ticks(1);
         rig.manager.goToPreviousClipAndPlayClicked();
         seen = then(seen, rig.ticks(10));
         return then(seen, rig.ticks(2));
     },
     "1000 | 0*10 | 0 1", {5, 5}},
};

class Transport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(Transport, TheOutputAirsTheFramesTheCommandAsksFor)
{
    PlaybackManagerRig rig;
    rig.loadCounting(GetParam().lengths, 1000, GetParam().playlistStart);
    EXPECT_EQ(GetParam().script(rig), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PlaybackManager, Transport, ::testing::ValuesIn(kTransportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackTransportTest, TheOperatorsCommandsSayTheyWereCarriedOut)
{
    const struct {
        const char* name;
        std::function<void(PlaybackManager&)> command;
        int actions;
    } rows[] = {
        {"play", [](PlaybackManager& m) { m.playButtonClicked(); }, 1},
        {"reverse play", [](PlaybackManager& m) { m.reversePlayButtonClicked(); }, 0},
        {"pause", [](PlaybackManager& m) { m.pauseButtonClicked(); }, 1},
        {"go to start and wait", [](PlaybackManager& m) { m.goToStartAndWait(); }, 1},
        {"go to in point", [](PlaybackManager& m) { m.goToInPoint(); }, 0},
        {"fast forward speed", [](PlaybackManager& m) { m.setFastForwardSpeed(3.0f); }, 2},
        {"jog", [](PlaybackManager& m) { m.jogReverse(0.5f); }, 1},
        {"in-out loop", [](PlaybackManager& m) { m.switchInOutLoopMode(); }, 0},
        {"playlist loop", [](PlaybackManager& m) { m.switchLoopModeInPlaylist(); }, 1},
        {"step mode", [](PlaybackManager& m) { m.switchStepMode(); }, 0},
        {"jump", [](PlaybackManager& m) { m.jumpReverse(); }, 1},
        {"next clip and play", [](PlaybackManager& m) { m.goToNextClipAndPlayClicked(); }, 0},
        {"go to a clip timecode", [](PlaybackManager& m) { m.goToTimecode(1003); }, 0},
        {"playlist in point", [](PlaybackManager& m) { m.setPlaylistInPoint(); }, 1},
        {"playlist in point frame", [](PlaybackManager& m) { m.setPlaylistInPointFrame(3); }, 0},
        {"clip in and out frames", [](PlaybackManager& m) { m.setClipInOutFrames(1002, 1004); }, 1},
    };
    PlaybackManagerRig rig;
    rig.loadCounting({20});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy actions(&rig.manager, &PlaybackManager::playbackAction);
        row.command(rig.manager);
        EXPECT_EQ(actions.count(), row.actions);
    }
}

TEST(PlaybackTransportTest, PlayModeSwitchesFallBackToTheirOwnModes)
{
    PlaybackManagerRig rig;
    rig.loadCounting({20});
    PlaybackManager& m = rig.manager;
    m.switchLoopModeInPlaylist();
    EXPECT_TRUE(m.isPlaylistLoopMode());
    m.switchLoopModeInPlaylist();
    EXPECT_EQ(m.engine().getPlayMode(), kPlayModePlaylist) << "play-through, not normal";
    m.switchRLoopModeInPlaylist();
    EXPECT_TRUE(m.isRLoopMode());
    m.switchRLoopModeInPlaylist();
    EXPECT_EQ(m.engine().getPlayMode(), kPlayModePlaylist);
    m.switchRLoopMode();
    m.switchRLoopMode();
    EXPECT_EQ(m.engine().getPlayMode(), kPlayModeNormal);
    m.setLoopMode();
    EXPECT_TRUE(m.isLoopMode());

    QSignalSpy step(&m, &PlaybackManager::stepModeChanged);
    m.playButtonClicked();
    m.switchStepMode();
    EXPECT_TRUE(m.isStepMode());
    EXPECT_FALSE(m.isPlaying()) << "entering step mode pauses";
    m.switchStepMode();
    EXPECT_FALSE(m.isStepMode());
    EXPECT_FALSE(m.isPlaying()) << "leaving it does not play";
    EXPECT_EQ(step.count(), 2);
}

// Slider moves while a jump is under way: the newest waits, those between are dropped, and the
// waiting one goes out when the jump in flight is done and is then itself the one in flight.
TEST(PlaybackTransportTest, TheJumpQueueKeepsOneJumpInFlightAndOnlyTheNewestWaiting)
{
    PlaybackManagerRig rig;
    rig.loadCounting({60});
    QSignalSpy complete(&rig.manager, &PlaybackManager::jumpComplete);
    // The engine gives up on a jump that does not arrive within a few ticks.
    const auto ticksUntilComplete = [&] {
        const int before = complete.count();
        std::string seen;
        // Appended piece by piece: g++ 12 at -O3 takes the sum of a literal and a string for an overrun.
        for (int tick = 0; tick < 50 && complete.count() == before && !::testing::Test::HasFatalFailure(); ++tick) {
            if (!seen.empty())
                seen += " ";
            seen += rig.ticks(1);
        }
        EXPECT_GT(complete.count(), before) << "no jump completed";
        return seen;
    };
    rig.manager.setPlaylistPositionFrames(10);
    rig.manager.setPlaylistPositionFrames(20);
    rig.manager.setPlaylistPositionFrames(30);
    std::string seen = ticksUntilComplete();
    rig.manager.setPlaylistPositionFrames(40);
    rig.manager.setPlaylistPositionFrames(45);
    seen = then(seen, ticksUntilComplete());
    seen = then(seen, ticksUntilComplete());
    EXPECT_EQ(seen, "10 | 30 | 45");
    EXPECT_EQ(rig.manager.playlistCurrentTimecodeFrames(), 45u);

    rig.manager.setPlaylistPosition(0.5f); // the slider: half of the 59 frames after the first
    seen = ticksUntilComplete();
    EXPECT_EQ(seen.substr(0, 2), "29");
}

TEST(PlaybackTransportTest, ClipPointsAreKeptAndBroughtBackWithTheirFlags)
{
    PlaybackManagerRig rig;
    rig.loadCounting({20});
    PlaybackManager& m = rig.manager;
    EXPECT_FALSE(m.setClipInOutFrames(999, 1004)) << "before the clip's start";
    EXPECT_FALSE(m.clipInPointEnabled());
    ASSERT_TRUE(m.setClipInOutFrames(1003, 1012));
    EXPECT_EQ(m.clipStartPosition(), 3.0f / 19.0f);
    EXPECT_EQ(m.clipEndPosition(), 12.0f / 19.0f);
    m.backupInOut();

    m.setClipStartPosition(1.0f);
    EXPECT_EQ(m.clipStartPosition(), m.clipEndPosition()) << "the in point stops at the out point";
    m.setClipEndPosition(0.0f);
    EXPECT_EQ(m.clipEndPosition(), m.clipStartPosition());
    m.setClipOutPointEnabled(false);
    EXPECT_FALSE(m.clipOutPointEnabled());
    m.restoreInOut();
    EXPECT_TRUE(m.clipInPointEnabled());
    EXPECT_TRUE(m.clipOutPointEnabled());
    EXPECT_EQ(m.clipStartPosition(), 3.0f / 19.0f);
    EXPECT_EQ(m.clipEndPosition(), 12.0f / 19.0f);

    EXPECT_TRUE(m.setInOutTimecodesFromString("00:00:40:01", "00:00:40:02"));
    EXPECT_EQ(m.clipStartPosition(), 1.0f / 19.0f);
    EXPECT_FALSE(m.setInOutTimecodesFromString("00:00:40:05", "00:00:40:02")) << "out before in";
}

TEST(PlaybackTransportTest, PlaylistPointsAndTimecodeOffsetsCountFromWhereTheTimecodeStarts)
{
    PlaybackManagerRig rig;
    rig.loadCounting({20}, 90000); // 01:00:00:00 at 25
    PlaybackManager& m = rig.manager;
    EXPECT_EQ(m.startTC(), 90000u);
    EXPECT_EQ(m.startOffset("01:00:10:00", true), 90250u);
    EXPECT_EQ(m.startOffset("01:00:10:00", false), 250u);
    EXPECT_EQ(m.startOffset("00:59:59:00", false), 0u) << "before the clip's start";

    m.setPlaylistInPointTimecode("00:00:00:03");
    EXPECT_FALSE(m.playlistInPointEnabled()) << "a timecode before the playlist's start";
    m.setPlaylistInPointTimecode("not a timecode");
    EXPECT_FALSE(m.playlistInPointEnabled());
    m.setPlaylistInOutFrames(90004, 90009);
    EXPECT_EQ(m.playlistInTimecodeInClip().toStdString(), "01:00:00:04");
    EXPECT_EQ(m.playlistOutTimecodeInClip().toStdString(), "01:00:00:09");
    m.setPlaylistStartPosition(1.0f);
    EXPECT_EQ(m.playlistStartPosition(), m.playlistEndPosition()) << "the in point stops at the out point";
    m.clearPlaylistInPoint();
    m.clearPlaylistOutPoint();
    EXPECT_EQ(m.playlistInTimecodeInClip().toStdString(), "01:00:00:00");
    EXPECT_EQ(m.playlistOutTimecodeInClip().toStdString(), "01:00:00:19");

    // The points of playInOutButtonClicked are offsets from the clip's start.
    m.playInOutButtonClicked(2, 4);
    EXPECT_EQ(m.playlistInTimecodeInClip().toStdString(), "01:00:00:02");
    EXPECT_TRUE(m.playInOutEnabled());
    EXPECT_EQ(rig.ticks(12), "0*11 2") << "the engine goes to the in point as it starts";
    EXPECT_EQ(m.playlistEditCurrentTimecode().toStdString(), "00:00:00:00") << "at the in point";
    EXPECT_EQ(rig.ticks(1), "3");
    EXPECT_EQ(m.playlistEditCurrentTimecode().toStdString(), "00:00:00:01");
    m.clearPlaylistInPoint();
    EXPECT_EQ(m.playlistCurrentTimecodeFrames(), 3u);
    EXPECT_EQ(m.playlistEditCurrentTimecode().toStdString(), "00:00:00:03") << "without an in point, from the start";
    m.setPlayInOutEnabled(false);
    EXPECT_FALSE(m.playInOutEnabled());
}

// A movie decoded as the program decodes it: 50 frames of ProRes from 10:00:00:00 at 25, each
// aired frame named by its timecode's distance from the clip's start.
TEST(PlaybackTransportTest, AnFfmpegMovieAirsTheFramesOfTheTimecodesAskedFor)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    rig.load(TessarayPlaylist::createFromTakes(rig.clips.db, {TYDbTakeInfo()}, {movie}, {}), 10 * 3600 * 25);
    PlaybackManager& m = rig.manager;
    EXPECT_EQ(m.startOffset("10:00:01:05", false), 30u);
    EXPECT_TRUE(m.goToTimecode(m.startOffset("10:00:01:05", true)));
    std::string seen = rig.ticks(2);
    m.playButtonClicked();
    seen = then(seen, rig.ticks(13));
    m.pauseButtonClicked();
    seen = then(seen, rig.ticks(1));
    m.stepReverse();
    seen = then(seen, rig.ticks(1));
    m.jumpForward(15);
    seen = then(seen, rig.ticks(1));
    m.switchLoopMode();
    m.playButtonClicked();
    seen = then(seen, rig.ticks(16));
    // The frame on its way when the pause came is aired; the loop goes back to the clip's start.
    EXPECT_EQ(seen, "0 30 | 30*11 31 32 | 33 | 32 | 47 | 47*11 48 49 0 1 2");
    EXPECT_EQ(m.clipCurrentTimecode().toStdString(), "10:00:00:02");
}

// Two channels of the play gang, each with its own manager and output.
class PlaybackGangTransportTest : public ::testing::Test {
protected:
    PlaybackGangTransportTest()
    {
        for (int i = 0; i < 2; ++i) {
            channels[i] = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               uint64_t(i), &owner);
            channels[i]->setPlaybackGangMember(&rigs[i].manager);
        }
    }
    ~PlaybackGangTransportTest() override
    {
        for (ChannelUIManager* channel : channels)
            gang.removeChannel(channel);
    }

    // Each output ticked once in turn: a frame pair per tick, "first/second".
    std::string ticksOfBoth(int count)
    {
        std::string seen;
        for (int i = 0; i < count; ++i)
            seen += (i > 0 ? " " : "") + rigs[0].ticks(1) + "/" + rigs[1].ticks(1);
        return seen;
    }

    // The gang's prefs.ini goes to the working folder of the second rig's database.
    PlaybackManagerRig rigs[2];
    QObject owner;
    ChannelUIManager* channels[2] = {};
    PlaybackGang gang;
};

TEST_F(PlaybackGangTransportTest, GangedChannelsStartInTheSameOutputFrameAndLineUpOnTimecode)
{
    rigs[0].loadCounting({30}, 1000);
    rigs[1].loadCounting({30}, 1010); // starts ten frames later in the day
    QSignalSpy inGang(&rigs[0].manager, &PlaybackManager::inGangChanged);
    gang.addChannel(channels[0]);
    gang.addChannel(channels[1]);
    EXPECT_TRUE(rigs[0].manager.inGang());
    EXPECT_EQ(inGang.count(), 1);

    rigs[1].manager.setPlaylistPositionFrames(5); // 00:00:40:15 for both
    ticksOfBoth(3);
    EXPECT_EQ(rigs[0].manager.playlistCurrentTimecodeFrames(), 15u);
    EXPECT_EQ(rigs[1].manager.playlistCurrentTimecodeFrames(), 5u);

    rigs[0].manager.playButtonClicked();
    EXPECT_EQ(ticksOfBoth(13), "15/5 15/5 15/5 15/5 15/5 15/5 15/5 15/5 15/5 15/5 15/5 16/6 17/7");
    rigs[1].manager.pauseButtonClicked(true); // this channel alone
    EXPECT_EQ(ticksOfBoth(2), "18/8 19/8");
    rigs[1].manager.pauseButtonClicked();
    EXPECT_FALSE(rigs[0].manager.isPlaying());

    rigs[1].manager.switchInOutLoopMode();
    EXPECT_TRUE(rigs[0].manager.isInOutLoopMode()) << "every member toggles once";
    EXPECT_TRUE(rigs[1].manager.isInOutLoopMode());
    EXPECT_TRUE(rigs[1].manager.goToTimecode(1020));
    ticksOfBoth(2);
    EXPECT_EQ(rigs[0].manager.playlistCurrentTimecodeFrames(), 20u);
    EXPECT_EQ(rigs[1].manager.playlistCurrentTimecodeFrames(), 10u);

    gang.removeChannel(channels[0]);
    EXPECT_FALSE(rigs[0].manager.inGang());
    EXPECT_EQ(inGang.count(), 2);
    rigs[0].manager.switchStepMode();
    EXPECT_FALSE(rigs[1].manager.isStepMode()) << "no longer ganged";
}

} // namespace
