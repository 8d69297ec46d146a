#include "VdcpSignalPortRig.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(VdcpSignalPortTest, TheNewestOpenerControlsThePortUntilItClosesIt)
{
    VdcpPlayRig rig;
    rig.scene.page = DeckChannel::Page::Capture;
    ASSERT_EQ(0, rig.handle);
    rig.selectNow();
    const int second = rig.port.openHandle();
    EXPECT_EQ(1, second);

    rig.run({vdcpCmd(VdcpKey::stop)}); // handle 0 is no longer current: dropped
    EXPECT_EQ(VdcpCalls{}, rig.scene.calls);

    rig.port.closeHandle(second);
    rig.run({vdcpCmd(VdcpKey::stop)});
    EXPECT_EQ(VdcpCalls{"stopRecord"}, rig.scene.calls);

    rig.port.closeHandle(rig.handle); // nobody has it open: ticks do nothing
    rig.port.postCmd(rig.handle, vdcpCmd(VdcpKey::stop));
    rig.port.poll();
    EXPECT_EQ(VdcpCalls{"stopRecord"}, rig.scene.calls);
}

TEST(VdcpSignalPortTest, TheQueueRunsInOrderAtTheTickAndAnUnselectDeactivatesInTheSameTick)
{
    VdcpPlayRig rig;
    rig.port.postCmd(rig.handle, vdcpCmd(VdcpKey::play));
    EXPECT_EQ(VdcpCalls{}, rig.scene.calls); // nothing runs on the posting thread
    rig.selectNow();
    EXPECT_EQ(VdcpCalls{"playButtonClicked"}, rig.scene.calls);

    VdcpPortCmd vari = vdcpCmd(VdcpKey::variPlay);
    vari.speed = -2.0f;
    vari.flags = VdcpPortCmd::kSpeedSet;
    rig.scene.calls.clear();
    // A JOG without frames is taken off the queue and does nothing.
    rig.run({vdcpCmd(VdcpKey::jog), vari, vdcpCmd(VdcpKey::stop)});
    EXPECT_EQ((VdcpCalls{"setPlaybackSpeed(2.00)", "setPlayDirection(-1)", "play", "unloadPlayback"}), rig.scene.calls);

    rig.scene.calls.clear();
    rig.port.postCmd(rig.handle, vdcpCmd(VdcpKey::play));
    rig.unselectNow();
    // Deactivating the play port unloads the playback and shows the capture view.
    EXPECT_EQ((VdcpCalls{"playButtonClicked", "unloadPlayback", "switchToCaptureView"}), rig.scene.calls);
    EXPECT_EQ(0, rig.status.getByte(TessarayVdcpPortStatus::kStateGroup, 1));
}

TEST(VdcpSignalPortTest, SelectWritesThePortNumberOfEachPort)
{
    VdcpRecordRig record(0);
    record.selectNow();
    EXPECT_EQ(0x81, record.status.getByte(TessarayVdcpPortStatus::kStateGroup, 1));
    VdcpPlayRig play(2);
    play.selectNow();
    EXPECT_EQ(0x03, play.status.getByte(TessarayVdcpPortStatus::kStateGroup, 1));
}

TEST(VdcpSignalPortTest, SelectAndUnselectReturnWhenThePortStopsOrRefusesThem)
{
    VdcpPlayRig rig;
    // A handle that is not current is refused and nobody waits for a tick.
    rig.port.select(rig.handle + 5, &rig.status);

    std::thread reader([&] { rig.port.select(rig.handle, &rig.status); });
    rig.port.stop(); // no tick ever runs
    reader.join();
    rig.port.unselect(rig.handle);
    rig.port.poll();
    EXPECT_EQ(0, rig.status.getByte(TessarayVdcpPortStatus::kStateGroup, 1));

    // Started again, a select waits for the tick that carries it out.
    rig.port.start();
    rig.selectNow();
    EXPECT_NE(0, rig.status.getByte(TessarayVdcpPortStatus::kStateGroup, 1));
}

TEST(VdcpSignalPortTest, AnOperationThePortDoesNotHaveFails)
{
    VdcpRecordRig record;
    record.selectNow();
    record.run({vdcpCmd(VdcpKey::play)});
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, record.errorByte(0));

    VdcpPlayRig play;
    play.selectNow();
    play.run({vdcpCmd(VdcpKey::stop)});
    EXPECT_EQ(0, play.errorByte(0));
    play.run({vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, play.errorByte(0));
}

TEST(VdcpSignalPortTest, StatusBitsAndTimesFollowTheChannel)
{
    const auto tc = [](const char* text) { return TessarayTimecode(std::string(text), 25); };
    struct Case {
        DeckChannel::Page page;
        bool loadedOrRecording;
        bool playing;
        bool paused;
        uint8_t bits; // of 0x01, 0x04 and 0x08
    } cases[] = {
        {DeckChannel::Page::Capture, false, false, false, 0x01},
        {DeckChannel::Page::Capture, true, false, false, 0x04},
        {DeckChannel::Page::Playback, false, false, false, 0x01},
        {DeckChannel::Page::Playback, true, false, true, 0x08},
        {DeckChannel::Page::Playback, true, true, false, 0x04},
    };
    for (const Case& c : cases) {
        VdcpPlayRig rig;
        rig.scene.page = c.page;
        rig.scene.capture.recording = c.loadedOrRecording;
        rig.scene.capture.fileName = "rec.mov";
        rig.scene.capture.current = tc("01:00:00:10");
        rig.scene.capture.elapsed = tc("00:00:00:10");
        rig.scene.playback.loaded = c.loadedOrRecording;
        rig.scene.playback.playing = c.playing;
        rig.scene.playback.paused = c.paused;
        rig.scene.playback.clipName = "clip";
        rig.scene.playback.clipIn = tc("00:00:10:00");
        rig.scene.playback.clipCurrent = tc("00:00:12:00");
        rig.scene.playback.clipOut = tc("00:00:20:00");
        // The output's timecode comes from another source: positions are the clip's own.
        rig.scene.playback.current = tc("00:00:00:00");
        rig.selectNow();
        rig.status.setBits(TessarayVdcpPortStatus::kStateGroup, 0, 0x70, true);
        rig.port.poll();
        EXPECT_EQ(c.bits, rig.stateByte() & 0x7D) << int(c.page) << c.loadedOrRecording;
        const bool capture = c.page == DeckChannel::Page::Capture;
        EXPECT_EQ(capture ? "rec.mov" : "clip", rig.port.getActiveId());
        EXPECT_EQ(capture ? "01:00:00:10" : "00:00:12:00", rig.port.getCurrentTc().toString());
        EXPECT_EQ(capture ? "00:00:00:10" : "00:00:02:00", rig.port.getElapsedTc().toString());
        EXPECT_EQ(capture ? "00:00:00:00" : "00:00:08:00", rig.port.getRemainingTc().toString());
    }
}

// The frame on air can lie outside the clip's points: before its in point (a run-up to it, or
// the clip before it in the playlist) or past its out point. The current time is that frame; the
// elapsed and remaining times stop at the points rather than wrap round midnight.
TEST(VdcpSignalPortTest, TheTimesWithinTheClipStopAtItsPoints)
{
    const auto tc = [](const char* text) { return TessarayTimecode(std::string(text), 25); };
    const struct {
        const char* current;
        const char* elapsed;
        const char* remaining;
    } rows[] = {
        {"00:00:09:20", "00:00:00:00", "00:00:10:00"},
        {"00:00:10:00", "00:00:00:00", "00:00:10:00"},
        {"00:00:12:00", "00:00:02:00", "00:00:08:00"},
        {"00:00:20:05", "00:00:10:00", "00:00:00:00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.current);
        VdcpPlayRig rig;
        rig.scene.playback.loaded = true;
        rig.scene.playback.paused = true;
        rig.scene.playback.clipIn = tc("00:00:10:00");
        rig.scene.playback.clipOut = tc("00:00:20:00");
        rig.scene.playback.clipCurrent = tc(row.current);
        rig.selectNow();
        rig.port.poll();
        EXPECT_EQ(row.current, rig.port.getCurrentTc().toString());
        EXPECT_EQ(row.elapsed, rig.port.getElapsedTc().toString());
        EXPECT_EQ(row.remaining, rig.port.getRemainingTc().toString());
    }
}

} // namespace
