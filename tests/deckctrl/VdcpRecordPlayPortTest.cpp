/*
 * Sends commands to the record and play signal ports over a fake channel and compares the calls
 * the channel receives, in order, with what the ports report in their status bytes. Each test sets
 * the scene's page and its capture or playback state by hand, selects the port, then runs commands
 * or polls. The state byte shows a completed cue, and the error bytes show why a command was
 * refused. The cue tests add a real clip file and a database entry for it, so that the lookup and
 * the in and out points are tested too.
 */
#include "VdcpSignalPortRig.h"

#include "playback/TessarayPlaybackClip.h"
#include "playback/TessarayPlaylist.h"
#include "../playback/ClipDatabaseRig.h"
#include "utils/PathHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The duration travels in startTc, not in durationTc. Its flag is set even for the default of
// zero, which the port takes as no duration.
VdcpPortCmd vdcpRecordInit(const std::string& id, const char* duration = "00:00:00:00")
{
    VdcpPortCmd command = vdcpCmd(VdcpKey::recordInit);
    command.id = id;
    command.startTc = TessarayTimecode(std::string(duration), 25);
    command.flags = VdcpPortCmd::kIdSet | VdcpPortCmd::kStartTcSet;
    return command;
}

// The sign of the frame count gives the direction; the port takes zero as forward.
VdcpPortCmd vdcpJog(int frames)
{
    VdcpPortCmd command = vdcpCmd(VdcpKey::jog);
    command.jogFrames = frames;
    command.flags = VdcpPortCmd::kJogFramesSet;
    return command;
}

struct VdcpSelectedRecordPort : VdcpRecordRig {
    // The capture page is set before the selection, so the calls noted are those of the commands
    // alone, without a switch of view.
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
    // The mask keeps the cue-complete bit 0x80 and the bit 0x02, so this also requires 0x02 to be
    // clear.
    EXPECT_EQ(TessarayVdcpPortStatus::kCueComplete, rig.stateByte() & 0x82);
    rig.run({vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(VdcpCalls{"recordWithOverrides(  take1.mov, -, )"}, rig.scene.calls);
    // The take's name loses the leading blanks and the extension of the ID, although the call
    // above notes the ID as it was sent.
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
    // The refusal is reported in error byte 2 while byte 0 stays zero, and it does not hold up the
    // STOP sent in the same run.
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kNotInThisState, rig.errorByte(2));
    EXPECT_EQ((VdcpCalls{"recordWithOverrides(  take1.mov, -, )", "segmentBreakWithOverrides(take2.mov, -, )",
                       "stopRecord"}),
              rig.scene.calls);
    EXPECT_EQ(0, rig.errorByte(0));
}

// A take without segment numbers breaks only into files named anew: the ID names the master's
// file, so with a second encoder the RECORD fails and the initialisation waits on.
TEST(VdcpRecordPlayPortTest, ARecordWhileRecordingThatNamesNotEveryNewFileFails)
{
    VdcpSelectedRecordPort rig;
    rig.scene.capture.recording = true;
    rig.scene.capture.segmentNaming.encoders = {0, 1};
    rig.run({vdcpRecordInit("take2.mov"), vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(VdcpCalls{}, rig.scene.calls);
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, rig.errorByte(0));
    rig.scene.capture.segmentNaming.numbered = true;
    // No new initialisation is sent, so this RECORD can name its file only from the one the failed
    // RECORD left in place.
    rig.run({vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(VdcpCalls{"segmentBreakWithOverrides(take2.mov, -, )"}, rig.scene.calls);
}

TEST(VdcpRecordPlayPortTest, AnIdThatIsNotAPlainFileNameRecordsNothing)
{
    // A drive path, a step to the parent folder, a subfolder, the parent folder alone, a control
    // character, and a name one character over the limit.
    const std::string ids[] = {"X:\\clips\\take1.mov", "../take1.mov", "clips/take1.mov", "..", "take\n1.mov",
                               std::string(kMaxClipIdLength + 1, 'x')};
    for (const std::string& id : ids) {
        // A new rig for each ID, so that neither a call nor an error bit of the previous ID can
        // decide the result.
        VdcpSelectedRecordPort rig;
        rig.run({vdcpRecordInit(id), vdcpCmd(VdcpKey::record)});
        EXPECT_EQ(VdcpCalls{}, rig.scene.calls) << id;
        EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, rig.errorByte(0)) << id;
    }
}

TEST(VdcpRecordPlayPortTest, ARecordInitOnAChannelThatCannotRecordFails)
{
    VdcpSelectedRecordPort rig;
    rig.scene.page = DeckChannel::Page::Other;
    rig.run({vdcpRecordInit("take1"), vdcpCmd(VdcpKey::record)});
    EXPECT_EQ(TessarayVdcpSlaveSignalPortImpl::kCommandFailed, rig.errorByte(0));
    // The port may still try to change the view, so other calls are allowed; the text "Overrides"
    // is in the names of both calls that would start a file.
    for (const std::string& call : rig.scene.calls)
        EXPECT_EQ(call.find("Overrides"), std::string::npos) << call;
}

TEST(VdcpRecordPlayPortTest, TheRecordPortTakesTheChannelToTheCaptureView)
{
    VdcpRecordRig rig;
    rig.selectNow(); // the fake channel shows the playback page
    rig.run({vdcpRecordInit(""), vdcpCmd(VdcpKey::record)});
    // Playback is unloaded before each switch to the capture view, and the recording comes last.
    EXPECT_EQ((VdcpCalls{"unloadPlayback", "switchToCaptureView", "unloadPlayback", "switchToCaptureView",
                       "recordWithOverrides(-, -, )"}),
              rig.scene.calls);
    // A recording needs an initialisation but no content in it: RECORD went through with nothing
    // to override.
    EXPECT_FALSE(rig.scene.overrides.hasContent());
}

TEST(VdcpRecordPlayPortTest, PlayAndStillTakeUpACompletedCueOnce)
{
    VdcpPlayRig rig;
    rig.selectNow();
    // Sets the status bit directly, so the test needs no clip or database to have a completed cue.
    const auto cueComplete = [&] {
        rig.status.setBits(TessarayVdcpPortStatus::kStateGroup, 0, TessarayVdcpPortStatus::kCueComplete, true);
    };
    // The cued clip prerolls after the switch; the PLAY that switched to it plays it once it is
    // ready, and only then.
    rig.scene.playback.loaded = true;
    cueComplete();
    rig.run({vdcpCmd(VdcpKey::play)});
    // The clip is loaded but not yet paused, which the port reads as still prerolling, so PLAY
    // only switches and leaves the start to a later poll.
    EXPECT_EQ(VdcpCalls{"switchToCuedPlaylist"}, rig.scene.calls);
    rig.scene.playback.paused = true;
    // The first poll finds the clip paused and plays it; the second must not play it again. The
    // PLAY after them has no cue to take up and clicks the button at once.
    rig.port.poll();
    rig.port.poll();
    rig.run({vdcpCmd(VdcpKey::play)});
    cueComplete();
    // The first STILL uses up the cue by switching to it and does not click pause; the second
    // finds no cue and pauses what is loaded.
    rig.run({vdcpCmd(VdcpKey::still), vdcpCmd(VdcpKey::still)});
    EXPECT_EQ((VdcpCalls{"switchToCuedPlaylist", "playButtonClicked", "playButtonClicked", "switchToCuedPlaylist",
                       "pauseButtonClicked"}),
              rig.scene.calls);
    EXPECT_EQ(0, rig.stateByte() & 0x82);

    // A command that comes while the cued clip prerolls drops the play; so does a clip that
    // does not load.
    for (const bool stillFirst : {true, false}) {
        // The pass with false must stay last: it leaves loaded false, and a STILL pass after it
        // would have no ready clip and would prove nothing.
        rig.scene.calls.clear();
        rig.scene.playback.paused = false;
        cueComplete();
        rig.run({vdcpCmd(VdcpKey::play)});
        if (stillFirst)
            rig.run({vdcpCmd(VdcpKey::still)});
        else
            rig.scene.playback.loaded = false;
        // After the STILL the clip does become ready, so only the dropped play keeps the poll
        // quiet; in the other pass it stays unloaded and unpaused.
        rig.scene.playback.paused = rig.scene.playback.loaded;
        rig.port.poll();
        EXPECT_EQ(std::count(rig.scene.calls.begin(), rig.scene.calls.end(), "playButtonClicked"), 0) << stillFirst;
    }
}

TEST(VdcpRecordPlayPortTest, JogAndStepMoveBetweenClips)
{
    VdcpPlayRig rig;
    rig.selectNow();
    // Only the sign of a jog counts, not its size: -3 moves back one clip, 5 moves on one clip,
    // and 0 moves on like STEP. Each of them pauses first.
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

// A clip of the clip database, 30 frames at 25 fps without a start timecode, so that its frames
// are numbered from 0; its ID is its stored path.
struct VdcpCueRig : ClipDatabaseRig {
    static constexpr const char* kId = "C:\\media\\cue.mov";

    // The checks here are EXPECT because a gtest ASSERT returns from the function, which a
    // constructor does not allow. After a failure the test therefore goes on, without a usable
    // clip.
    VdcpCueRig()
    {
        std::filesystem::create_directories(folder / "media");
        EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' "
                             "-frames:v 30 -c:v v210 " +
                             shellQuote(folder / "media/cue.mov")),
                  0);
        TYDbTakeInfo take;
        take.name = "cue.mov";
        take.path_id = db.addPath("\\media\\", db.getDriveId('c'));
        // Keep this equal to the frame count given to ffmpeg above; the clamped start and the
        // frame count checked below depend on 30.
        take.durationFrames = 30;
        EXPECT_TRUE(db.saveTake(take, false));
        ports.selectNow();
    }
    static VdcpPortCmd cue(const std::string& id, std::optional<const char*> start = std::nullopt,
                           std::optional<const char*> duration = std::nullopt)
    {
        // Either mark makes it a cue with data. Each mark has its own flag, so a mark of zero
        // differs from one not given.
        VdcpPortCmd command = vdcpCmd(start || duration ? VdcpKey::cueWithData : VdcpKey::playCue);
        command.id = id;
        command.flags = VdcpPortCmd::kIdSet;
        if (start) {
            command.startTc = TessarayTimecode(std::string(*start), 25);
            command.flags |= VdcpPortCmd::kStartTcSet;
        }
        if (duration) {
            command.durationTc = TessarayTimecode(std::string(*duration), 25);
            command.flags |= VdcpPortCmd::kDurationTcSet;
        }
        return command;
    }

    // The database belongs to the base class, so it is built before the ports that get its address
    // and destroyed after them.
    VdcpPlayRig ports{0, &db};
};

TEST(VdcpRecordPlayPortTest, ACueReadiesItsClipWithTheInAndOutPointsItsStartAndDurationMark)
{
    // The out point is the last frame played, so it is in + duration - 1: 10 + 5 - 1 = 14, and 0 +
    // 8 - 1 = 7 without a start. A start of 5 seconds is frame 125, which is held to 30 - 1 = 29.
    struct Case {
        const char* name;
        std::optional<const char*> start, duration;
        std::optional<uint32_t> in, out; // none: the point is clear
    } cases[] = {
        {"no marks", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"start and duration", "00:00:00:10", "00:00:00:05", 10, 14},
        {"a start past the end stays on the last frame", "00:00:05:00", std::nullopt, 29, std::nullopt},
        {"a duration alone runs from the first frame", std::nullopt, "00:00:00:08", std::nullopt, 7},
    };
    for (const Case& c : cases) {
        VdcpCueRig rig;
        rig.ports.run({VdcpCueRig::cue(VdcpCueRig::kId, c.start, c.duration)});
        EXPECT_EQ(VdcpCalls{"cuePlaylist"}, rig.ports.scene.calls) << c.name;
        // This has to be an ASSERT, since the lines below use the clip; a failure ends the test
        // and skips the remaining rows.
        ASSERT_TRUE(rig.ports.scene.cued && rig.ports.scene.cued->getNumClips() == 1) << c.name;
        const auto clip = rig.ports.scene.cued->getClip(0);
        EXPECT_EQ(clip->getFrameCount(), 30u) << c.name;
        EXPECT_EQ(clip->isClipInEnabled(), c.in.has_value()) << c.name;
        EXPECT_EQ(clip->isClipOutEnabled(), c.out.has_value()) << c.name;
        if (c.in) {
            EXPECT_EQ(clip->getClipInPoint(), *c.in) << c.name;
        }
        if (c.out) {
            EXPECT_EQ(clip->getClipOutPoint(), *c.out) << c.name;
        }
        EXPECT_EQ(rig.ports.stateByte() & 0x82, 0x80) << c.name << ": the cue is complete";
        EXPECT_EQ(rig.ports.errorByte(0) | rig.ports.errorByte(1) | rig.ports.errorByte(2), 0) << c.name;
    }
}

TEST(VdcpRecordPlayPortTest, ACueThatCannotBeCarriedOutSaysWhyAndCuesNothing)
{
    // The missing clip and the busy channel each have an error byte and bit of their own. For the
    // refusal by the player no bit is checked; there the cue-complete bit staying clear is the
    // sign.
    struct Case {
        const char* name;
        const char* id;
        bool recording;
        bool accepted;
        unsigned errorByte;
        uint8_t errorBit;
    } cases[] = {
        {"a clip the database does not hold", "C:\\media\\none.mov", false, true, 1, 0x01},
        {"a cue while the channel records", VdcpCueRig::kId, true, true, 2, 0x02},
        {"a cue the player refuses", VdcpCueRig::kId, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        VdcpCueRig rig;
        // With the capture page in every row, the third row shows that the page alone does not
        // stop a cue from reaching the player.
        rig.ports.scene.page = DeckChannel::Page::Capture;
        rig.ports.scene.capture.recording = c.recording;
        rig.ports.scene.cueAccepted = c.accepted;
        rig.ports.run({VdcpCueRig::cue(c.id)});
        EXPECT_EQ(rig.ports.stateByte() & 0x82, 0) << c.name;
        if (c.errorBit) {
            EXPECT_EQ(rig.ports.errorByte(c.errorByte), c.errorBit) << c.name;
        }
        EXPECT_EQ(rig.ports.errorByte(0), 0) << c.name << ": the command itself was carried out";
        // The first two rows fail before the player is asked; only the refused cue gets as far as
        // cuePlaylist.
        EXPECT_EQ(rig.ports.scene.calls, c.accepted ? VdcpCalls{} : VdcpCalls{"cuePlaylist"}) << c.name;
    }
}

} // namespace
