// The playback manager's states: what a load refuses and what it opens the output with,
// commands refused outside their states, unloads from every state (with and without an output
// clock), the cued playlist, and the position timer that clocks while the outputs are stopped.

#include "PlaybackMgrTestSupport.h"

#include "utils/FrameGeometry.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using State = TessarayPlaybackMgr::State;

// One way to spoil a good load. spoil changes the request or the rig's output, and logged is a
// part of the message that must appear in the log.
struct RefusedLoad {
    const char* name;
    std::function<void(PlaybackRig&, TessarayPlaybackMgr::LoadRequest&)> spoil;
    const char* logged;
    bool toOperator = false; // the reason is also reported for the operator's log
};

TEST(PlaybackMgrLoad, RefusesWhatCannotPlayAndStaysUnloaded)
{
    const RefusedLoad cases[] = {
        {"NoPlaylist", [](PlaybackRig&, TessarayPlaybackMgr::LoadRequest& r) { r.playlist = nullptr; },
         "PlaybackMgr[0]: playlist is NULL!"},
        {"EmptyPlaylist",
         [](PlaybackRig&, TessarayPlaybackMgr::LoadRequest& r) { r.playlist = std::make_shared<TessarayPlaylist>(); },
         "PlaybackMgr[0]: playlist is empty, load failed!"},
        {"NoOutput", [](PlaybackRig&, TessarayPlaybackMgr::LoadRequest& r) { r.outputMgr = nullptr; },
         "PlaybackMgr[0]: output mgr is NULL!"},
        {"OutputRefusesToOpen", [](PlaybackRig& rig, TessarayPlaybackMgr::LoadRequest&) { rig.output.refuseOpen = true; },
         "PlaybackMgr[0]: Failed to open output"},
        {"OutputCannotPlayThePicture",
         [](PlaybackRig& rig, TessarayPlaybackMgr::LoadRequest&) { rig.output.refusalText = "plays 4:2:2 only"; },
         ") is not loaded: plays 4:2:2 only", true},
    };
    for (const RefusedLoad& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, since a refusal set on the output would stay and spoil the next
        // load too.
        PlaybackRig rig({5});
        TessarayPlaybackMgr::LoadRequest request;
        request.playlist = rig.playlist;
        request.outputMgr = &rig.output;
        // The request is complete before this call, so the spoiled item alone can be the reason
        // for the refusal.
        c.spoil(rig, request);
        LogCapture log;
        QSignalSpy reported(&rig.manager, &TessarayPlaybackMgr::loadRefused);
        EXPECT_FALSE(rig.manager.loadPlaylist(request));
        const std::string text = log.text();
        // An ASSERT, because the operator's text is taken from the first report below and needs
        // one to be there.
        ASSERT_EQ(reported.count(), c.toOperator ? 1 : 0);
        if (c.toOperator) {
            EXPECT_NE(text.find(reported.at(0).at(0).toString().toStdString()), std::string::npos);
        }
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("PlaybackMgr[0]: load playlist failed"), std::string::npos);
        EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
        EXPECT_FALSE(rig.manager.isLoaded());
        // Asked of the rig's own playlist, which still exists when the request had its pointer
        // replaced. An active clip here would mean that a failed load left its frames and reads
        // behind.
        EXPECT_FALSE(rig.playlist->getFirstClip()->isActive()) << "a refused playlist is detached again";
    }
}

TEST(PlaybackMgrLoad, OpensTheOutputWithThePlaylistsFormatAndRefusesASecondLoad)
{
    PlaybackRig rig({5, 3});
    // These three are set while nothing is loaded; the manager must keep them and hand them to the
    // output when it opens.
    rig.manager.setCharacterOverlayEnabled(true);
    rig.manager.enableAudioMonitor();
    rig.manager.setChannelOutputOption(3);
    QSignalSpy fileFinished(&rig.manager, &TessarayPlaybackMgr::fileFinished);
    QSignalSpy durations(&rig.manager, &TessarayPlaybackMgr::clipDurationChanged);
    ASSERT_TRUE(rig.load());
    EXPECT_EQ(rig.manager.getState(), State::StatePreroll);
    EXPECT_EQ(fileFinished.count(), 1);
    EXPECT_EQ(durations.count(), 1) << "entering pre-roll";

    const TessarayOutputStreamerSettings settings = rig.output.settings();
    EXPECT_EQ(settings.resolution, 8);
    EXPECT_EQ(settings.frameRate, 2);
    EXPECT_EQ(settings.pixelFormat, TsyPixelFormat::YUV10);
    EXPECT_GT(settings.width, 0);
    // The row length must follow from the width and pixel format sent with it, so it is computed
    // again here and not written as a number.
    EXPECT_EQ(settings.rowBytes, getPitch(TsyPixelFormat::YUV10, settings.width));
    EXPECT_EQ(settings.ancillaryOutput, 1);
    EXPECT_EQ(settings.upconvertMode, 3);
    const TessarayOverlaySwitches switches = rig.output.switches();
    // The overlay is on as a whole, yet its GPS line stays off.
    EXPECT_TRUE(switches.timecode && switches.remTimecode && switches.fileName && !switches.gps && switches.userText);
    EXPECT_TRUE(rig.output.characterOverlay);
    EXPECT_TRUE(rig.output.audioMonitor);

    rig.ticks(1);
    EXPECT_EQ(rig.manager.getState(), State::StatePaused) << "the first frame is decoded";
    LogCapture log;
    // The second load is refused by state alone, although the same playlist and output were
    // accepted a moment ago.
    EXPECT_FALSE(rig.load());
    EXPECT_NE(log.text().find("PlaybackMgr[0]: load playlist called in PAUSED state"), std::string::npos);
}

TEST(PlaybackMgrTransport, CommandsOutsideTheirStatesChangeNothing)
{
    PlaybackRig rig({6});
    // A refused play returns 0 and a refused pause false; the state is checked as well, because
    // neither may move it.
    EXPECT_EQ(rig.manager.play(), 0);
    EXPECT_FALSE(rig.manager.pause());
    EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
    EXPECT_FALSE(rig.manager.setPlaybackSpeed(2)) << "nothing loaded";
    EXPECT_EQ(rig.manager.getPlayDirection(), 1);

    ASSERT_TRUE(rig.load());
    EXPECT_EQ(rig.manager.play(), 0);
    EXPECT_EQ(rig.manager.getState(), State::StatePreroll) << "play waits for the pause after pre-roll";
    {
        // The block ends the capture before the ticks below, so it holds only what the two steps
        // logged.
        LogCapture log;
        EXPECT_EQ(rig.manager.stepForward(false), TSY_E_FAIL);
        EXPECT_EQ(rig.manager.stepReverse(false), TSY_E_FAIL);
        const std::string text = log.text();
        EXPECT_NE(text.find("PlaybackMgr[0]: got STEP FWD when not paused"), std::string::npos);
        EXPECT_NE(text.find("PlaybackMgr[0]: got STEP REVERSE when not paused"), std::string::npos);
    }
    rig.ticks(1);
    // False here means that there was nothing to pause; the manager stays in its state.
    EXPECT_FALSE(rig.manager.pause());
    EXPECT_EQ(rig.manager.getState(), State::StatePaused);
    EXPECT_EQ(rig.manager.stepReverse(false), TSY_OK) << "at position 0 it stays there";
    EXPECT_EQ(rig.manager.getPlaylistPosition(), 0u);
}

TEST(PlaybackMgrTransport, SpeedIsKeptBetweenZeroAndFifty)
{
    // Too much becomes 50 and less than nothing becomes 0. NaN needs its own case: comparisons
    // with it are false, so a plain range check can let it through. The last value lies inside the
    // range and shows that the speeds before it left nothing behind.
    const std::pair<float, float> cases[] = {{100.0f, 50.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {2.5f, 2.5f}};
    PlaybackRig rig({6});
    ASSERT_TRUE(rig.load());
    for (const auto& [asked, kept] : cases) {
        SCOPED_TRACE(asked);
        EXPECT_TRUE(rig.manager.setPlaybackSpeed(asked));
        // Playlist and manager both answer for the speed, so they must agree after every change.
        EXPECT_EQ(rig.playlist->getSpeed(), kept);
        EXPECT_EQ(rig.manager.getPlaybackSpeed(), kept);
    }
}

TEST(PlaybackMgrTransport, FrameOffsetJumpsStopAtTheStart)
{
    struct Case {
        int32_t from, offset, direction;
        uint32_t to;
    };
    // The offset is a plain amount and the direction gives its sign: 40 - 10 is 30, 40 + 10 is 50,
    // and 4 - 10 would be -6 and is held at 0.
    const Case cases[] = {{4, 10, -1, 0}, {40, 10, -1, 30}, {40, 10, 1, 50}};
    PlaybackRig rig({100});
    ASSERT_TRUE(rig.load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(rig.manager.jumpToFramePlaylist(c.from, false));
        rig.ticks(1); // the position is that of the frame last put out
        ASSERT_TRUE(rig.manager.jumpToFrameOffsetPlaylist(c.offset, c.direction));
        // The jump shows in the position only after a tick has put the target frame out.
        rig.ticks(1);
        EXPECT_EQ(rig.manager.getPlaylistPosition(), c.to);
    }
}

// Brings a rig into a state in which an unload may find it.
struct UnloadCase {
    const char* name;
    // Runs on a rig that is already loaded, which is why the pre-roll case has nothing to do.
    std::function<void(PlaybackRig&)> reach;
    State state;
};

TEST(PlaybackMgrUnload, EndsInEveryStateWithEveryClipIdleAndTheOutputClosed)
{
    const UnloadCase cases[] = {
        {"Preroll", [](PlaybackRig&) {}, State::StatePreroll},
        {"Paused", [](PlaybackRig& rig) { rig.ticks(1); }, State::StatePaused},
        {"PlayRequested",
         [](PlaybackRig& rig) {
             rig.ticks(1);
             rig.manager.play();
         },
         State::StatePlayReqPending},
        {"Playing",
         [](PlaybackRig& rig) {
             rig.ticks(1);
             rig.manager.play();
             rig.ticks(12);
         },
         State::StatePlaying},
    };
    for (const UnloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackRig rig({30, 30});
        ASSERT_TRUE(rig.load());
        c.reach(rig);
        // Checked before the unload, so a case that misses its state fails here and does not pass
        // as a test of some other state.
        ASSERT_EQ(rig.manager.getState(), c.state);
        rig.unloadWhileTicking();
        EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
        EXPECT_FALSE(rig.manager.isLoaded());
        EXPECT_FALSE(rig.output.isOpen());
        // Looks at both clips, including the second one, which playback has not reached in any of
        // the cases.
        for (uint64_t k = 0; k < rig.playlist->getNumClips(); ++k)
            EXPECT_FALSE(rig.playlist->getClip(k)->isActive());
        rig.manager.unload(); // nothing left to do
        EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
    }
}

TEST(PlaybackMgrUnload, EndsWithoutAnOutputClockAndASecondUnloadDoesNotWait)
{
    PlaybackRig rig({30});
    // A clip still reading holds the unload until the read comes back.
    rig.readers[0]->holdAt(3);
    ASSERT_TRUE(rig.load());
    rig.ticks(1);
    ASSERT_TRUE(spinUntil([&] { return rig.readers[0]->isWaiting(); }));
    // Atomic, since the unloading thread writes it while this one reads it.
    std::atomic<bool> done{false};
    // The unload blocks until the held read is back. Called on this thread, it would never get to
    // the release further down.
    std::thread unloader([&] {
        rig.manager.unload();
        done = true;
    });
    // Waits until the first unload has registered its request, so that the second is sure to meet
    // it.
    ASSERT_TRUE(spinUntil([&] { return rig.manager.getState() == State::StateUnloadReqPending; }));
    {
        LogCapture log;
        // Must return at once: the reader is released by this same thread only afterwards, so a
        // second unload that waited would hang the test.
        rig.manager.unload();
        EXPECT_NE(log.text().find("PlaybackMgr[0]: Unload request while already unloading"), std::string::npos);
    }
    // The first unload is still waiting, as the clip's read is out; returning now would leave a
    // read working for an unloaded clip.
    EXPECT_FALSE(done.load());
    rig.readers[0]->release();
    unloader.join(); // no tick comes: the unload looks at the clips itself
    EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
    EXPECT_FALSE(rig.playlist->getFirstClip()->isActive());
}

TEST(PlaybackMgrCued, ASwitchedInPlaylistStaysUnloadedUntilItsFirstFrameIsDecoded)
{
    PlaybackRig rig({5});
    PlaybackRig other({4});
    ASSERT_TRUE(rig.load());
    rig.ticks(1);
    EXPECT_TRUE(rig.manager.cuePlaylist(other.playlist));
    EXPECT_TRUE(rig.manager.hasCuedPlaylist());
    // Made after the first load, so both signals counted below come from the switch itself.
    QSignalSpy fileFinished(&rig.manager, &TessarayPlaybackMgr::fileFinished);
    rig.manager.switchToCuedPlaylist();
    EXPECT_FALSE(rig.manager.hasCuedPlaylist());
    // isLoaded() and the state disagree for a while: the playlist is in place, but the state stays
    // unloaded until a tick finds the first frame. Code that asks one must not assume the other.
    EXPECT_TRUE(rig.manager.isLoaded());
    EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
    EXPECT_EQ(fileFinished.count(), 2) << "the load's and the switch's";
    EXPECT_EQ(rig.manager.play(), 0);
    EXPECT_EQ(rig.manager.getState(), State::StateUnloaded) << "play before the first frame does nothing";
    rig.playlist = other.playlist; // what the rig waits on from now
    // The tick shows frame 0 of the new playlist and ends the wait, just as after an ordinary
    // load.
    EXPECT_EQ(rig.ticks(1), "0:0");
    EXPECT_EQ(rig.manager.getState(), State::StatePaused);
    rig.unloadWhileTicking();
}

// The intervals of the manager's Qt timers.
std::vector<int> timerIntervals(QObject& object)
{
    std::vector<int> intervals;
    // The dispatcher knows the timers of the calling thread only, and there is none before an
    // application object exists. Callers therefore create the application first and ask on the
    // thread that owns the manager.
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(&object))
        intervals.push_back(timer.interval);
    return intervals;
}

// The output ticks once for every frame it is done with: a tick lost while a slow one runs
// would leave a frame fewer in flight, until none is left and the ticks stop.
TEST(PlaybackMgrOutputs, EveryTickThatComesWhileOneRunsAndOneWaitsIsRunLaterAndSendsItsFrame)
{
    PlaybackRig rig({40});
    ASSERT_TRUE(rig.load());
    rig.ticks(1);
    rig.manager.play();
    rig.ticks(2);
    TessarayOutputStreamerCallback* clock = rig.output.source();
    ASSERT_TRUE(clock);
    // Taken before the ticks under test, since the load and play above have already counted some.
    const uint64_t processed = rig.manager.ticksProcessed();
    // With the gate shut, a tick gets stuck in its push to the output, which makes it the slow
    // one.
    rig.output.shutGate();
    clock->frameSync();
    // The further ticks must come while the first is really running, so wait until its push is
    // held.
    ASSERT_TRUE(spinUntil([&] { return rig.output.pushesHeld() == 1; }));
    constexpr int kMeanwhile = 5; // one waits for the running tick, the others find no place
    for (int i = 0; i < kMeanwhile; ++i)
        clock->frameSync();
    rig.output.openGate();
    EXPECT_TRUE(spinUntil([&] {
        // Dropped ticks are added in, so the wait also ends when some are lost and the next check
        // then names the cause. The goal is six more: the held tick and the five after it.
        return rig.manager.ticksProcessed() + rig.manager.ticksDropped() >= processed + 1 + kMeanwhile;
    }));
    EXPECT_EQ(rig.manager.ticksDropped(), 0u);
    // Each of the six ticks, held or late, must have sent a frame of its own.
    EXPECT_EQ(rig.output.takePushed().size(), size_t(1 + kMeanwhile)) << "one frame a tick";
    rig.manager.pause();
}

TEST(PlaybackMgrOutputs, WhileTheOutputsAreStoppedThePositionTimerClocksPlayback)
{
    // Qt timers fire only through an event loop, so the application must exist before the manager
    // starts one.
    ensureQtApplication();
    {
        PlaybackRig idle({5});
        idle.manager.stopOutputs();
        // 1000 ms / 30 is 33.3, cut to whole milliseconds.
        EXPECT_EQ(timerIntervals(idle.manager), std::vector<int>{33}) << "the rate of nothing loaded is 30";
    }
    PlaybackRig rig({40});
    ASSERT_TRUE(rig.load());
    rig.ticks(1);
    rig.manager.play();
    // Stopped while play is still only requested: the timer's ticks must also carry the manager
    // from the request into playing.
    rig.manager.stopOutputs();
    EXPECT_FALSE(rig.output.isOpen());
    // The playlist's 25 frames a second now set the interval: 1000 / 25.
    EXPECT_EQ(timerIntervals(rig.manager), std::vector<int>{40});
    const uint64_t before = rig.manager.ticksProcessed();
    EXPECT_TRUE(spinUntil([&] {
        // Lets the timer fire on this thread; a wait without it would see no ticks at all.
        QCoreApplication::processEvents();
        return rig.manager.getState() == State::StatePlaying && rig.manager.getPlaylistPosition() > 0;
    })) << "the timer's ticks go on playing without an output";
    EXPECT_GT(rig.manager.ticksProcessed(), before);
    EXPECT_TRUE(rig.output.takePushed().empty()) << "nothing is sent while the outputs are stopped";

    rig.manager.startOutputs();
    EXPECT_TRUE(rig.output.isOpen());
    // Once for the load and once for the restart.
    EXPECT_EQ(rig.output.opens(), 2);
    // The output clocks playback again. A timer left running would tick beside it and make play
    // run too fast.
    EXPECT_TRUE(timerIntervals(rig.manager).empty());
    rig.manager.pause();
}

} // namespace

namespace {

TEST(PlaybackMgrOffline, APlaylistWithAClipOnAMissingDriveLoadsReportsItAndPlaysOn)
{
    PlaybackRig rig({6});
    // What loading a playlist file makes of a clip on a drive that is not there.
    auto offline = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "Q:\\media\\gone.mov");
    offline->resetPlayState();
    // No file is opened that could tell its length, so the count is given by hand. The clip then
    // covers positions 6 to 80, behind the six frames of the first.
    offline->setFrameCount(75);
    rig.playlist->appendClip(offline);
    // The mark is set on the playlist itself, and the manager's isOffline() must report it after
    // the load.
    rig.playlist->setOffline(true);
    ASSERT_TRUE(rig.load());
    EXPECT_TRUE(rig.manager.isOffline());
    EXPECT_EQ(rig.manager.getNumClips(), 2u);
    rig.ticks(1);
    // Position 10 is the fifth frame of the offline clip: 10 less the 6 frames before it is index
    // 4.
    EXPECT_TRUE(rig.manager.jumpToFramePlaylist(10, false)) << "into the offline clip";
    const std::string seen = rig.ticks(2);
    // Only that something went out is checked, not which picture it was.
    EXPECT_FALSE(seen.empty()) << "the output is never left without a frame";
    // The unload must also end with a clip in the list that never had a reader to wait for.
    rig.unloadWhileTicking();
    EXPECT_EQ(rig.manager.getState(), State::StateUnloaded);
}

} // namespace
