#include "VdcpSignalPortRig.h"

#include <gtest/gtest.h>

namespace {

VdcpPortCmd vdcpRecordInit(const std::string& id, const char* duration = "00:00:00:00")
{
    VdcpPortCmd command = vdcpCmd(VdcpKey::recordInit);
    command.id = id;
    command.startTc = TessarayTimecode(std::string(duration), 25);
    command.flags = VdcpPortCmd::kIdSet | VdcpPortCmd::kStartTcSet;
    return command;
}

VdcpPortCmd vdcpJog(int frames)
{
    VdcpPortCmd command = vdcpCmd(VdcpKey::jog);
    command.jogFrames = frames;
    command.flags = VdcpPortCmd::kJogFramesSet;
    return command;
}

struct VdcpSelectedRecordPort : VdcpRecordRig {
    VdcpSelectedRecordPort()
    {
        scene.page = DeckChannel::Page::Capture;
        selectNow();
    }
};

TEST(VdcpRecordPlayPortTest, RecordInitThenRecordStartsARecordingNamedAsGiven)
{
    VdcpSelectedRecordPort rig;
    rig.run({vdcpRecordInit("  take1.mov", "00:01:00:00")});
    EXPECT_EQ(TessarayVdcpPortStatus::kCueComplete, rig.stateByte() & 0x82);
    rig.run({vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(VdcpCalls{"recordWithOverrides(  take1.mov, -, )"}, rig.scene.calls);
    EXPECT_EQ("take1", rig.scene.overrides.name);
    EXPECT_TRUE(rig.scene.overrides.hasDuration);
    EXPECT_EQ("00:01:00:00", TessarayTimecode(rig.scene.overrides.duration, 25).toString());
    EXPECT_EQ(0, rig.stateByte() & 0x82);

    // Recording already: the next initialised record is a new file of the same recording.
    rig.scene.capture.recording = true;
    rig.run({vdcpRecordInit("take2.mov"), vdcpCmd(VdcpKey::record)});
    EXPECT_EQ("segmentBreakWithOverrides(take2.mov, -, )", rig.scene.calls.back());
    EXPECT_FALSE(rig.scene.overrides.hasDuration);

    // The initialisation was used up: a RECORD without one records nothing.
    rig.run({vdcpCmd(VdcpKey::record), vdcpCmd(VdcpKey::stop)});
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kNotInThisState, rig.errorByte(2));
    EXPECT_EQ((VdcpCalls{"recordWithOverrides(  take1.mov, -, )", "segmentBreakWithOverrides(take2.mov, -, )",
                       "stopRecord"}),
              rig.scene.calls);
    EXPECT_EQ(0, rig.errorByte(0));
}

TEST(VdcpRecordPlayPortTest, AnIdThatIsNotAPlainFileNameRecordsNothing)
{
    for (const char* id : {"X:\\clips\\take1.mov", "../take1.mov", "clips/take1.mov", "..", "take\n1.mov"}) {
        VdcpSelectedRecordPort rig;
        rig.run({vdcpRecordInit(id), vdcpCmd(VdcpKey::record)});
        EXPECT_EQ(VdcpCalls{}, rig.scene.calls) << id;
        EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, rig.errorByte(0)) << id;
    }
}

TEST(VdcpRecordPlayPortTest, TheRecordPortTakesTheChannelToTheCaptureView)
{
    VdcpRecordRig rig;
    rig.selectNow(); // the fake channel shows the playback page
    rig.run({vdcpRecordInit(""), vdcpCmd(VdcpKey::record)});
    EXPECT_EQ((VdcpCalls{"unloadPlayback", "switchToCaptureView", "unloadPlayback", "switchToCaptureView",
                       "recordWithOverrides(-, -, )"}),
              rig.scene.calls);
    EXPECT_FALSE(rig.scene.overrides.hasContent());
}

TEST(VdcpRecordPlayPortTest, PlayAndStillTakeUpACompletedCueOnce)
{
    VdcpPlayRig rig;
    rig.selectNow();
    const auto cueComplete = [&] {
        rig.status.setBits(TessarayVdcpPortStatus::kStateGroup, 0, TessarayVdcpPortStatus::kCueComplete, true);
    };
    cueComplete();
    rig.run({vdcpCmd(VdcpKey::play), vdcpCmd(VdcpKey::play)});
    cueComplete();
    rig.run({vdcpCmd(VdcpKey::still), vdcpCmd(VdcpKey::still)});
    EXPECT_EQ((VdcpCalls{"switchToCuedPlaylist", "playButtonClicked", "playButtonClicked", "switchToCuedPlaylist",
                       "pauseButtonClicked"}),
              rig.scene.calls);
    EXPECT_EQ(0, rig.stateByte() & 0x82);
}

TEST(VdcpRecordPlayPortTest, JogAndStepMoveBetweenClips)
{
    VdcpPlayRig rig;
    rig.selectNow();
    rig.run({vdcpJog(-3), vdcpJog(0), vdcpJog(5), vdcpCmd(VdcpKey::step)});
    EXPECT_EQ((VdcpCalls{"pauseButtonClicked", "previousClip", "pauseButtonClicked", "nextClip", "pauseButtonClicked",
                       "nextClip", "pauseButtonClicked", "nextClip"}),
              rig.scene.calls);

    // Outside the playback page they do nothing, and do not fail.
    rig.scene.calls.clear();
    rig.scene.page = DeckChannel::Page::Capture;
    rig.run({vdcpJog(-3), vdcpCmd(VdcpKey::step)});
    EXPECT_EQ(VdcpCalls{}, rig.scene.calls);
    EXPECT_EQ(0, rig.errorByte(0));
}

TEST(VdcpRecordPlayPortTest, StopOnThePlayPortFollowsTheChannelsPage)
{
    struct Case {
        DeckChannel::Page page;
        const char* call;
    } cases[] = {{DeckChannel::Page::Capture, "stopRecord"}, {DeckChannel::Page::Playback, "unloadPlayback"}};
    for (const Case& c : cases) {
        VdcpPlayRig rig;
        rig.scene.page = c.page;
        rig.selectNow();
        rig.run({vdcpCmd(VdcpKey::stop)});
        EXPECT_EQ(VdcpCalls{c.call}, rig.scene.calls);
    }
}

} // namespace
