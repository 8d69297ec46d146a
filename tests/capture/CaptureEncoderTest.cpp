/*
 * Drives one encoder slot through opening, queueing, rollover, segment breaks and closing, and
 * checks the files it leaves with ffprobe. A rig holds what the slot needs: a temporary folder,
 * source frames, and a fake owner that stores error signals and counts rollovers. Writing and
 * closing finish on other threads, so the helpers spin on the handler's counts before they go on.
 * Each encode manager a slot opens has to be noted in the rig, because closing is complete only
 * when every noted manager has reported closed and been handed back to the slot.
 */
#include "RecordTestSupport.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "capture/CaptureEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One record type serves both error signals, so their order can be checked in one list. The
// defaulted comparison covers every field, which lets a test compare the whole list and so catch
// an extra or missing signal too.
struct Signal {
    std::string name;
    int code = 0;
    bool master = false;
    bool primary = false;
    std::string file;
    bool operator==(const Signal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Signal& s)
{
    return out << s.name << "(" << s.code << ", " << s.master << ", " << s.primary << ", " << s.file << ")";
}

// The capture manager as the slot sees it; signals are emitted on the test's thread.
class FakeOwner final : public Capture::EncoderOwner {
public:
    int64_t getChannel() const override { return 0; }
    TessarayEncodeResultHandler* resultHandler() override { return &handler; }
    Capture::FrameNaming frameNaming() const override { return naming; }
    void emitRecordFilenameChanged(int64_t) override { ++fileNameChanges; }
    // An encoder error carries no disk and no file, so those fields hold false and an empty
    // string; expected values must be written the same way.
    void emitEncoderError(int code, bool master) override { signals_.push_back({"encoderError", code, master, false, ""}); }
    void emitWriterError(int code, bool master, bool primary, const std::string& file) override
    {
        signals_.push_back({"writerError", code, master, primary, file});
    }
    void emitRolledOverChanged() override { ++rollovers; }

    RecordingHandler handler;
    Capture::FrameNaming naming;
    std::vector<Signal> signals_;
    int fileNameChanges = 0;
    int rollovers = 0;
};

// One slot over a real encode manager writing uncompressed AVI of small pictures.
class SlotRig {
public:
    explicit SlotRig(TessarayResolution_t resolution = TsyResolution::PAL) : resolution(resolution), media(resolution, 2) {}

    RecordParams params(const std::string& primary, TessarayWriteMode mode = TsyWriteMode::Single,
                        const std::string& secondary = "")
    {
        RecordParams p = aviRecord(resolution, TsyRate::Fps25, 2, folder / primary);
        p.writeMode = mode;
        if (!secondary.empty())
            p.secondaryPath = folder / secondary;
        p.primarySegmentSuffix = p.secondarySegmentSuffix = "_seg";
        p.primaryEditListSuffix = p.secondaryEditListSuffix = "_edl";
        return p;
    }

    // Makes a recorded frame of take 1. The segment number counts from zero while file names count
    // from one, so segment 1 ends up in a file with _seg0002.
    Capture::RecFrame frame(const RecordParams& p, uint32_t index, int segment = 0)
    {
        Capture::RecFrame recorded(*inputFrame(media, p, index));
        recorded.takeNumber = 1;
        recorded.segmentNumber = segment;
        return recorded;
    }

    // Queues frames first to last on `slot` and waits until each has been written or dropped.
    void queue(Capture::Encoder& slot, const RecordParams& p, uint32_t first, uint32_t last)
    {
        // The range is half open: 0 to 3 queues frames 0, 1 and 2, and the next call starts at 3.
        for (uint32_t i = first; i < last; ++i) {
            Capture::RecFrame recorded = frame(p, i);
            // The count is read before queueing. Read afterwards, it could already include this
            // frame, and the wait for a higher count would then run into its timeout.
            const size_t before = owner.handler.finished();
            ASSERT_EQ(slot.queueFrame(recorded), TSY_OK) << i;
            ASSERT_TRUE(spinUntil([&] { return owner.handler.finished() > before; })) << i;
        }
    }

    // Waits for every encode manager opened so far to report closed and hands each notice on.
    void finishClosing(Capture::Encoder& slot)
    {
        // The count must equal the number of noted managers, so a test calls noteOpened after each
        // open, rollover or segment break. Managers are told apart by pointer, and the slot stays
        // open until the last of them has been handed back.
        ASSERT_TRUE(spinUntil([&] { return owner.handler.count("encodeMgrClosed") == opened.size(); }));
        for (TessarayEncodeMgr* manager : opened)
            slot.removeClosedEncodeMgr(manager);
        EXPECT_FALSE(slot.isOpen());
    }

    // Comparing with the last entry is enough to avoid duplicates as long as this is called after
    // each step that may change the manager. A call when nothing has changed adds nothing.
    void noteOpened(const Capture::Encoder& slot)
    {
        if (slot.encodeMgr() && (opened.empty() || opened.back() != slot.encodeMgr()))
            opened.push_back(slot.encodeMgr());
    }

    std::string framesIn(const std::string& path)
    {
        // Counts the frames by decoding them instead of relying on the file header. ffprobe prints
        // the fields in its own order, not the requested one: three PAL frames give 720,576,3 and
        // a newline.
        return runTool("ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames,width,height "
                       "-of csv=p=0 " +
                       shellQuote(path));
    }

    // The database is declared before the capture system that holds its address, so it is built
    // first and destroyed last. For the same reason tests declare a slot after the rig, since the
    // slot refers to the rig's owner.
    FakeTakeDatabase database{true};
    FakeCaptureSystem system{&database};
    TempFolder folder;
    TessarayResolution_t resolution;
    MediaFixtures media;
    FakeOwner owner;
    // Plain pointers, not owned here; they serve to match closed notices to managers.
    std::vector<TessarayEncodeMgr*> opened;
};

// Follows one take in single mode from open to closed. The low disk itself starts the closing, so
// close is not called.
TEST(CaptureEncoder, SingleModeNamesTheFileFromTheTemplateAndStopsOnALowDisk)
{
    SlotRig rig;
    // The %t in the template becomes the take number in three digits, so take 1 gives
    // take_001.avi.
    const RecordParams params = rig.params("pri/take_%t.avi");
    Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    const std::string file = rig.folder / "pri/take_001.avi";
    EXPECT_EQ(slot.currentPrimaryFileName(), file);
    EXPECT_EQ(slot.recordParams().primaryTake.name, "take_001.avi");
    EXPECT_EQ(slot.counters().maxWritesPerFrame, 1);
    rig.queue(slot, params, 0, 3);
    EXPECT_EQ(slot.counters().queuedEncodes, 3);

    slot.secondaryDiskRemoved(); // no secondary disk in single mode
    slot.lowDiskOnSecondary();
    EXPECT_TRUE(rig.owner.signals_.empty());
    slot.lowDiskOnPrimary();
    // Code 257 reports a low disk. The two calls for the secondary disk before it left no entry,
    // and the slot numbered 0 reports as master.
    EXPECT_EQ(rig.owner.signals_, (std::vector<Signal>{{"writerError", 257, true, true, ""}}));

    // Closing: frames are dropped without error until the closed notice.
    Capture::RecFrame late = rig.frame(params, 3);
    EXPECT_EQ(slot.queueFrame(late), TSY_OK);
    rig.finishClosing(slot);
    EXPECT_EQ(slot.queueFrame(late), TSY_E_FAIL);
    // Three frames, not four: the late one was accepted with TSY_OK while closing but never
    // written.
    EXPECT_EQ(rig.framesIn(file), "720,576,3\n");

    // Clearing empties the current lists but not the kept ones, so the single entry set here can
    // still be read through getKeptFileLists.
    slot.setFileLists({WriterFileEntry{}}, {});
    slot.clearFileLists();
    std::vector<WriterFileEntry> primary, secondary;
    slot.getFileLists(primary, secondary);
    EXPECT_TRUE(primary.empty());
    slot.getKeptFileLists(primary, secondary);
    EXPECT_EQ(primary.size(), 1u);
}

// Takes slot number 1 through a change of disk in mid-take. Its signals carry master as false,
// unlike those of slot 0.
TEST(CaptureEncoder, RolloverWritesPartOneThenPartTwoOnTheSecondDisk)
{
    SlotRig rig;
    const RecordParams params = rig.params("pri/r_%t.avi", TsyWriteMode::Rollover, "sec/r_%t.avi");
    Capture::Encoder slot(nullptr, 1, "Uncomp", rig.owner);
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    EXPECT_EQ(slot.currentPrimaryFileName(), rig.folder / "pri/r_001_pt1.avi");
    rig.queue(slot, params, 0, 3);

    slot.lowDiskOnPrimary(); // acted on at the next frame
    EXPECT_EQ(rig.owner.rollovers, 0);
    // Frame 3 triggers the rollover and is itself the first frame of part two, so no frame is lost
    // or written twice. The new manager exists only from here on, which is why it is noted after
    // the queueing.
    rig.queue(slot, params, 3, 5);
    rig.noteOpened(slot);
    EXPECT_EQ(rig.owner.rollovers, 1);
    EXPECT_TRUE(slot.rolledOver());
    slot.primaryDiskRemoved(); // the first disk is done with
    rig.queue(slot, params, 5, 6);
    EXPECT_EQ(rig.owner.rollovers, 1);

    // No disk is left to roll over to, so this low disk ends the recording and is reported as an
    // error, where the one on the primary was not.
    slot.lowDiskOnSecondary();
    EXPECT_EQ(rig.owner.signals_, (std::vector<Signal>{{"writerError", 257, false, false, ""}}));
    rig.finishClosing(slot);
    // Frames 0 to 2 are in part one and frames 3 to 5 in part two.
    EXPECT_EQ(rig.framesIn(rig.folder / "pri/r_001_pt1.avi"), "720,576,3\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "sec/r_001_pt2.avi"), "720,576,3\n");
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "sec/r_001_pt1.avi"));
}

// Both disks get every frame until one is removed. The running segment then goes on with the other
// disk, and the next segment is opened there alone.
TEST(CaptureEncoder, RedundantModeFailsOverToTheSurvivingDiskForLaterSegments)
{
    SlotRig rig;
    rig.owner.naming.segmentMode = 2; // manual segments
    const RecordParams params = rig.params("pri/s_%t.avi", TsyWriteMode::Redundant, "sec/s_%t.avi");
    Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    EXPECT_EQ(slot.counters().maxWritesPerFrame, 2);
    rig.queue(slot, params, 0, 2);

    slot.primaryDiskRemoved();
    const std::string firstPrimary = rig.folder / "pri/s_001_seg0001.avi";
    // Code 258 reports a removed disk and, unlike the low disk signal, names the file that was
    // being written.
    EXPECT_EQ(rig.owner.signals_, (std::vector<Signal>{{"writerError", 258, true, true, firstPrimary}}));
    // The primary file closes on the writer's thread (its take is recorded then); only the frames
    // queued after that are the secondary's alone.
    ASSERT_TRUE(spinUntil([&] { return rig.owner.handler.count("takeAdded") == 1; }));
    rig.queue(slot, params, 2, 4);

    // The record thread passes the templates again at a segment break.
    ASSERT_EQ(slot.segmentBreak(params, rig.frame(params, 4, 1)), TSY_OK);
    rig.noteOpened(slot);
    // The surviving disk has taken over the primary role: its path is now the primary file name,
    // and the write mode drops to single although the templates passed in still ask for redundant.
    EXPECT_EQ(slot.currentPrimaryFileName(), rig.folder / "sec/s_001_seg0002.avi");
    EXPECT_EQ(slot.recordParams().writeMode, TsyWriteMode::Single);
    rig.queue(slot, params, 4, 6);
    slot.close();
    rig.finishClosing(slot);

    // Frames 0 and 1 reached both disks, 2 and 3 the secondary alone, and 4 and 5 the new segment:
    // two, four and two frames.
    EXPECT_EQ(rig.framesIn(firstPrimary), "720,576,2\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "sec/s_001_seg0001.avi"), "720,576,4\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "sec/s_001_seg0002.avi"), "720,576,2\n");
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "pri/s_001_seg0002.avi"));
}

// Combines segment breaks with a rollover. A segment goes to the primary disk before the rollover
// and to the secondary after it, never to both for the same frame.
TEST(CaptureEncoder, RolloverSegmentsGoToOneDiskAtATime)
{
    SlotRig rig;
    rig.owner.naming.segmentMode = 2; // manual segments
    const RecordParams params = rig.params("pri/g_%t.avi", TsyWriteMode::Rollover, "sec/g_%t.avi");
    Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    rig.queue(slot, params, 0, 2);

    ASSERT_EQ(slot.segmentBreak(params, rig.frame(params, 2, 1)), TSY_OK);
    rig.noteOpened(slot);
    EXPECT_EQ(slot.counters().maxWritesPerFrame, 1) << "before the rollover: the primary disk only";
    rig.queue(slot, params, 2, 4);
    slot.lowDiskOnPrimary();
    rig.queue(slot, params, 4, 6); // the first of them rolls over
    rig.noteOpened(slot);
    EXPECT_EQ(rig.owner.rollovers, 1);

    ASSERT_EQ(slot.segmentBreak(params, rig.frame(params, 6, 2)), TSY_OK);
    rig.noteOpened(slot);
    rig.queue(slot, params, 6, 7);
    slot.close();
    rig.finishClosing(slot);

    // The part number appears in the first segment's name only. Segment 2 was split by the
    // rollover, with frames 2 and 3 on the primary and 4 and 5 on the secondary, so its file name
    // exists on both disks.
    EXPECT_EQ(rig.framesIn(rig.folder / "pri/g_001_pt1_seg0001.avi"), "720,576,2\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "pri/g_001_seg0002.avi"), "720,576,2\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "sec/g_001_seg0002.avi"), "720,576,2\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "sec/g_001_seg0003.avi"), "720,576,1\n") << "after it: the secondary";
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "pri/g_001_seg0003.avi"));
}

// Both templates lead to x_001.avi, but they fail for different reasons: 29 for a file that exists
// already, 30 for a path with a parent folder step. The second is reported as 30 even though its
// target exists as well.
TEST(CaptureEncoder, RefusesToOverwriteARecordingOrToLeaveTheFolder)
{
    const struct {
        const char* what;
        const char* nameTemplate;
        Signal expected;
    } cases[] = {
        {"existing take", "x_%t.avi", {"writerError", 29, true, true, "x_001.avi"}},
        {"parent folder", "sub/../x_%t.avi", {"writerError", 30, true, true, "sub/../x_001.avi"}},
    };
    for (const auto& c : cases) {
        SlotRig rig;
        writeFileBytes(rig.folder / "x_001.avi", {'k', 'e', 'e', 'p'});
        const RecordParams params = rig.params(c.nameTemplate);
        Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
        slot.enable(params);
        EXPECT_LT(slot.open(params, rig.frame(params, 0)), 0) << c.what;
        Signal expected = c.expected;
        // The temporary folder is known only at run time, so the table holds the relative name and
        // the full path is completed here.
        expected.file = rig.folder / expected.file;
        // Order matters: the writer error that names the file comes first, then the encoder error
        // 770 for the failed open.
        EXPECT_EQ(rig.owner.signals_, (std::vector<Signal>{expected, {"encoderError", 770, true, false, ""}})) << c.what;
        EXPECT_EQ(readFileText(rig.folder / "x_001.avi"), "keep") << c.what;
        EXPECT_FALSE(slot.isOpen());
    }
}

TEST(CaptureEncoder, AnEncoderThatRefusesItsSettingsFailsTheOpenAndRecordsNothing)
{
    SlotRig rig(TsyResolution::HD1080p);
    RecordParams params = rig.params("rgb_%t.mov");
    // DNxHD 4:4:4 at 1080p asks for a compression ID the codec cannot make: it refuses at set-up.
    params.encoderParams.codec = TsyCodec::DNxHD;
    params.encoderParams.quality = 1022;
    params.encoderParams.pixelFormat = TsyPixelFormat::RGB10;
    params.encoderParams.wrapper = TsyWrapper::MOV;
    Capture::Encoder slot(nullptr, 0, "DNxHD", rig.owner);
    LogCapture log;
    slot.enable(params);
    EXPECT_LT(slot.open(params, rig.frame(params, 0)), 0);
    EXPECT_NE(log.text().find("the processing chain cannot be set up"), std::string::npos);
    // There is no writer error in the list, since the open fails before a file is involved. No
    // closed notice follows either, so the slot must be closed again as soon as open returns.
    EXPECT_EQ(rig.owner.signals_, (std::vector<Signal>{{"encoderError", 770, true, false, ""}}));
    EXPECT_FALSE(slot.isOpen());
    EXPECT_TRUE(std::filesystem::is_empty(rig.folder.path())) << "no file is made";
    EXPECT_EQ(rig.owner.handler.count("encodeMgrClosed"), 0u);
}

// Puts two managers of one slot into closing, then hands the slot a notice from a stranger and its
// own two in reverse order. The slot has to match each notice by pointer, not by position.
TEST(CaptureEncoder, AClosedNoticeOfAManagerThatWasNotClosingRemovesNoneOfTheClosingOnes)
{
    SlotRig rig(TsyResolution::DCI2K);
    rig.owner.naming.segmentMode = 2; // manual segments
    RecordParams params = rig.params("n_%t.mov");
    params.encoderParams.codec = TsyCodec::DNxHR;
    params.encoderParams.quality = 1026;
    params.encoderParams.wrapper = TsyWrapper::MOV;
    Capture::Encoder slot(nullptr, 0, "DNxHR", rig.owner);
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    ASSERT_EQ(slot.segmentBreak(params, rig.frame(params, 1, 1)), TSY_OK);
    rig.noteOpened(slot);
    slot.close();
    ASSERT_TRUE(spinUntil([&] { return rig.owner.handler.count("encodeMgrClosed") == 2; }));

    // A manager whose writer cannot make its file reports closed without ever having closed here.
    writeFileBytes(rig.folder / "file", {1});
    // A plain file stands where a folder would be needed, so the path below it cannot be created.
    // Opening still returns TSY_OK, because the failure shows up later, on the writer's side.
    const RecordParams unwritable = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, rig.folder / "file/below/x.avi");
    auto failed = createEncodeMgr(0, unwritable, &rig.owner.handler, 0, "Uncomp");
    ASSERT_EQ(failed->open(unwritable), TSY_OK);
    failed->waitClosed();
    slot.removeClosedEncodeMgr(failed.get());

    slot.removeClosedEncodeMgr(rig.opened[1]);
    EXPECT_TRUE(slot.isOpen()) << "the first segment's manager is still closing";
    slot.removeClosedEncodeMgr(rig.opened[0]);
    EXPECT_FALSE(slot.isOpen());
}

// Three slots share one recorded frame. The first stores its scaled picture in the frame, the
// second finds it there, and the third, with scale mode 0, takes the picture at its full size.
TEST(CaptureEncoder, ConvertsOncePerOutputSizeAndOnlyWithAnAspectMode)
{
    SlotRig rig(TsyResolution::HD1080p);
    auto scaled = [&](const char* name, int32_t scaleMode) {
        RecordParams p = rig.params(name);
        p.encoderParams.scaledResolution = TsyResolution::PAL;
        p.encoderParams.scaleMode = scaleMode;
        return p;
    };
    const RecordParams params[] = {scaled("a.avi", 4), scaled("b.avi", 4), scaled("c.avi", 0)};
    std::vector<std::unique_ptr<Capture::Encoder>> encoders;
    for (int64_t i = 0; i < 3; ++i) {
        encoders.push_back(std::make_unique<Capture::Encoder>(nullptr, i, "Uncomp", rig.owner));
        encoders.back()->enable(params[i]);
        ASSERT_EQ(encoders.back()->open(params[i], rig.frame(params[i], 0)), TSY_OK);
        rig.opened.push_back(encoders.back()->encodeMgr());
    }
    Capture::RecFrame frame = rig.frame(params[0], 0);
    ASSERT_EQ(encoders[0]->queueFrame(frame), TSY_OK);
    ASSERT_EQ(frame.encoderFrames.size(), 1u);
    const auto converted = frame.encoderFrames.begin()->second->videoBuffer();
    // A line of 720 pixels in packed 10-bit 4:2:2 is 15 groups of 48 pixels at 128 bytes, or 1920
    // bytes; 576 lines make 1,105,920 bytes.
    EXPECT_EQ(converted->size(), uint64_t(getPitch(TsyPixelFormat::YUV10, 720)) * 576);
    ASSERT_EQ(encoders[1]->queueFrame(frame), TSY_OK);
    ASSERT_EQ(encoders[2]->queueFrame(frame), TSY_OK);
    EXPECT_EQ(frame.encoderFrames.size(), 1u);
    // The same buffer, not merely an equal one, shows that the second slot did not convert again.
    EXPECT_EQ(frame.encoderFrames.begin()->second->videoBuffer(), converted);

    ASSERT_TRUE(spinUntil([&] { return rig.owner.handler.finished() == 3; }));
    for (auto& slot : encoders)
        slot->close();
    ASSERT_TRUE(spinUntil([&] { return rig.owner.handler.count("encodeMgrClosed") == 3; }));
    // Each slot gets its own manager's notice; finishClosing would not do here, as it hands every
    // noted manager to one slot.
    for (size_t i = 0; i < encoders.size(); ++i)
        encoders[i]->removeClosedEncodeMgr(rig.opened[i]);
    EXPECT_EQ(rig.framesIn(rig.folder / "a.avi"), "720,576,1\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "b.avi"), "720,576,1\n");
    EXPECT_EQ(rig.framesIn(rig.folder / "c.avi"), "1920,1080,1\n");
}

// The offset shows in the take saved to the database. At 25 frames a second 10:00:00:00 is frame
// 900000, so one second back gives 899975 and one second on gives 900025. A zero offset marked
// negative changes nothing.
TEST(CaptureEncoder, TheRecordTimecodeOffsetMovesTheTimecodesTheEncoderGets)
{
    const struct {
        int32_t offsetSeconds;
        bool negative;
        TessarayTimecode start;
    } cases[] = {
        {0, true, TessarayTimecode(10, 0, 0, 0, false, 25)},
        {1, true, TessarayTimecode(9, 59, 59, 0, false, 25)},
        {1, false, TessarayTimecode(10, 0, 1, 0, false, 25)},
    };
    for (const auto& c : cases) {
        SlotRig rig;
        RecordParams params = rig.params("t.avi");
        params.encoderParams.recTCOffset.seconds = c.offsetSeconds;
        params.encoderParams.recTCOffsetNegative = c.negative;
        Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
        slot.enable(params);
        Capture::RecFrame frame = rig.frame(params, 0);
        // Sets a known start timecode under the key the frame itself uses, before open and
        // queueFrame see the frame.
        frame.setTimecode(frame.timecodeKey(), TessarayTimecode(10, 0, 0, 0, false, 25));
        ASSERT_EQ(slot.open(params, frame), TSY_OK);
        rig.noteOpened(slot);
        ASSERT_EQ(slot.queueFrame(frame), TSY_OK);
        slot.close();
        rig.finishClosing(slot);
        const auto saved = rig.database.saved();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.begin()->second.startTimecodeFrames, int64_t(c.start.toFrames(25))) << c.offsetSeconds;
        // The recorded frame keeps its own timecode.
        EXPECT_EQ(frame.getTimecode(), TessarayTimecode(10, 0, 0, 0, false, 25));
    }
}

TEST(CaptureEncoder, EnableAndDisableAreRefusedWhileOpen)
{
    SlotRig rig;
    const RecordParams params = rig.params("t_%t.avi");
    Capture::Encoder slot(nullptr, 0, "Uncomp", rig.owner);
    EXPECT_EQ(slot.open(params, rig.frame(params, 0)), TSY_E_FAIL); // not enabled
    slot.enable(params);
    ASSERT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK);
    rig.noteOpened(slot);
    EXPECT_EQ(slot.open(params, rig.frame(params, 0)), TSY_OK); // already open: logged, no second file set
    // Has no effect while the slot is open; the same call succeeds once the closed notices have
    // been handed on.
    slot.disable();
    EXPECT_TRUE(slot.isEnabled());
    slot.close();
    rig.finishClosing(slot);
    slot.disable();
    EXPECT_FALSE(slot.isEnabled());
    slot.reset();
    EXPECT_EQ(slot.currentPrimaryFileName(), "");
}

} // namespace
