// The record state machine by table: each command in each state, pause and resume, segment
// modes, edit lists with preroll, and disk events, checked by state and by the files written.

#include "CaptureMgrTestRig.h"

#include "capture/RecOverrides.h"
#include "utils/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using capturetest::ChannelRig;
using capturetest::framesInFile;

using Command = std::function<void(TessarayCaptureMgr&)>;

// Brings a loaded channel into `state`.
void reach(ChannelRig& channel, CaptureState state)
{
    // ASSERT_EQ returns from this helper alone, not from the test that called it, so a test that
    // depends on the state has to check it again, as CommandInState does.
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    if (state == CaptureState::LOADED)
        return;
    // The command takes effect with the next frame, so each command here is followed by a feed
    // before the state is looked at.
    channel.manager().record();
    channel.feed(); // REC_CRASH
    if (state == CaptureState::REC_CRASH)
        return;
    // The REC_CRASH frame is not written. These two are the first in the file, and tests that
    // start from RECORDING add them to their frame counts.
    channel.feed(2); // RECORDING, two frames recorded
    if (state == CaptureState::RECORDING)
        return;
    // Any state other than the three handled above ends up here, and the assertion below fails
    // unless PAUSED was asked for. The pause frame is written too, so a paused channel has three
    // frames in its file.
    channel.manager().pauseRecord();
    channel.feed();
    ASSERT_EQ(channel.state(), CaptureState::PAUSED);
}

// One row of the table: the command is given in state `from`, then two frames are fed and the
// state is compared after each. Two frames are needed because starting, resuming and a held-back
// stop take two steps.
struct CommandCase {
    const char* name;
    CaptureState from;
    Command command;
    CaptureState afterCommandFrame;
    CaptureState afterNextFrame;
    // After a stop the closed encoders may end the take by the next frame already.
    bool takeMayHaveEnded = false;
};

// The commands are wrapped as values so that a table row can hold one. They must stay above
// kCommandCases: globals of one source file are initialised in the order they are written, and the
// table copies them.
const Command kRecord = [](TessarayCaptureMgr& m) { m.record(); };
const Command kStop = [](TessarayCaptureMgr& m) { m.stopRecord(); };
const Command kPause = [](TessarayCaptureMgr& m) { m.pauseRecord(); };
const Command kResume = [](TessarayCaptureMgr& m) { m.resumeRecord(); };
const Command kSegmentBreak = [](TessarayCaptureMgr& m) { m.segmentBreak(); };
const Command kWait = [](TessarayCaptureMgr& m) { m.waitForRecord(); };

class CommandInState : public testing::TestWithParam<CommandCase> {};

// Each row runs with a capture system and channel of its own, so a take left open by one row has
// no effect on the next.
TEST_P(CommandInState, MovesTheStateAtTheFrameThatCarriesIt)
{
    const CommandCase& c = GetParam();
    FakeCaptureSystem system;
    ChannelRig channel;
    reach(channel, c.from);
    ASSERT_EQ(channel.state(), c.from);
    // The command goes in between two frames. The check after it shows that the call itself leaves
    // the state alone and that the next frame applies it.
    c.command(channel.manager());
    EXPECT_EQ(channel.state(), c.from) << "nothing happens before a frame comes";
    channel.feed();
    EXPECT_EQ(channel.state(), c.afterCommandFrame);
    channel.feed();
    // IDLE is accepted just for rows that set the flag. In another row a take that ended early
    // still fails the comparison below.
    if (c.takeMayHaveEnded && channel.state() == CaptureState::IDLE)
        return;
    EXPECT_EQ(channel.state(), c.afterNextFrame);
}

// A row reads: starting state, command, state after the first frame, state after the second. Where
// all three states are equal the command is expected to be ignored, as with a stop in LOADED.
// StopWhileStarting shows a command held back: from REC_CRASH the first frame still moves to
// RECORDING, and the second applies the stop.
const CommandCase kCommandCases[] = {
    {"RecordWhenLoaded", CaptureState::LOADED, kRecord, CaptureState::REC_CRASH, CaptureState::RECORDING},
    {"StopWhenLoaded", CaptureState::LOADED, kStop, CaptureState::LOADED, CaptureState::LOADED},
    {"PauseWhenLoaded", CaptureState::LOADED, kPause, CaptureState::LOADED, CaptureState::LOADED},
    {"SegmentBreakWhenLoaded", CaptureState::LOADED, kSegmentBreak, CaptureState::LOADED, CaptureState::LOADED},
    {"WaitWhenLoaded", CaptureState::LOADED, kWait, CaptureState::REC_WAIT, CaptureState::REC_WAIT},
    {"RecordWhenRecording", CaptureState::RECORDING, kRecord, CaptureState::RECORDING, CaptureState::RECORDING},
    {"PauseWhenRecording", CaptureState::RECORDING, kPause, CaptureState::PAUSED, CaptureState::PAUSED},
    {"ResumeWhenRecording", CaptureState::RECORDING, kResume, CaptureState::RECORDING, CaptureState::RECORDING},
    {"SegmentBreakWhenRecording", CaptureState::RECORDING, kSegmentBreak, CaptureState::RECORDING,
     CaptureState::RECORDING},
    {"StopWhenRecording", CaptureState::RECORDING, kStop, CaptureState::STOP_WAIT, CaptureState::STOP_WAIT, true},
    {"ResumeWhenPaused", CaptureState::PAUSED, kResume, CaptureState::RESUME_CRASH, CaptureState::RECORDING},
    {"PauseWhenPaused", CaptureState::PAUSED, kPause, CaptureState::PAUSED, CaptureState::PAUSED},
    {"StopWhenPaused", CaptureState::PAUSED, kStop, CaptureState::STOP_WAIT, CaptureState::STOP_WAIT, true},
    // A stop while the record is about to start waits until it can be applied.
    {"StopWhileStarting", CaptureState::REC_CRASH, kStop, CaptureState::RECORDING, CaptureState::STOP_WAIT},
};

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CommandInState, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(RecordStateMachine, PauseWritesThePauseFrameAndResumeGoesOnInTheSameFile)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    int paused = 0;
    // With no receiver object given, Qt calls the lambda directly in the thread that emits the
    // signal, so the count needs no event loop.
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::recordPaused, [&](QString) { ++paused; });
    reach(channel, CaptureState::RECORDING); // 2 frames
    channel.feed(3); // 5
    channel.manager().pauseRecord();
    channel.feed(); // the pause frame is recorded: 6
    EXPECT_EQ(paused, 1);
    channel.feed(4); // paused: nothing recorded
    channel.manager().resumeRecord();
    // Like the REC_CRASH frame of a new take, this one changes the state and is not written. The
    // count stays at 6 until the four frames below.
    channel.feed(); // RESUME_CRASH
    channel.feed(4); // 10
    ASSERT_TRUE(channel.finishTake());
    // 2 + 3 + 1 + 4 = 10: the four paused frames, the RESUME_CRASH frame and those that finish the
    // take add nothing.
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 10);
}

// A duration of 100 and a limit of 3 give room for 300 frames. The limit is applied at the frame
// that would open a fourth file, not at the last frame of the third.
TEST(RecordStateMachine, IncrementSegmentsOfOneHundredFramesStopTheTakeAtTheLimit)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    // This is a reference into `params`, so the changes below reach the manager because they are
    // made before load.
    RecordParams& record = params.recordParams[0];
    record.encoderParams.segmentMode = 1;
    record.encoderParams.segmentDuration = 100;
    record.encoderParams.segmentLimit = 3;
    record.primarySegmentSuffix = "_seg";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    int breaks = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::sentSegmentBreak, [&] { ++breaks; });
    channel.manager().record();
    channel.feed(); // REC_CRASH
    // Counted from 0 after the REC_CRASH frame, these are frames 0 to 299. The take is still
    // RECORDING after them, although the third segment is already full.
    channel.feed(300);
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    channel.feed(); // frame 300 ends the take instead of starting a fourth segment
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    // One signal each for the changes at frames 100 and 200. Opening the first file and stopping
    // at the limit send none.
    EXPECT_EQ(breaks, 2);
    for (const char* name : {"take_seg0001.avi", "take_seg0002.avi", "take_seg0003.avi"})
        EXPECT_EQ(framesInFile(channel.folder() / name), 100) << name;
    EXPECT_FALSE(std::filesystem::exists(channel.folder() / "take_seg0004.avi"));
}

TEST(RecordStateMachine, TimecodeBreakSegmentsKeepOneFileWhileTheTimecodeRunsOnWithoutAPlayer)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].encoderParams.segmentMode = 3; // a timecode break starts new files
    params.recordParams[0].primarySegmentSuffix = "_seg";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    // The player is closed after load and before the record command, so the whole take runs
    // without it.
    channel.manager().closePlayer(); // no preview: the breaks still follow the input's timecode
    int breaks = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::sentSegmentBreak, [&] { ++breaks; });
    channel.manager().record();
    channel.feed(6); // REC_CRASH, then 5 frames
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(breaks, 0);
    // The file has its segment number from the start, so a take without a single break is still
    // named take_seg0001.avi.
    EXPECT_EQ(framesInFile(channel.folder() / "take_seg0001.avi"), 5);
}

TEST(RecordStateMachine, AManualSegmentBreakStartsNewFilesAtTheFrameThatCarriesIt)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.manualSegmentParams()), TSY_OK);
    channel.manager().record();
    channel.feed(6); // REC_CRASH, then 5 frames
    channel.manager().segmentBreak();
    // The break frame is the first of the second file, not the last of the first: 5 frames stay in
    // segment 1, and the break frame and two more make the 3 of segment 2.
    channel.feed(3); // the break frame opens the second file
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(framesInFile(channel.folder() / "take_seg0001.avi"), 5);
    EXPECT_EQ(framesInFile(channel.folder() / "take_seg0002.avi"), 3);
}

// Without segment numbers only new names tell the files apart: a break that brings none leaves
// the take in its file, one that names the file closes it and goes on in the named one.
TEST(RecordStateMachine, ABreakInATakeWithoutSegmentsGoesOnInAFileOnlyWhenItNamesIt)
{
    // The database is declared before the system that is given its address, so it is destroyed
    // after it.
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    int breaks = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::sentSegmentBreak, [&] { ++breaks; });
    channel.manager().record();
    channel.feed(4); // REC_CRASH, then 3 frames
    RecOverrides tapeOnly;
    // A tape name is an override too, but it names no file, so this break has to behave like the
    // plain one after it.
    tapeOnly.tapeName = "TAPE2";
    channel.manager().segmentBreakWithOverrides(tapeOnly);
    channel.manager().segmentBreak();
    // Both breaks are waiting when these frames come, and neither closes the file: take.avi goes
    // from 3 frames to 5.
    channel.feed(2);
    RecOverrides named;
    // The entry replaces the name `take` and the extension is added to it, which gives second.avi
    // in the same folder.
    named.entries[0] = "second";
    channel.manager().segmentBreakWithOverrides(named);
    channel.feed(3); // the break frame opens the named file
    ASSERT_TRUE(channel.finishTake());
    // Three breaks were asked for, and the one that changed the file is the one signalled.
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(channel.started(), 1) << "the take starts once";
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 5);
    EXPECT_EQ(framesInFile(channel.folder() / "second.avi"), 3);
    // Keyed by file name, so the comparison depends neither on the ids of the rows nor on the
    // order in which they were saved.
    std::map<std::string, int64_t> rows; // each file's row, with its frames
    for (const auto& [id, take] : database.saved())
        rows[take.name] = take.durationFrames;
    EXPECT_EQ(rows, (std::map<std::string, int64_t>{{"take.avi", 5}, {"second.avi", 3}}));
}

TEST(RecordStateMachine, AnEditListWithPrerollRecordsEachSegmentFromItsInToItsOutPoint)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].primaryEditListSuffix = "_edl";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    // Read before anything is fed, this is the timecode of the next frame to come. The list is
    // built from it, so that at(6) is the timecode of the seventh frame fed, called frame 6 below.
    const TessarayTimecode start = channel.nextTimecode();
    const auto at = [&](uint32_t frames) { return (start + frames).value(); };
    TessarayEditList list;
    // The out point is not part of the segment: in 6 and out 10 record frames 6, 7, 8 and 9, four
    // in all. The second entry records 14 to 17.
    list.emplace_back(at(6), at(10), 0);
    list.emplace_back(at(14), at(18), 0);
    TessarayTimecodeValue preroll{};
    preroll.frames = 3;
    ASSERT_EQ(channel.manager().recordEdl(list, 0, false, preroll), TSY_OK);
    // The refused call comes while the first list is still waiting for its frame, and it leaves
    // that list in force, as the states below show.
    EXPECT_EQ(channel.manager().recordEdl({}, 0, false, preroll), TSY_E_FAIL) << "an empty list is refused";

    channel.feed(); // frame 0 applies the list
    EXPECT_EQ(channel.state(), CaptureState::PREROLL);
    channel.feed(2);
    EXPECT_EQ(channel.state(), CaptureState::PREROLL);
    channel.feed(); // frame 3: the preroll has run
    EXPECT_EQ(channel.state(), CaptureState::REC_WAIT_EDL_FRAME);
    channel.feed(2);
    EXPECT_EQ(channel.state(), CaptureState::REC_WAIT_EDL_FRAME);
    // At an in point the state goes straight to RECORDING and this frame is written. There is no
    // REC_CRASH frame as after a record command, or the files would hold 3 frames instead of 4.
    channel.feed(); // frame 6: the in point
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    // Frames 7 to 10. The out point leads back to waiting for the next in point, with no return to
    // PREROLL.
    channel.feed(4); // frame 10: the out point
    EXPECT_EQ(channel.state(), CaptureState::REC_WAIT_EDL_FRAME);
    channel.feed(4); // frame 14
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    channel.feed(4); // frame 18: the last out point ends the take
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(framesInFile(channel.folder() / "take_edl0001.avi"), 4);
    EXPECT_EQ(framesInFile(channel.folder() / "take_edl0002.avi"), 4);
}

// A file is closed in the background, so the news of it can arrive when the next segment is
// already running. That news must not be taken for the end of the take.
TEST(RecordStateMachine, TheClosingOfAnEndedSegmentDoesNotEndTheNextSegment)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].primaryEditListSuffix = "_edl";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    const TessarayTimecode start = channel.nextTimecode();
    TessarayEditList list;
    list.emplace_back((start + 2u).value(), (start + 6u).value(), 0);
    list.emplace_back((start + 8u).value(), (start + 12u).value(), 0);
    // A value-initialised timecode is all zeros, so this list runs without preroll.
    ASSERT_EQ(channel.manager().recordEdl(list, 0, false, TessarayTimecodeValue{}), TSY_OK);
    // Frames 0 to 5: recording has begun at frame 2, and the out point at frame 6 is still to
    // come.
    channel.feed(6);
    // Commands that change nothing hold back anything queued later until the next segment runs.
    for (int i = 0; i < 3; ++i)
        channel.manager().waitForRecord();
    channel.feed(2); // frame 6 ends the first segment
    ASSERT_EQ(channel.state(), CaptureState::REC_WAIT_EDL_FRAME);
    // Waiting here puts the closing of the first file before frame 8, the in point of the second
    // segment. Without the wait, the closing might come too late for this test to show its effect.
    ASSERT_TRUE(spinUntil([&] { return !channel.manager().isEncoderOpen(0); })) << "its file closes";
    channel.feed(); // frame 8 starts the second
    ASSERT_EQ(channel.state(), CaptureState::RECORDING);
    // Frames 9 to 11, the rest of the second segment. A take ended by the first file's closing
    // would have left RECORDING by now.
    channel.feed(3);
    EXPECT_EQ(channel.state(), CaptureState::RECORDING) << "the second segment runs to its out point";
    channel.feed(); // frame 12: the last out point ends the take
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(framesInFile(channel.folder() / "take_edl0001.avi"), 4);
    EXPECT_EQ(framesInFile(channel.folder() / "take_edl0002.avi"), 4);
}

TEST(RecordStateMachine, AStopDuringThePrerollEndsTheListBeforeAnythingIsRecorded)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    const TessarayTimecode start = channel.nextTimecode();
    TessarayEditList list;
    // The in point is far off, so the stop on the second frame falls inside the preroll with no
    // recording near.
    list.emplace_back((start + 20u).value(), (start + 30u).value(), 0);
    TessarayTimecodeValue preroll{};
    preroll.frames = 3;
    channel.manager().recordEdl(list, 0, false, preroll);
    channel.feed();
    channel.manager().stopRecord();
    channel.feed(); // kept while in preroll
    EXPECT_EQ(channel.state(), CaptureState::PREROLL);
    // The held stop is applied once the preroll is over, and the take ends without reaching the in
    // point.
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    // The end is reported although no start was, so a listener must not expect the two signals in
    // pairs.
    EXPECT_EQ(channel.finished(), 1);
    EXPECT_EQ(channel.started(), 0);
    // An empty folder also shows that no file was opened ahead of the in point.
    EXPECT_TRUE(std::filesystem::is_empty(channel.folder().path()));
}

TEST(RecordStateMachine, AStopBetweenSegmentsOfAPausedListClosesTheTakeFiles)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].recordMode = TsyRecordMode::Pause; // segments pause and resume one file
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    const TessarayTimecode start = channel.nextTimecode();
    TessarayEditList list;
    list.emplace_back((start + 2u).value(), (start + 6u).value(), 0);
    // The second in point is at frame 20, so the stop given after frame 6 lands between the
    // segments, where nothing is recorded but the file is still open.
    list.emplace_back((start + 20u).value(), (start + 30u).value(), 0);
    ASSERT_EQ(channel.manager().recordEdl(list, 0, false, TessarayTimecodeValue{}), TSY_OK);
    channel.feed(7); // frame 6: the first out point pauses the file
    ASSERT_EQ(channel.state(), CaptureState::REC_WAIT_EDL_FRAME);
    channel.manager().stopRecord();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT) << "the paused file is closed first";
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    // IDLE alone would not prove that the paused file was closed, so the encoder is asked as well.
    EXPECT_FALSE(channel.manager().isEncoderOpen(0));
    EXPECT_EQ(channel.finished(), 1);
}

TEST(RecordStateMachine, AStopDuringTheTelecineDelayIsKeptAndEndsTheTakeOnceStarted)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    params.timecode.genType = TsyGenTimecode::Telecine;
    // An offset of 3 holds the start back: the frame that carries the command and the two after it
    // stay in REC_CRASH_WAIT, and the next one records.
    params.timecode.telecineOffset = 3;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH_WAIT);
    // Given while the start is pending. If it were applied at once there would be no take, and if
    // it were dropped the take would run on.
    channel.manager().stopRecord();
    channel.feed(2);
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH_WAIT);
    channel.feed(); // the third frame after the command is the first recorded
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT) << "the operator's stop was not lost";
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    // The frame that enters RECORDING is itself written and the stop frame is not, which leaves
    // one.
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 1);
}

TEST(RecordStateMachine, TheFrameThatCarriesADiskEventIsStillRecorded)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    reach(channel, CaptureState::RECORDING); // 2 frames
    channel.manager().lowDiskSecondary(0); // single mode: nothing to stop
    // The first of these three carries the event. 2 + 3 = 5 holds only if that frame is written
    // like the others.
    channel.feed(3); // 5
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 5);
}

TEST(RecordStateMachine, LowDiskSpaceRollsTheTakeOverToTheSecondDrive)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    RecordParams& record = params.recordParams[0];
    // In this mode the second path is where the take goes on, not a copy. The files get the part
    // numbers _pt1 and _pt2.
    record.writeMode = TsyWriteMode::Rollover;
    std::filesystem::create_directories(channel.folder() / "one");
    std::filesystem::create_directories(channel.folder() / "two");
    record.primaryPath = channel.folder() / "one/take.avi";
    record.secondaryPath = channel.folder() / "two/take.avi";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(6); // 5 frames
    channel.manager().lowDiskPrimary(0);
    channel.feed(6); // 11
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(channel.rolledOver(), 1);
    const int first = framesInFile(channel.folder() / "one/take_pt1.avi");
    const int second = framesInFile(channel.folder() / "two/take_pt2.avi");
    // The frame at which the change happens is left open. Five frames were recorded before the
    // event, so the first part holds at least those, and the sum below shows that none of the 11
    // is lost or written twice.
    EXPECT_GE(first, 5);
    EXPECT_GT(second, 0);
    EXPECT_EQ(first + second, 11) << "no frame is lost at the rollover";
}

TEST(RecordStateMachine, ARemovedDiskWhilePausedEndsTheTake)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    reach(channel, CaptureState::PAUSED);
    // No stop command follows. Frames must keep coming all the same, and feedUntil supplies them
    // until the state is IDLE.
    channel.manager().removedDiskPrimary(0); // single mode: the slot closes
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the closed encoders end the paused take";
    EXPECT_EQ(channel.lastWriterError(), 258);
}

TEST(RecordStateMachine, ATakeNeverOverwritesTheFilesOfAnEarlierOne)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    reach(channel, CaptureState::RECORDING);
    ASSERT_TRUE(channel.finishTake());
    // Measured after the take is finished, so the size is that of the complete file.
    const auto size = std::filesystem::file_size(channel.folder() / "take.avi");
    // Load accepts the name although the file exists. The clash is reported after the record
    // command, as a writer error.
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK); // the same name again
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(channel.lastWriterError(), 29) << "file exists";
    EXPECT_EQ(std::filesystem::file_size(channel.folder() / "take.avi"), size);
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 2);
}

TEST(RecordStateMachine, ADriveOverrideThatLeavesItsFolderIsRefusedAndWritesNothing)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    std::filesystem::create_directories(channel.folder() / "media");
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].primaryPath = channel.folder() / "media/take.avi";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    RecOverrides overrides;
    // The two steps up lead out of `media` and then out of the test's own folder, so the file
    // would be escaped.avi beside that folder. The last check looks for it there.
    overrides.drivePaths[0] = channel.folder() / "media/../../escaped";
    channel.manager().recordWithOverrides(overrides);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(channel.lastWriterError(), 30) << "file not opened";
    // The take does not fall back to the loaded path either, so take.avi is missing too.
    EXPECT_TRUE(std::filesystem::is_empty(channel.folder() / "media"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(channel.folder().path()).parent_path() / "escaped.avi"));
}

TEST(RecordStateMachine, ADriveOverrideMovesTheTakeToTheChosenFolder)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    std::filesystem::create_directories(channel.folder() / "other");
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    RecOverrides overrides;
    // The last part of the override is the file's name, not a folder: with the take's extension
    // added it gives other/clip.avi.
    overrides.drivePaths[0] = channel.folder() / "other/clip";
    channel.manager().recordWithOverrides(overrides);
    channel.feed(4);
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(framesInFile(channel.folder() / "other/clip.avi"), 3);
}

TEST(RecordStateMachine, AFileNameOverrideNamesTheTakeAndAnUnsafeOneLeavesTheTemplatesName)
{
    // The first two rows are names that are used: one gets the extension, the other loses its
    // outer spaces and does not get a second .avi. The other three, a name with a folder in it,
    // the parent folder and a name one character over the limit, are ignored. The take still
    // records, unlike one with a refused drive override.
    const struct {
        std::string given;
        std::string recorded;
    } cases[] = {
        {"REC1", "REC1.avi"},
        {" REC2.avi ", "REC2.avi"},
        {"sub/REC3", "take.avi"},
        {"..", "take.avi"},
        {std::string(kMaxClipIdLength + 1, 'x'), "take.avi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Made anew for each row: three rows record take.avi, and a take refuses to write over a
        // file that is already there.
        FakeCaptureSystem system;
        ChannelRig channel;
        ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
        RecOverrides overrides;
        overrides.entries[0] = c.given;
        channel.manager().recordWithOverrides(overrides);
        channel.feed(4);
        ASSERT_TRUE(channel.finishTake());
        EXPECT_EQ(framesInFile(channel.folder() / c.recorded), 3);
        size_t files = 0;
        // The search goes into subfolders and counts folders as well, so a `sub` made for the
        // third row would raise the count above 1.
        for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(channel.folder().path()))
            ++files;
        EXPECT_EQ(files, 1u) << "the take's file alone";
    }
}

} // namespace
