// The emulated deck's status bytes as they follow the channel: the playback page, the record
// page, the other pages, the error bits, cue completion and the deferred record.

#include "CtrlDeviceRig.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Strings = std::vector<std::string>;
using Page = DeckChannel::Page;

TEST(CtrlDeviceStatusTest, PlaybackWithNothingLoadedIsStandbyAndStop)
{
    CtrlDeviceRig rig;
    rig.tick();
    EXPECT_EQ(rig.status().byte(1), 0xA0);
    EXPECT_EQ(rig.status().byte(8) & 0x01, 0x01);
}

TEST(CtrlDeviceStatusTest, PlaybackTransportBits)
{
    const struct {
        const char* name;
        bool playing, fast, rewinding;
        float speed;
        int direction;
        int transport; // a jog, shuttle or variable command first, or 0
        uint8_t data1, data2;
    } rows[] = {
        {"paused", false, false, false, 1.0f, 1, 0, 0xA0, 0x00},
        {"playing at 1.0", true, false, false, 1.0f, 1, 0, 0x81, 0x80},
        {"playing at 2.0", true, false, false, 2.0f, 1, 0, 0x81, 0x00},
        {"playing reverse", true, false, false, 1.0f, -1, 0, 0x81, 0x84},
        {"fast forward", true, true, false, 4.0f, 1, 0, 0x84, 0x00},
        {"rewind", true, false, true, 4.0f, -1, 0, 0x88, 0x04},
        {"jogging", true, false, false, 1.0f, 1, TessarayCtrlDevice::TransportJog, 0x80, 0x90},
        {"shuttling", true, false, false, 1.0f, 1, TessarayCtrlDevice::TransportShuttle, 0x80, 0xA0},
        {"still in jog", false, false, false, 1.0f, 1, TessarayCtrlDevice::TransportJog, 0x80, 0x12},
    };
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.loadPaused();
        if (row.transport == TessarayCtrlDevice::TransportJog)
            rig.device.jogForward(64, 0);
        else if (row.transport == TessarayCtrlDevice::TransportShuttle)
            rig.device.shuttleForward(64, 0);
        rig.tick();
        rig.scene.playback.playing = row.playing;
        rig.scene.playback.paused = !row.playing;
        rig.scene.playback.fast = row.fast;
        rig.scene.playback.rewinding = row.rewinding;
        rig.scene.playback.speed = row.speed;
        rig.scene.playback.direction = row.direction;
        rig.tick();
        EXPECT_EQ(int(rig.status().byte(1)), int(row.data1)) << row.name;
        EXPECT_EQ(int(rig.status().byte(2)), int(row.data2)) << row.name;
        EXPECT_EQ(int(rig.status().byte(4) & 0x80), row.playing ? 0 : 0x80) << row.name;
        uint8_t speed = 0xFF;
        rig.device.commandSpeedSense(speed);
        EXPECT_EQ(speed, row.playing ? 64 : 0) << row.name;
    }
}

TEST(CtrlDeviceStatusTest, RecordPageBits)
{
    CtrlDeviceRig rig;
    rig.capturePage(true);
    rig.scene.capture.recording = true;
    rig.scene.capture.genlocked = true;
    rig.scene.capture.armedTracks = (1u << 0) | (1u << 9); // tracks 1 and 10
    rig.tick();
    TessarayAmpStatusBytes status = rig.status();
    EXPECT_TRUE(status.isPlaying());
    EXPECT_TRUE(status.isRecording());
    EXPECT_FALSE(status.isStopped());
    EXPECT_TRUE(status.isCueing()) << "DATA-4 bit 0 while recording";
    EXPECT_EQ(status.byte(12), 0x01);
    EXPECT_EQ(status.byte(14), 0x02) << "tracks 9 to 12 replace the input bits in insert mode";
    EXPECT_TRUE(status.isInsertEdit());
    EXPECT_EQ(status.byte(8) & 0x01, 0);

    rig.scene.capture.recording = false;
    rig.scene.capture.insert = false;
    rig.tick();
    status = rig.status();
    EXPECT_FALSE(status.isRecording());
    EXPECT_TRUE(status.isStopped());
    EXPECT_EQ(status.byte(14) & 0x03, 0x03) << "streaming and genlocked";
}

TEST(CtrlDeviceStatusTest, OtherPagesShowEject)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.setPlaying();
    rig.tick();
    rig.scene.page = Page::Other;
    rig.tick();
    const TessarayAmpStatusBytes status = rig.status();
    EXPECT_EQ(status.byte(1) & 0x23, 0x00) << "PLAY, RECORD and STOP cleared";
    EXPECT_EQ(status.byte(1) & 0x10, 0x10);
    EXPECT_TRUE(status.isCueComplete());
    EXPECT_FALSE(status.isServoLock());
}

TEST(CtrlDeviceStatusTest, EngineErrorsSetTheirBitsUntilCleared)
{
    const struct {
        int code;
        uint8_t bit;
    } rows[] = {{772, 0x10}, {20, 0x10}, {28, 0x04}, {256, 0x20}, {259, 0x20}, {999, 0x08}};
    for (const auto& row : rows) {
        CtrlDeviceRig rig;
        rig.device.captureError(row.code);
        EXPECT_EQ(rig.status().byte(0), row.bit) << row.code;
        rig.device.clearStatusErrors();
        EXPECT_EQ(rig.status().byte(0), 0) << row.code;
    }
    CtrlDeviceRig rig;
    rig.device.writerError(28, true, false, QString("file"));
    rig.device.encoderError(772, true);
    EXPECT_EQ(rig.status().byte(0), 0x14);
}

TEST(CtrlDeviceStatusTest, CueCompletesOncePausedAtOrPastTheTarget)
{
    CtrlDeviceRig rig;
    rig.loadPaused();
    rig.device.cueUpWithData(CtrlDeviceRig::at("00:00:10:00"));
    EXPECT_EQ(rig.tick(), Strings{"jumpToTimecode(00:00:10:00)"});
    EXPECT_TRUE(rig.status().isCueing());
    EXPECT_FALSE(rig.status().isCueComplete()) << "still at the old position";

    rig.setPlaying();
    rig.scene.playback.current = TessarayTimecode("00:00:10:00", 25);
    rig.tick();
    EXPECT_FALSE(rig.status().isCueComplete()) << "not while playing";

    rig.scene.playback.playing = false;
    rig.scene.playback.paused = true;
    rig.scene.playback.current = TessarayTimecode("00:00:10:01", 25); // the exact frame was missed
    rig.tick();
    EXPECT_TRUE(rig.status().isCueComplete());
    EXPECT_FALSE(rig.status().isCueing());

    rig.setPlaying();
    rig.tick();
    EXPECT_FALSE(rig.status().isCueComplete()) << "playing clears the cue";
}

TEST(CtrlDeviceStatusTest, ABackwardCueCompletesAtOrBeforeTheTarget)
{
    CtrlDeviceRig rig;
    rig.loadPaused("00:01:00:00");
    rig.device.cueUpWithData(CtrlDeviceRig::at("00:00:10:00"));
    rig.tick();
    EXPECT_FALSE(rig.status().isCueComplete());
    rig.scene.playback.current = TessarayTimecode("00:00:09:24", 25);
    rig.tick();
    EXPECT_TRUE(rig.status().isCueComplete());
}

TEST(CtrlDeviceStatusTest, RecordWaitsForTheInputToStream)
{
    CtrlDeviceRig rig;
    rig.capturePage(false);
    rig.scene.capture.streaming = false;
    rig.device.record();
    EXPECT_EQ(rig.tick(), Strings{});
    EXPECT_EQ(rig.tick(), Strings{});
    rig.scene.capture.streaming = true;
    EXPECT_EQ(rig.tick(), Strings{"startRecord"});
    EXPECT_EQ(rig.tick(), Strings{}) << "started once";
}

TEST(CtrlDeviceStatusTest, InsertRecordWaitsForTheInPoint)
{
    CtrlDeviceRig rig;
    rig.capturePage(true);
    rig.device.inPreset(CtrlDeviceRig::at("00:00:10:00"));
    rig.scene.capture.streaming = false;
    rig.device.record();
    rig.tick();
    rig.scene.capture.streaming = true;
    rig.scene.capture.current = TessarayTimecode("00:00:09:24", 25);
    EXPECT_EQ(rig.tick(), Strings{});
    LogCapture log;
    rig.scene.capture.current = TessarayTimecode("00:00:10:02", 25); // the IN frame itself was missed
    EXPECT_EQ(rig.tick(), (Strings{"startRecord", "preview(EE)"}));
    EXPECT_NE(log.text().find("AmpDevice[2]: insert mode, reached in point"), std::string::npos);
}

// A serial and a TCP controller switch standby from their own threads at once (the thread
// checker's run tells a race).
TEST(CtrlDeviceStatusTest, StandbyFromTwoControllersAtOnce)
{
    CtrlDeviceRig rig;
    const auto toggle = [&rig] {
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(rig.device.setStandby(i % 2 == 0), 0);
    };
    std::thread serial(toggle);
    std::thread tcp(toggle);
    serial.join();
    tcp.join();
}

} // namespace
