// What the emulated deck's queued commands do to the channel: play, stop, cue and preroll,
// edit points, edit preset, auto edit, record and the jog family, and the commands that cannot
// act in the channel's state.

#include "CtrlDeviceRig.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using Strings = std::vector<std::string>;
using Page = DeckChannel::Page;

// Three cases by player state. A paused player gets speed, direction, jump and play in that order;
// a playing one has only its speed and direction set again; one still prerolling has the start
// held over to a later tick.
TEST(CtrlDeviceCommandTest, PlayOnThePlaybackPage)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.device.playAtTimecode(CtrlDeviceRig::at("00:00:04:00"));
    EXPECT_EQ(rig.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)", "jumpToTimecode(00:00:04:00)",
                                   "play"}));

    // The clip runs at double speed here, so the repeated setPlaybackSpeed(1.00) shows that a PLAY
    // brings a winding player back to normal speed. Both queued commands send their own speed and
    // direction pair, which is why the pair appears twice.
    rig.setPlaying(2.0f);
    rig.device.play();
    rig.device.playAtTimecode(CtrlDeviceRig::at("00:00:04:00"));
    EXPECT_EQ(rig.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)", "setPlaybackSpeed(1.00)",
                                   "setPlayDirection(1)"}))
        << "already playing: no second play and no jump";

    // A clip just loaded still prerolls: it starts once it is paused on its first frame.
    CtrlDeviceRig loading;
    loading.loadPaused();
    // Loaded but neither paused nor playing is how the scene shows a clip that still prerolls. The
    // first tick may set speed and direction but must hold back the play; the tick after the pause
    // sends the pair again and then starts the clip.
    loading.scene.playback.paused = false;
    loading.device.play();
    EXPECT_EQ(loading.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)"}));
    loading.scene.playback.paused = true;
    EXPECT_EQ(loading.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)", "play"}));
}

// A clip loaded by name is cued to its own first frame, read once the load has been carried out.
TEST(CtrlDeviceCommandTest, ACueAtTheClipStartGoesToTheLoadedClipsFirstFrame)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    // The clip start changes between the call and the tick. A target read when the command is
    // queued would give 00:00:00:00; the expected 01:00:00:00 proves that it is read when the
    // command runs.
    rig.scene.clipStart = TessarayTimecode("00:00:00:00", 25);
    rig.device.cueUpAtClipStart();
    rig.scene.clipStart = TessarayTimecode("01:00:00:00", 25);
    EXPECT_EQ(rig.tick(), Strings{"jumpToTimecode(01:00:00:00)"});
    EXPECT_TRUE(rig.status().isCueing());
}

// A cue stands on its target: a playing player is paused before it goes there.
TEST(CtrlDeviceCommandTest, ACueWhilePlayingPausesThePlayerFirst)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.setPlaying();
    // This tick lets a status update see the playing clip before the cue arrives, and it keeps its
    // own calls out of the list checked below.
    rig.tick();
    rig.device.cueUpWithData(CtrlDeviceRig::at("00:00:10:00"));
    EXPECT_EQ(rig.tick(), (Strings{"pause", "jumpToTimecode(00:00:10:00)"}));
}

TEST(CtrlDeviceCommandTest, PlayOnTheRecordPage)
{
    // The record page answers PLAY in three ways: insert mode presses the play button, a serial
    // deck outside insert mode does nothing, and a TCP deck leaves for the play page.
    const struct {
        const char* name;
        bool insert;
        int kind;
        Strings calls;
    } rows[] = {
        {"insert mode", true, TessarayCtrlDevice::SerialInterface, {"playButtonClicked"}},
        {"serial, no run control", false, TessarayCtrlDevice::SerialInterface, {}},
        {"TCP, no run control", false, TessarayCtrlDevice::TcpInterface, {"switchToPlaybackView"}},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig(row.kind);
        rig.capturePage(row.insert);
        rig.device.play();
        EXPECT_EQ(rig.tick(), row.calls) << row.name;
    }

    // The TCP deck starts the playback once the play page has it loaded and paused on its first
    // frame; a start while the engine still prerolls would be lost.
    CtrlDeviceRig rig(TessarayCtrlDevice::TcpInterface);
    // One PLAY is followed over four ticks: the first switches the page, the second finds the clip
    // prerolling and waits, the third starts it, and the fourth stays empty because the waiting
    // start is used up.
    rig.capturePage(false);
    rig.device.play();
    rig.tick();
    rig.loadPaused();
    rig.scene.playback.paused = false;
    EXPECT_EQ(rig.tick(), Strings{}) << "prerolling";
    rig.scene.playback.paused = true;
    EXPECT_EQ(rig.tick(), (Strings{"setPlaybackSpeed(1.00)", "setPlayDirection(1)", "play"}));
    EXPECT_EQ(rig.tick(), Strings{});

    // Nothing to play: the channel stays on its record page and nothing waits to start.
    CtrlDeviceRig empty(TessarayCtrlDevice::TcpInterface);
    empty.capturePage(false);
    empty.scene.nothingToPlay = true;
    LogCapture log;
    empty.device.play();
    EXPECT_EQ(empty.tick(), Strings{"switchToPlaybackView"});
    EXPECT_NE(log.text().find("nothing to play"), std::string::npos);
    // A clip that appears later must not start by itself. If the failed PLAY had left its start
    // waiting, this tick would show the speed, direction and play calls.
    empty.loadPaused();
    EXPECT_EQ(empty.tick(), Strings{});
}

TEST(CtrlDeviceCommandTest, StopByPageAndMode)
{
    // STOP depends on the page, on insert mode and on pause mode. EDIT_OFF ends an insert
    // recording as STOP does but leaves the player running, so its row lacks pauseButtonClicked. A
    // player that already stands gets no second pause.
    const struct {
        const char* name;
        Page page;
        bool insert, pauseMode, recording, playing;
        int command;
        Strings calls;
    } rows[] = {
        {"playing", Page::Playback, false, false, false, true, STOP, {"pause"}},
        {"paused", Page::Playback, false, false, false, false, STOP, {}},
        {"insert recording", Page::Capture, true, false, true, false, STOP, {"stopRecord", "pauseButtonClicked"}},
        {"insert, edit off", Page::Capture, true, false, true, false, EDIT_OFF, {"stopRecord"}},
        {"pause mode, once", Page::Capture, false, true, true, false, STOP, {"pauseRecord"}},
        {"plain recording", Page::Capture, false, false, true, false, STOP, {"stopRecord"}},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.loadPaused();
        if (row.playing)
            rig.setPlaying();
        // This has to follow loadPaused, since the rig helper called last decides which page the
        // channel shows. The capture flags are then set per row.
        if (row.page == Page::Capture)
            rig.capturePage(row.insert);
        rig.scene.capture.pauseMode = row.pauseMode;
        rig.scene.capture.recording = row.recording;
        if (row.command == EDIT_OFF)
            rig.device.editOff();
        else
            rig.device.stop();
        EXPECT_EQ(rig.tick(), row.calls) << row.name;
    }
}

TEST(CtrlDeviceCommandTest, PrerollCuesToTheInPointLessThePrerollTime)
{
    // The target is the IN point less the preroll time: 10 s less 5 s gives 00:00:05:00. With 20 s
    // the result would lie before zero, so the cue is held at 00:00:00:00 instead of wrapping
    // round midnight.
    const struct {
        const char* preroll;
        const char* target;
    } rows[] = {{"00:00:05:00", "00:00:05:00"}, {"00:00:20:00", "00:00:00:00"}};
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.loadPaused();
        rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
        rig.device.prerollTimePreset(CtrlDeviceRig::at(row.preroll));
        rig.device.preroll();
        rig.device.preroll(); // still cueing: nothing
        EXPECT_EQ(rig.tick(), (Strings{std::string("jumpToTimecode(") + row.target + ")"})) << row.preroll;
        // The fake player does not move on its own, so the test puts it on the target. The next
        // status update compares position and target and reports the cue as complete.
        rig.scene.playback.current = TessarayTimecode(row.target, 25);
        rig.tick();
        EXPECT_TRUE(rig.status().isCueComplete()) << row.preroll;
    }
}

TEST(CtrlDeviceCommandTest, PrerollWithoutAnInPointOnlyLogs)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    LogCapture log;
    // No tick has run yet, so the deck has no view of the channel to refuse the command by. It is
    // queued and fails only when it runs, hence the log line from processCmdPreroll and not the
    // "not carried out" line of a refusal on arrival.
    rig.device.preroll();
    EXPECT_EQ(rig.tick(), Strings{});
    EXPECT_NE(log.text().find("AmpDevice[2]: TessarayCtrlDevice::processCmdPreroll: got preroll when in point is not set"),
              std::string::npos);
}

TEST(CtrlDeviceCommandTest, EditPointsSetAndClearTheirBitsAndTheRecordSidesPoints)
{
    CtrlDeviceRig rig;
    rig.capturePage(true);
    rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
    rig.device.outPreset(CtrlDeviceRig::at("00:00:20:00"));
    EXPECT_EQ(rig.tick(), (Strings{"setEditPoint(in, 00:00:10:00)", "setEditPoint(out, 00:00:20:00)"}));
    // In status byte 3, bit 0 stands for the IN point and bit 1 for the OUT point. Each must
    // follow its own point: after the IN reset below, 0x03 becomes 0x02.
    EXPECT_EQ(rig.status().byte(3) & 0x03, 0x03);
    TessarayTimecodeValue point;
    rig.device.inDataSense(point);
    EXPECT_EQ(point.seconds, 10);
    rig.device.outDataSense(point);
    EXPECT_EQ(point.seconds, 20);

    rig.device.inFlagReset();
    EXPECT_EQ(rig.tick(), Strings{"clearEditPoint(in)"});
    EXPECT_EQ(rig.status().byte(3) & 0x03, 0x02);
    // The IN point is set again so that clearInOutPoints has both points to clear; the OUT point
    // is still there from above. Afterwards both bits are off and the OUT query reads zero.
    rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
    rig.device.clearInOutPoints();
    rig.tick();
    EXPECT_EQ(rig.status().byte(3) & 0x03, 0x00);
    rig.device.outDataSense(point);
    EXPECT_EQ(point.seconds, 0);
}

TEST(CtrlDeviceCommandTest, AutoEditRecordsFromInToOut)
{
    {
        CtrlDeviceRig rig;
        rig.capturePage(true);
        rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
        // The tick runs the queued IN preset and updates the status. Only with an empty queue and
        // a known channel state can autoEdit be refused on the spot instead of being queued.
        rig.tick();
        LogCapture log;
        EXPECT_EQ(rig.device.autoEdit(), AmpDeviceCmd::kWrongState) << "refused as it arrives";
        EXPECT_EQ(rig.tick(), Strings{});
        EXPECT_NE(log.text().find("AmpDevice[2]: AUTO EDIT not carried out: the IN and OUT points are not both set"),
                  std::string::npos);
    }
    CtrlDeviceRig rig;
    rig.capturePage(true);
    // In insert mode the edit starts with a run-up: IN at 10 s less a preroll of 2 s gives the
    // jump to 00:00:08:00. The player is then started, and the recording is given both points so
    // that it covers 10 s to 20 s.
    rig.device.prerollTimePreset(CtrlDeviceRig::at("00:00:02:00"));
    rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
    rig.device.outPreset(CtrlDeviceRig::at("00:00:20:00"));
    rig.tick();
    rig.device.autoEdit();
    EXPECT_EQ(rig.tick(), (Strings{"jumpToTimecode(00:00:08:00, preroll)", "playButtonClicked",
                                   "startEditRecord(00:00:10:00, 00:00:20:00)"}));
    EXPECT_TRUE(rig.status().testBits(4, 0x04)) << "AUTO EDIT while its recording lasts";

    // recordFinished acts at once, without a tick, so the earlier calls are cleared by hand and
    // the list is read straight from the scene.
    rig.scene.calls.clear();
    rig.device.recordFinished(QString());
    EXPECT_EQ(rig.scene.calls, Strings{"pauseButtonClicked"});
    // The cue to the OUT point comes from the tick, once the player reports that it is paused.
    // That same tick also drops the AUTO EDIT bit, because the recording is over.
    rig.scene.playback.paused = true;
    EXPECT_EQ(rig.tick(), Strings{"jumpToTimecode(00:00:20:00)"}) << "parked at the OUT point";
    EXPECT_FALSE(rig.status().testBits(4, 0x04));

    // Outside insert mode there is no playback to run up, so neither the preroll jump nor the play
    // button appears and the recording alone gets the points.
    CtrlDeviceRig plain;
    plain.capturePage(false);
    plain.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
    plain.device.outPreset(CtrlDeviceRig::at("00:00:20:00"));
    plain.tick();
    plain.device.autoEdit();
    EXPECT_EQ(plain.tick(), Strings{"startEditRecord(00:00:10:00, 00:00:20:00)"});

    // At 50 frames the engine counts the frames of the points twice over.
    CtrlDeviceRig fifty;
    fifty.capturePage(false);
    // The base is taken from the record side's current timecode. With 50 here, frame 07 of the IN
    // point becomes 14 and frame 06 of the OUT point becomes 12, while hours, minutes and seconds
    // stay as they are.
    fifty.scene.capture.current = TessarayTimecode("01:00:00:00", 50);
    fifty.device.inPreset(CtrlDeviceRig::at("01:00:12:07"));
    fifty.device.outPreset(CtrlDeviceRig::at("01:00:14:06"));
    fifty.tick();
    fifty.device.autoEdit();
    EXPECT_EQ(fifty.tick(), Strings{"startEditRecord(01:00:12:14, 01:00:14:12)"});
}

TEST(CtrlDeviceCommandTest, EditPresetArmsTheInsertOrOnlyShowsItself)
{
    // The last argument of setInsertArming is a track mask. One byte gives its low two bits, so
    // 0x57 yields 3. A second byte that is not zero takes their place: 0x40, 0x05 yields 5. A
    // third byte adds its low four bits eight places up: 0x41, 0x00, 0x1A yields 0x0A01, which is
    // 2561. Bytes for an assemble arm nothing.
    const struct {
        const char* name;
        bool insert;
        std::vector<uint8_t> bytes;
        Strings calls;
        uint8_t data5; // in insert mode the update takes TC, VIDEO and INSERT from the insert settings
    } rows[] = {
        {"assemble in insert mode", true, {0x60}, {}, 0x00},
        {"assemble outside insert mode", false, {0x60}, {}, 0x60},
        {"insert clear", true, {0x13}, {"setInsertArming(-, -, 0)"}, 0x00},
        {"insert, one byte", true, {0x57}, {"setInsertArming(video, tc, 3)"}, 0x03},
        {"insert, two bytes", true, {0x40, 0x05}, {"setInsertArming(-, -, 5)"}, 0x00},
        {"insert, third byte without second", true, {0x41, 0x00, 0x1A}, {"setInsertArming(-, -, 2561)"}, 0x01},
        {"outside insert mode", false, {0x57}, {}, 0x57},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.capturePage(row.insert);
        rig.device.editPreset(row.bytes);
        EXPECT_EQ(rig.tick(), row.calls) << row.name;
        // Cast to int so that a failure prints numbers; a uint8_t would be printed as a character.
        EXPECT_EQ(int(rig.status().byte(5)), int(row.data5)) << row.name;
    }
}

TEST(CtrlDeviceCommandTest, JogShuttleAndVariableOnThePlaybackPage)
{
    using Device = TessarayCtrlDevice;
    // The speed follows from the data byte N as 10 to the power (N/32 - 2): 32 gives 0.10, 64
    // gives 1.00, 96 gives 10.00, and 10 gives about 0.02. A jog is capped at normal speed, so 96
    // stays at 1.00 there while a shuttle reaches 10.00. A shuttle of 0 is a pause, not a very
    // slow speed.
    const struct {
        const char* name;
        std::function<int32_t(Device&)> command;
        bool standard;
        Strings calls;
    } rows[] = {
        {"jog 64", [](Device& d) { return d.jogForward(64, 0); }, true, {"jogShuttle(1.00, forward)"}},
        {"jog 10", [](Device& d) { return d.jogForward(10, 0); }, true, {"jogShuttle(0.02, forward)"}},
        {"jog 96 capped", [](Device& d) { return d.jogForward(96, 0); }, true, {"jogShuttle(1.00, forward)"}},
        {"shuttle 96", [](Device& d) { return d.shuttleForward(96, 0); }, true, {"jogShuttle(10.00, forward)"}},
        {"variable reverse 32", [](Device& d) { return d.variableReverse(32, 0); }, false,
         {"jogShuttle(0.10, reverse)"}},
        {"jog by frame", [](Device& d) { return d.jogReverse(64, 0); }, false, {"stepFrame(reverse)"}},
        {"shuttle stop", [](Device& d) { return d.shuttleReverse(0, 0); }, true, {"pauseButtonClicked"}},
        {"jog steps", [](Device& d) { return d.jogReverseSteps(5); }, true, {"jumpToFrameOffset(5, -1)", "play"}},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.loadPaused();
        // With the standard jog mode off, a jog steps a single frame whatever its speed byte says.
        // The variable row has it off too and still gets a speed, so the setting affects the jog
        // and not the variable command.
        rig.scene.jogModeStandard = row.standard;
        row.command(rig.device);
        EXPECT_EQ(rig.tick(), row.calls) << row.name;
    }
}

TEST(CtrlDeviceCommandTest, RecordStartsResumesOrGoesToTheRecordPage)
{
    // RECORD from the play page only changes the page and starts nothing in that tick. On the
    // record page it starts, resumes a paused recording, or leaves a running one alone, so a
    // repeated RECORD does no harm to a take.
    const struct {
        const char* name;
        Page page;
        bool recording, paused;
        Strings calls;
    } rows[] = {
        {"from the play page", Page::Playback, false, false, {"switchToCaptureView"}},
        {"streaming", Page::Capture, false, false, {"startRecord"}},
        {"paused", Page::Capture, true, true, {"resumeRecord"}},
        {"already recording", Page::Capture, true, false, {}},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        // The play page row sets no page and relies on the one the rig starts with.
        if (row.page == Page::Capture)
            rig.capturePage(false);
        rig.scene.capture.recording = row.recording;
        rig.scene.capture.recordPaused = row.paused;
        rig.device.record();
        EXPECT_EQ(rig.tick(), row.calls) << row.name;
    }
}

TEST(CtrlDeviceCommandTest, CommandsThatCannotActLeaveWrongState)
{
    CtrlDeviceRig rig;
    rig.scene.page = Page::Other;
    // processCmd is called directly, past the queue and the check made on arrival. This tests the
    // second line of defence: a command that was accepted earlier and finds the channel unfit when
    // it runs must report that in cmd.result.
    for (int id : {PLAY, STOP, RECORD, PAUSE_RECORD, FAST_FORWARD, EJECT, JOG_FORWARD, CUE_UP_WITH_DATA, AUTO_EDIT,
                   SET_LOOP_PLAY_MODE}) {
        AmpDeviceCmd cmd;
        cmd.id = id;
        rig.device.processCmd(cmd);
        EXPECT_EQ(cmd.result, AmpDeviceCmd::kWrongState) << id;
    }
    EXPECT_EQ(rig.status().byte(0), 0) << "a failed eject clears its bit again";

    rig.loadPaused();
    // Now the page is right but there is no clip. Even STOP fails here, unlike STOP on a loaded
    // and paused clip, which succeeds without a call.
    rig.scene.playback.loaded = false;
    for (int id : {PLAY, STOP, FAST_FORWARD, JOG_FORWARD, CUE_UP_WITH_DATA}) {
        AmpDeviceCmd cmd;
        cmd.id = id;
        rig.device.processCmd(cmd);
        EXPECT_EQ(cmd.result, AmpDeviceCmd::kWrongState) << "nothing loaded, " << id;
    }
    // The list has been collecting since the rig was made, so this covers both loops: a failed
    // command must not have touched the channel at all.
    EXPECT_TRUE(rig.scene.calls.empty());

    LogCapture log;
    AmpDeviceCmd unknown;
    // An id that the deck does not know is logged and its result stays 0. That keeps it apart from
    // a known command in the wrong state.
    unknown.id = 2;
    rig.device.processCmd(unknown);
    EXPECT_EQ(unknown.result, 0);
    EXPECT_NE(log.text().find("AmpDevice[2]: TessarayCtrlDevice::processCmd: Unknown command id 2"), std::string::npos);
}

// Once a status update has seen the channel, a transport command that cannot act there is
// refused as it arrives, with a log line, and nothing is queued; a command behind others still
// queued waits for them, since they may change the channel.
TEST(CtrlDeviceCommandTest, TransportThatCannotActIsRefusedAsItArrives)
{
    using Device = TessarayCtrlDevice;
    // The order matters: the insert row below picks the refused commands by their index, PLAY at 0
    // and the jog, shuttle, variable and jog step commands at 4 to 7. A command added or moved
    // here needs that condition adjusted.
    const std::function<int32_t(Device&)> transport[] = {
        [](Device& d) { return d.play(); },
        [](Device& d) { return d.cueUpWithData(CtrlDeviceRig::at("00:00:01:00")); },
        [](Device& d) { return d.fastForward(); },
        [](Device& d) { return d.rewind(); },
        [](Device& d) { return d.jogForward(64, 0); },
        [](Device& d) { return d.shuttleReverse(64, 0); },
        [](Device& d) { return d.variableForward(64, 16); },
        [](Device& d) { return d.jogForwardSteps(3); },
        [](Device& d) { return d.frameStep(false); },
    };
    const struct {
        const char* name;
        std::function<void(CtrlDeviceRig&)> scene;
        // The text expected in the log when the whole list is refused. A null pointer marks the
        // scene where only part of it is, and there just the results are compared.
        const char* why;
    } rows[] = {
        {"record page after a take", [](CtrlDeviceRig& r) { r.capturePage(false); },
         "not carried out: the record page moves no playback"},
        {"insert mode while recording",
         [](CtrlDeviceRig& r) {
             r.capturePage(true);
             r.scene.capture.recording = true;
         },
         nullptr},
        {"play page, nothing loaded",
         [](CtrlDeviceRig& r) {
             r.loadPaused();
             r.scene.playback.loaded = false;
         },
         "not carried out: the play page has no clip loaded"},
        {"other page", [](CtrlDeviceRig& r) { r.scene.page = Page::Other; }, "not carried out: the channel is on neither"},
    };
    for (const auto& row : rows) {
        for (size_t i = 0; i < std::size(transport); ++i) {
            CtrlDeviceRig rig;
            row.scene(rig);
            // Without this tick the deck would not have seen the scene yet and would queue the
            // command instead of refusing it.
            rig.tick();
            LogCapture log;
            const int32_t result = transport[i](rig.device);
            if (!row.why) {
                // While the insert records, only PLAY and the jog family cannot act.
                const bool refused = i == 0 || (i >= 4 && i <= 7);
                EXPECT_EQ(result, refused ? AmpDeviceCmd::kWrongState : 0) << row.name << ", command " << i;
                continue;
            }
            EXPECT_EQ(result, AmpDeviceCmd::kWrongState) << row.name << ", command " << i;
            EXPECT_NE(log.text().find(row.why), std::string::npos) << row.name << ", command " << i << ": " << log.text();
            // An empty tick shows that the refused command was not queued as well.
            EXPECT_EQ(rig.tick(), Strings{}) << row.name << ", command " << i;
        }
    }

    CtrlDeviceRig rig;
    rig.capturePage(false);
    rig.tick();
    EXPECT_TRUE(rig.status().testBits(1, 0x20)) << "STOP";
    // The queued STOP could change the channel, so the PLAY and the jog behind it are accepted
    // with 0 although the same PLAY alone would be refused. Once they run they fail, and the
    // status must still show STOP with no trace of PLAY or JOG.
    rig.device.stop();
    EXPECT_EQ(rig.device.play(), 0) << "behind a queued STOP";
    EXPECT_EQ(rig.device.jogForward(64, 0), 0);
    rig.tick();
    EXPECT_TRUE(rig.status().testBits(1, 0x20)) << "still STOP";
    EXPECT_FALSE(rig.status().testBits(1, 0x01) || rig.status().testBits(2, 0x10)) << "neither PLAY nor JOG";
    EXPECT_EQ(rig.device.play(), AmpDeviceCmd::kWrongState) << "judged again after the update";

    CtrlDeviceRig tcp(TessarayCtrlDevice::TcpInterface);
    tcp.capturePage(false);
    tcp.tick();
    // The same page that refuses a serial PLAY accepts one over TCP, because there the command has
    // something to do: it changes the page.
    EXPECT_EQ(tcp.device.play(), 0) << "PLAY over TCP goes to the play page";
    EXPECT_EQ(tcp.tick(), Strings{"switchToPlaybackView"});
}

// A preroll needs an IN point, a record pause a recording; and a command that arrives behind
// queued ones, on a controller's thread, waits for them and the update after them, so that its
// answer says what it does.
TEST(CtrlDeviceCommandTest, PrerollPauseAndCommandsBehindOthersAreJudgedByWhatTheyFind)
{
    // These commands have conditions beyond the page. PREROLL on the record page is refused for
    // its missing IN point, the same reason as on the play page, so the log names what the
    // operator has to supply.
    const struct {
        const char* name;
        std::function<void(CtrlDeviceRig&)> scene;
        std::function<int32_t(TessarayCtrlDevice&)> command;
        const char* why;
    } rows[] = {
        {"PREROLL without an IN point", [](CtrlDeviceRig& r) { r.loadPaused(); },
         [](TessarayCtrlDevice& d) { return d.preroll(); }, "PREROLL not carried out: no IN point is set"},
        {"PREROLL on the record page", [](CtrlDeviceRig& r) { r.capturePage(false); },
         [](TessarayCtrlDevice& d) { return d.preroll(); }, "PREROLL not carried out: no IN point is set"},
        {"PAUSE RECORD with nothing recording", [](CtrlDeviceRig& r) { r.capturePage(false); },
         [](TessarayCtrlDevice& d) { return d.pauseRecord(); }, "PAUSE RECORD not carried out: nothing is recording"},
        {"AUTO EDIT on the play page", [](CtrlDeviceRig& r) { r.loadPaused(); },
         [](TessarayCtrlDevice& d) { return d.autoEdit(); }, "AUTO EDIT not carried out: an auto edit records"},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        row.scene(rig);
        rig.tick();
        LogCapture log;
        EXPECT_EQ(row.command(rig.device), AmpDeviceCmd::kWrongState) << row.name;
        EXPECT_NE(log.text().find(row.why), std::string::npos) << row.name << ": " << log.text();
        EXPECT_EQ(rig.tick(), Strings{}) << row.name;
    }

    CtrlDeviceRig rig;
    rig.capturePage(false);
    rig.tick();
    // 1 stands for "no answer yet"; the loop below spins until the controller thread overwrites
    // it.
    std::atomic<int32_t> played{1};
    // A separate thread is essential. In the test above, a PLAY behind a STOP returned 0 at once
    // when called from the ticking thread; from another thread the call waits and returns the real
    // outcome.
    std::thread controller([&] {
        rig.device.stop();
        played = rig.device.play();
    });
    // The waiting PLAY is released only by ticks, so this thread must keep ticking until the
    // answer is there. Joining first would leave both threads waiting for each other.
    while (played == 1)
        rig.device.tick();
    controller.join();
    EXPECT_EQ(played, AmpDeviceCmd::kWrongState) << "PLAY behind a queued STOP, on the record page";
}

// A frame step pauses a playing clip and steps one frame; a record page without a playback to
// step refuses it.
TEST(CtrlDeviceCommandTest, FrameStepLeavesThePlayerOnTheNextOrPreviousFrame)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    // The argument means reverse: false steps forward, true steps back.
    rig.device.frameStep(false);
    EXPECT_EQ(rig.tick(), Strings{"stepShownFrame(forward)"});
    // testBits returns the masked bits, not a plain yes or no, so comparing with the mask demands
    // both bits. EXPECT_TRUE would already pass with one of them.
    EXPECT_EQ(rig.status().testBits(2, 0x10 | 0x02), 0x10 | 0x02) << "JOG and STILL while it stands on the frame";

    rig.setPlaying();
    rig.device.frameStep(true);
    EXPECT_EQ(rig.tick(), (Strings{"pause", "stepShownFrame(reverse)"}));

    CtrlDeviceRig recorder;
    recorder.capturePage(false);
    LogCapture log;
    // Run directly through processCmd, so the refusal tested here is the one made while the
    // command runs, with its own log text.
    AmpDeviceCmd step;
    step.id = FRAME_STEP_FORWARD;
    recorder.device.processCmd(step);
    EXPECT_EQ(step.result, AmpDeviceCmd::kWrongState);
    EXPECT_TRUE(recorder.scene.calls.empty());
    EXPECT_NE(log.text().find("FRAME STEP: no playback to step"), std::string::npos);
}

TEST(CtrlDeviceCommandTest, WindAndEject)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.device.rewind();
    // A rewind is an ordinary play at four times the speed with direction -1, so the three calls
    // come in the same order as for PLAY.
    EXPECT_EQ(rig.tick(), (Strings{"setPlaybackSpeed(4.00)", "setPlayDirection(-1)", "play"}));
    uint8_t whileEjecting = 0;
    // The hook runs inside the unload call, in the middle of the tick. It is the one moment at
    // which the test can see the eject bit, which is off again when the tick returns.
    rig.scene.whileUnloading = [&] { whileEjecting = rig.status().byte(0); };
    rig.device.eject();
    EXPECT_EQ(rig.tick(), (Strings{"unloadPlayback", "switchToCaptureView"}));
    EXPECT_EQ(whileEjecting, 0x20) << "the medium shows out while the eject runs";
    EXPECT_EQ(rig.status().byte(0), 0);

    rig.capturePage(true);
    rig.device.fastForward();
    EXPECT_EQ(rig.tick(), Strings{"fastForwardButtonClicked"});
    // The record engine's error shows in the same bit 0x20 that the eject uses. An eject that
    // simply cleared the bit at its end would wipe the error, so the deck has to keep the two
    // causes apart.
    rig.device.captureError(256);
    rig.device.eject();
    rig.tick();
    EXPECT_EQ(rig.status().byte(0), 0x20) << "the record engine's media error stays after the eject";
}

} // namespace
