// What the playback manager's ticks put on each frame and report: the completion of jumps,
// the speed and direction signals, muted and reversed audio, the overlay texts; and its in and
// out points, its answers with nothing loaded, and the signals the interface repeats.

#include "PlaybackMgrTestSupport.h"

#include "../support/QtApplication.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using State = TessarayPlaybackMgr::State;

// Loaded, paused on its first frame.
void loadPaused(PlaybackRig& rig)
{
    // An ASSERT that fails here ends this helper only; the calling test still runs on.
    ASSERT_TRUE(rig.load());
    // The load leaves the manager in pre-roll, and the tick that finds the first frame decoded
    // turns it to paused.
    rig.ticks(1);
    ASSERT_EQ(rig.manager.getState(), State::StatePaused);
}

// Loaded and playing its first frame.
void loadPlaying(PlaybackRig& rig)
{
    loadPaused(rig);
    rig.manager.play();
    // play() only files a request. The state changes to playing within these eleven ticks, so a
    // test that needs running playback cannot check right after the command.
    rig.ticks(11);
    ASSERT_EQ(rig.manager.getState(), State::StatePlaying);
}

TEST(PlaybackMgrJumps, JumpCompleteComesWhenTheTargetIsShownOrItsWaitRunsOut)
{
    PlaybackRig rig({20});
    loadPaused(rig);
    QSignalSpy complete(&rig.manager, &TessarayPlaybackMgr::jumpComplete);
    ASSERT_TRUE(rig.manager.jumpToFramePlaylist(5, true));
    rig.ticks(1);
    EXPECT_EQ(complete.count(), 1) << "the target is on the output at the first tick";

    // A position no clip holds is never reached: each time-out waits one tick longer, up to 7.
    std::vector<int> waits;
    // The jumps share one rig, because the manager's wait grows from one time-out to the next.
    for (int jump = 0; jump < 7; ++jump) {
        complete.clear();
        // The playlist has 20 frames, yet the jump to 500 is accepted; only the completion tells
        // that the wait ran out.
        ASSERT_TRUE(rig.manager.jumpToFramePlaylist(500, true));
        int ticks = 0;
        // The limit of 20 ends the loop if the signal never comes, and the wrong count then shows
        // in the list below.
        while (complete.isEmpty() && ticks < 20) {
            rig.ticks(1);
            ++ticks;
        }
        waits.push_back(ticks);
    }
    // The first time-out takes two ticks, the sixth seven, and the seventh stays at seven.
    EXPECT_EQ(waits, (std::vector<int>{2, 3, 4, 5, 6, 7, 7}));
    ASSERT_TRUE(rig.manager.jumpToFramePlaylist(3, false));
    complete.clear();
    rig.ticks(3);
    EXPECT_EQ(complete.count(), 0) << "a jump without notification reports nothing";
}

TEST(PlaybackMgrJumps, ATimecodeJumpCompletesNoEarlierThanTheThirdFrameAfterIt)
{
    PlaybackRig rig({60});
    loadPaused(rig);
    QSignalSpy complete(&rig.manager, &TessarayPlaybackMgr::jumpTCComplete);
    rig.manager.jumpToTimecode(TessarayTimecode(PlaybackRig::startOf(0) + 30, false, 25), false);
    // The text names clip and frame of what was put out, with repeats as a factor: the first tick
    // still shows frame 0, the next two show frame 30.
    EXPECT_EQ(rig.ticks(3), "0:0 0:30*2") << "carried out by the first tick after the request";
    EXPECT_EQ(complete.count(), 0);
    rig.ticks(1);
    EXPECT_EQ(complete.count(), 1) << "the third frame after the jump shows its timecode";
    rig.ticks(2);
    // The completion is reported once; further ticks on the same frame do not repeat it.
    EXPECT_EQ(complete.count(), 1);
}

TEST(PlaybackMgrSignals, ASpeedChangeIsReportedAtTheNextTick)
{
    PlaybackRig rig({80});
    loadPlaying(rig);
    QSignalSpy speed(&rig.manager, &TessarayPlaybackMgr::playbackSpeedChanged);
    QSignalSpy forward(&rig.manager, &TessarayPlaybackMgr::fastForwardChanged);
    QSignalSpy state(&rig.manager, &TessarayPlaybackMgr::playStateChanged);
    // How often each signal must come for one change of speed.
    struct Step {
        float speed;
        int speeds, forwards, states;
    };
    // Only crossing normal speed changes what fast forward shows.
    for (const Step& step : {Step{2.0f, 1, 1, 1}, Step{3.0f, 1, 0, 1}, Step{1.0f, 1, 1, 1}}) {
        SCOPED_TRACE(step.speed);
        speed.clear();
        forward.clear();
        state.clear();
        ASSERT_TRUE(rig.manager.setPlaybackSpeed(step.speed));
        EXPECT_EQ(speed.count(), 0) << "the command itself tells nothing";
        rig.ticks(1);
        EXPECT_EQ(speed.count(), step.speeds);
        EXPECT_EQ(forward.count(), step.forwards);
        EXPECT_EQ(state.count(), step.states);
        EXPECT_EQ(rig.manager.isFastForward(), step.speed > 1.0f);
        EXPECT_FALSE(rig.manager.isRewind());
    }
}

TEST(PlaybackMgrAudio, OnlyNormalPlayOrAScrubbedMoveIsHeardAndReversePlaysItBackwards)
{
    struct Case {
        const char* name;
        float speed;
        int32_t direction;
        bool scrub;
        bool muted;
    };
    const Case cases[] = {
        {"Normal", 1.0f, 1, false, false},
        {"Fast", 2.0f, 1, false, true},
        {"Reverse", 1.0f, -1, false, true},
        {"ScrubbedReverse", 1.0f, -1, true, false},
    };
    // Four sample frames for a video frame are enough to tell forward from reversed order.
    constexpr uint32_t kSamples = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackRig rig({60}, nullptr, kSamples);
        ASSERT_TRUE(rig.load());
        rig.ticks(1);
        // Starts in the middle of the 60 frames, so the reverse cases have room to run back.
        ASSERT_TRUE(rig.manager.jumpToFramePlaylist(30, false));
        rig.manager.setScrubAudio(c.scrub);
        rig.manager.play();
        rig.ticks(11);
        ASSERT_TRUE(rig.manager.setPlaybackSpeed(c.speed));
        ASSERT_TRUE(rig.manager.setPlayDirection(c.direction));
        // These ticks carry the new speed and direction through to the output. The frame of the
        // single tick after them is the one examined, which is why exactly one push is expected.
        rig.ticks(2);
        rig.tickOnce();
        const std::vector<PushedFrame> pushed = rig.output.takePushed();
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(pushed[0].muted, c.muted);
        ASSERT_TRUE(pushed[0].audio);
        const auto* samples = reinterpret_cast<const int16_t*>(pushed[0].audio->data());
        // The reader numbers its samples: frame index times 100 plus the place in the frame. Frame
        // 28 holds 2800 to 2803, and played backwards it must read 2803, 2802, 2801, 2800.
        const int16_t first = int16_t((uint32_t(pushed[0].id) - PlaybackRig::startOf(0)) * 100);
        // A muted frame still carries its samples, in forward order; only the flag silences it.
        // Reversal is therefore expected in the scrubbed case alone.
        const bool reversed = c.direction == -1 && !c.muted;
        // Two values belong to a sample frame, and the first of each pair is compared.
        for (uint32_t s = 0; s < kSamples; ++s)
            EXPECT_EQ(samples[2 * s], first + int16_t(reversed ? kSamples - 1 - s : s)) << "sample frame " << s;
    }
}

TEST(PlaybackMgrOverlay, EveryFrameCarriesTheChannelTransportTimecodesAndFileName)
{
    PlaybackRig rig({50});
    loadPaused(rig);
    rig.tickOnce();
    std::vector<PushedFrame> pushed = rig.output.takePushed();
    EXPECT_EQ(pushed.size(), 1u);
    // at() throws if nothing was pushed, where operator[] would read past the end, since the
    // EXPECT before it does not stop the test.
    std::map<int32_t, std::string> texts = pushed.at(0).texts;
    EXPECT_EQ(texts[1], "P1 <PAUSE>");
    // The paused clip stands on its first frame, so this is its start timecode: 1000 frames at 25
    // a second.
    EXPECT_EQ(texts[2], "00:00:40:00");
    // Of 50 frames the first is showing, and 49 are one second of 25 plus 24.
    EXPECT_EQ(texts[3], "00:00:01:24") << "49 frames to the end";
    EXPECT_EQ(texts[4], "clip0.mov");

    rig.manager.play();
    rig.ticks(11);
    ASSERT_TRUE(rig.manager.setPlaybackSpeed(2.0f));
    // One tick is enough: the overlay is written from the speed and direction in force when the
    // frame goes out.
    rig.tickOnce();
    EXPECT_EQ(rig.output.takePushed().back().texts[1], "P1 <PLAY 2.0X>");
    // Back to normal speed first, so the text shows direction alone; reverse counts as trick play
    // even at 1X.
    ASSERT_TRUE(rig.manager.setPlaybackSpeed(1.0f));
    ASSERT_TRUE(rig.manager.setPlayDirection(-1));
    rig.tickOnce();
    EXPECT_EQ(rig.output.takePushed().back().texts[1], "P1 <REW 1X>");
    EXPECT_TRUE(rig.manager.isTrickPlay());
}

TEST(PlaybackMgrPoints, ClipPointsPullThePositionIntoTheirRange)
{
    PlaybackRig rig({20});
    loadPaused(rig);
    const uint32_t start = PlaybackRig::startOf(0);
    QSignalSpy inEnabled(&rig.manager, &TessarayPlaybackMgr::clipInPointEnabledChanged);
    QSignalSpy endPosition(&rig.manager, &TessarayPlaybackMgr::clipEndPositionChanged);
    // The clip ends at start + 19. A point beyond it is pulled back to the last frame and still
    // reported as set.
    EXPECT_TRUE(rig.manager.setClipInPoint(start + 100));
    const auto clip = rig.playlist->getFirstClip();
    EXPECT_EQ(clip->getClipInPoint(), start + 19) << "kept inside the clip";
    EXPECT_EQ(rig.ticks(1), "0:19") << "the position follows the in point";
    // A pair of -1 clears both points. With the setting above, that makes the two enabled signals
    // counted for the in point.
    EXPECT_TRUE(rig.manager.setClipInOutPoints(-1, -1));
    EXPECT_FALSE(rig.manager.isClipInPointSet());
    EXPECT_FALSE(rig.manager.isClipOutPointSet());
    EXPECT_EQ(inEnabled.count(), 2);
    EXPECT_EQ(endPosition.count(), 1);

    // Timecodes count from the clip's start timecode, 00:00:40:00.
    EXPECT_TRUE(rig.manager.setClipInOutFromTimecodes(TessarayTimecode(0, 0, 40, 2, false, 25),
                                                      TessarayTimecode(0, 0, 40, 9, false, 25)));
    EXPECT_EQ(clip->getClipInPoint(), start + 2);
    EXPECT_EQ(clip->getClipOutPoint(), start + 9);
    // 39:24 is one frame before the clip's start at 40:00.
    EXPECT_FALSE(rig.manager.setClipInOutFromTimecodes(TessarayTimecode(0, 0, 39, 24, false, 25),
                                                       TessarayTimecode(0, 0, 40, 9, false, 25)))
        << "before the clip";
    // 40:20 would be index 20, one past the last frame. The in point of 40:05 is valid by itself,
    // but the pair is taken whole or not at all.
    EXPECT_FALSE(rig.manager.setClipInOutFromTimecodes(TessarayTimecode(0, 0, 40, 5, false, 25),
                                                       TessarayTimecode(0, 0, 40, 20, false, 25)))
        << "past its end";
    EXPECT_EQ(clip->getClipInPoint(), start + 2) << "a refused pair changes nothing";
    EXPECT_TRUE(rig.manager.setClipOutPointTimecode(TessarayTimecode(0, 0, 40, 12, false, 25)));
    EXPECT_EQ(clip->getClipOutPoint(), start + 12);
}

TEST(PlaybackMgrPoints, APlaylistOutPointBeforeThePositionMovesItThere)
{
    PlaybackRig rig({10, 10});
    loadPaused(rig);
    ASSERT_TRUE(rig.manager.jumpToFramePlaylist(14, false));
    EXPECT_EQ(rig.ticks(1), "1:4");
    EXPECT_EQ(rig.manager.getPlaylistPosition(), 14u);
    // One list for three signals, because a spy for each would give counts but not the order
    // between them.
    std::vector<std::string> order;
    QObject::connect(&rig.manager, &TessarayPlaybackMgr::playlistOutPointEnabledChanged,
                     [&] { order.push_back("enabled"); });
    QObject::connect(&rig.manager, &TessarayPlaybackMgr::playlistEndPositionChanged,
                     [&](bool byUser) { order.push_back(byUser ? "end by user" : "end"); });
    QObject::connect(&rig.manager, &TessarayPlaybackMgr::playlistPositionChanged,
                     [&](bool byUser) { order.push_back(byUser ? "position by user" : "position"); });
    // The flag given here is passed on with the end position. The move of the position that
    // follows from it is reported as the user's all the same, as the expected list shows.
    EXPECT_TRUE(rig.manager.setPlaylistOutPoint(6, false));
    EXPECT_EQ(order, (std::vector<std::string>{"enabled", "end", "position by user"}));
    EXPECT_EQ(rig.ticks(1), "0:6");
    EXPECT_EQ(rig.manager.getPlaylistEndPosition(), 6u);
    rig.manager.clearPlaylistOutPoint();
    EXPECT_FALSE(rig.manager.isOutPointEnabled());
}

TEST(PlaybackMgrQueries, AnswerWithTheirDefaultsWhenNothingIsLoaded)
{
    // No rig here: a bare manager without playlist or output, so the answers are its own defaults.
    TSYThreadPoolImpl pool(1);
    TessarayPlaybackMgr manager(2, nullptr, pool);
    std::string name = "kept";
    // A failed query leaves the caller's string alone, while getRemainingTimecode below fails too
    // but sets its argument to zero. Callers cannot treat both alike.
    EXPECT_FALSE(manager.getClipName(name));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(manager.getFrameRate(), -1);
    EXPECT_EQ(manager.getResolution(), -1);
    EXPECT_EQ(manager.getTimecodeRate(), 30);
    EXPECT_EQ(manager.getPlayDirection(), 1);
    EXPECT_EQ(manager.getNumAudioChannels(), 0);
    EXPECT_FALSE(manager.hasAudio());
    EXPECT_EQ(manager.getNumClips(), 0u);
    EXPECT_EQ(manager.getPlaylistPosition(), 0u);
    EXPECT_FALSE(manager.isFastForward());
    EXPECT_FALSE(manager.isTrickPlay());
    EXPECT_EQ(manager.getClipStartTimecode().toString(), "00:00:00:00");
    TessarayTimecode remaining(5, false, 25);
    EXPECT_FALSE(manager.getRemainingTimecode(remaining));
    EXPECT_EQ(remaining.toString(), "00:00:00:00");
    EXPECT_TRUE(manager.isUnloadComplete());
    QSignalSpy overlay(&manager, &TessarayPlaybackMgr::characterOverlayEnabledChanged);
    manager.setCharacterOverlayEnabled(false);
    EXPECT_EQ(overlay.count(), 0) << "the stored value";
    manager.setCharacterOverlayEnabled(true);
    EXPECT_EQ(overlay.count(), 1);
}

// The signals of the interface's playback object that repeat the manager's.
class InterfacePlayback : public QObject {
    Q_OBJECT

signals:
    // The class emits none of these itself; they fire only when the manager passes its own on. The
    // moc output included at the end of the file gives the class its signal bodies.
    void resolutionChanged();
    void filenameChanged();
    void clipDurationChanged();
    void playlistStartPositionChanged();
    void playlistInTimecodeChanged(bool byUser);
    void playlistInOutDurationChanged();
    void playlistPositionChanged(bool byUser);
    void jumpComplete();
};

TEST(PlaybackMgrSignals, TheInterfaceRepeatsThemUnderItsOwnNames)
{
    // Event delivery at the end of the test needs an application object, so it is made before any
    // signal is wired.
    ensureQtApplication();
    // Declared before the rig, so it is destroyed after the manager that signals to it.
    InterfacePlayback face;
    QSignalSpy resolution(&face, &InterfacePlayback::resolutionChanged);
    QSignalSpy fileName(&face, &InterfacePlayback::filenameChanged);
    QSignalSpy duration(&face, &InterfacePlayback::clipDurationChanged);
    QSignalSpy start(&face, &InterfacePlayback::playlistStartPositionChanged);
    QSignalSpy inTimecode(&face, &InterfacePlayback::playlistInTimecodeChanged);
    QSignalSpy inOut(&face, &InterfacePlayback::playlistInOutDurationChanged);
    QSignalSpy position(&face, &InterfacePlayback::playlistPositionChanged);
    QSignalSpy jump(&face, &InterfacePlayback::jumpComplete);
    PlaybackRig rig({10}, &face);
    ASSERT_TRUE(rig.load());
    EXPECT_EQ(resolution.count(), 1);
    EXPECT_EQ(fileName.count(), 1);
    EXPECT_EQ(duration.count(), 2) << "entering pre-roll and the new file";
    EXPECT_EQ(start.count(), 1);
    ASSERT_EQ(inTimecode.count(), 1);
    EXPECT_TRUE(inTimecode.at(0).at(0).toBool());
    EXPECT_EQ(inOut.count(), 2) << "from the start and the end position";
    rig.ticks(1);
    // The position is still 0 and gets pulled to 4. That move is reported as the user's, while the
    // in point carries the false given here.
    EXPECT_TRUE(rig.manager.setPlaylistInPoint(4, false));
    ASSERT_EQ(position.count(), 1);
    EXPECT_TRUE(position.at(0).at(0).toBool());
    ASSERT_EQ(inTimecode.count(), 2);
    EXPECT_FALSE(inTimecode.at(1).at(0).toBool());

    ASSERT_TRUE(rig.manager.jumpToFramePlaylist(2, true));
    rig.ticks(3);
    // Ticks report from the pool: the interface hears of them through its event loop.
    EXPECT_TRUE(spinUntil([&] {
        // The signal was raised on a pool thread and waits in this thread's event queue. Without
        // processing events the count would stay 0 until spinUntil gives up.
        QCoreApplication::processEvents();
        return jump.count() == 1;
    }));
}

} // namespace

#include "PlaybackMgrFrameTest.moc"
