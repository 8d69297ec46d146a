/*
 * Records generated pictures and sound through an encode manager into real files, then checks the
 * result from two sides: the log of events that RecordingHandler kept, and the files as outside
 * tools such as ffprobe and cmp read them. The usual course is createEncodeMgr, open, queueFrame
 * for the frames, close and waitClosed; files and database rows are examined after waitClosed,
 * because the manager works on its own thread. FakeCaptureSystem is constructed before the manager
 * although it is never passed to it, and it carries the fake take database where a test needs one.
 * The handler goes in as a bare pointer, so it is declared before the manager and outlives it.
 */
#include "RecordTestSupport.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include "buffers/TimecodeSource.h"
#include "capture/CaptureResults.h"
#include "capture/SidecarXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <utility>

namespace {

// Gives the ids 0 to count - 1, so upTo(3) is {0, 1, 2} and upTo(0) is empty. Comparing a
// handler's id list with it catches a lost frame, a repeated one and a wrong order in one check.
std::vector<uint32_t> upTo(uint32_t count)
{
    std::vector<uint32_t> ids(count);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = i;
    return ids;
}

// Records `count` frames and closes; `queued` (may be null) gets what was queued.
void record(const RecordParams& params, RecordingHandler& handler, MediaFixtures& media, uint32_t count,
            QueuedMedia* queued = nullptr)
{
    // The manager lives only inside this helper. When it returns, the file is closed and the
    // manager destroyed, so callers can probe the file at once, and whatever outlasts the take
    // must be held by the handler, the capture system or the database.
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    EXPECT_EQ(manager->open(params), TSY_OK);
    queuePaced(*manager, handler, media, params, count, queued);
    manager->close(true);
    manager->waitClosed();
}

// Moving, noisy v210 pictures: a plate of a soft gradient under noise, taller than the picture;
// each frame shows a window of it three lines further down, so no two pictures are alike and
// their coded sizes vary as a camera's would.
class NoisyPictures {
public:
    // Fills the plate once, so that making a frame costs a single copy and the feed can keep a
    // queue full.
    explicit NoisyPictures(TessarayResolution_t resolution)
    {
        bool interlaced = false;
        getFrameGeometry(m_width, m_height, interlaced, resolution);
        m_pitch = uint32_t(getPitch(TsyPixelFormat::YUV10, m_width));
        const uint32_t lines = uint32_t(m_height) + kTravel;
        m_plate.resize(size_t(m_pitch) * lines);
        // The fixed seed gives the same plate in every run, so coded sizes do not change from one
        // run to the next because of the input.
        SeededRandom noise(31);
        for (uint32_t line = 0; line < lines; ++line) {
            auto* words = reinterpret_cast<uint32_t*>(m_plate.data() + size_t(line) * m_pitch);
            for (uint32_t w = 0; w < m_pitch / 4; ++w) {
                uint32_t word = 0;
                // A v210 word packs three 10-bit samples. The largest sample is 64 + 511 + 255 =
                // 830, below 1024, so no sample spills into its neighbour and the top two bits of
                // the word stay zero.
                for (uint32_t s = 0; s < 3; ++s)
                    word |= (64 + (w + line) % 512 + noise() % 256) << (10 * s);
                words[w] = word;
            }
        }
    }

    std::shared_ptr<TessarayFrame> frame(uint32_t index, const RecordParams& params)
    {
        const size_t size = size_t(m_pitch) * uint32_t(m_height);
        // The block comes from the cached allocator, and the buffer is handed a shared reference
        // to that allocator along with it, so the allocator object exists as long as a buffer
        // holds the reference.
        void* block = m_allocator->alloc(size);
        std::memcpy(block, m_plate.data() + size_t(index * 3 % kTravel) * m_pitch, size);
        auto picture = std::make_shared<TessarayVideoFrameBuffer>(block, uint32_t(m_height), m_pitch, nullptr, true,
                                                                  m_allocator);
        picture->setUsedLength(size);
        auto frame = std::make_shared<TessarayFrame>(1000 + index, picture, nullptr);
        // The timecode counts from zero at base 25, whatever the rate in `params`.
        frame->setTimecode(frame->timecodeKey(), TessarayTimecode(index, false, 25));
        frame->audioRouting() = params.encoderParams.audioRouting;
        return frame;
    }

private:
    static constexpr uint32_t kTravel = 300;
    // Declared before m_allocator, which is given its address: members are built in this order and
    // destroyed in reverse. Frames can share m_allocator beyond that, so a NoisyPictures has to be
    // declared before the manager that receives its frames.
    AlignedAllocator m_alignedBlocks;
    std::shared_ptr<TessarayCachedAllocator> m_allocator =
        std::make_shared<TessarayCachedAllocator>(&m_alignedBlocks, 40, "NoisyPictures");
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_pitch = 0;
    std::vector<uint8_t> m_plate;
};

// A recording of 1080p25 v210 pictures without sound in `codec`.
RecordParams codedRecord(TessarayCodec codec, int32_t quality, TessarayWrapper wrapper, const std::string& path)
{
    // Starts from the AVI settings with zero sound channels and overrides what differs. The
    // resolution stays at HD1080p unless the caller changes it afterwards, as the UHD test does.
    // The extension in `path` is the caller's to choose to suit the wrapper.
    RecordParams params = aviRecord(TsyResolution::HD1080p, TsyRate::Fps25, 0, path);
    params.encoderParams.codec = codec;
    params.encoderParams.quality = quality;
    params.encoderParams.wrapper = wrapper;
    return params;
}

// Queues `count` noisy pictures, each as soon as the queue has room for it; false when one
// found no room.
bool queueAsFastAsTaken(TessarayEncodeMgr& manager, NoisyPictures& pictures, const RecordParams& params,
                        uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Waits before building the picture. This is the only feeder, so the queue holds at most
        // kQueueLimit - 1 frames when the next one is added, and a refusal below is not the result
        // of overfeeding.
        if (!spinUntil([&] { return manager.queuedFrames() < TessarayEncodeMgr::kQueueLimit; }))
            return false;
        if (manager.queueFrame(pictures.frame(i, params)) != TSY_OK)
            return false;
    }
    return true;
}

// Records `count` noisy pictures fed as fast as the manager takes them, and closes.
void recordAsFastAsTaken(const RecordParams& params, RecordingHandler& handler, uint32_t count,
                         uint64_t* dropped = nullptr)
{
    // Built from the resolution in `params`, so a caller that changes the resolution gets pictures
    // to match. It stands before the manager so that the manager is destroyed first.
    NoisyPictures pictures(params.encoderParams.resolution);
    auto manager = createEncodeMgr(0, params, &handler, 0, "Coded");
    // A fatal assertion can only be used in a function returning void, which is why the dropped
    // count comes back through a pointer. On failure it leaves this helper alone: the caller goes
    // on, with `dropped` untouched.
    ASSERT_EQ(manager->open(params), TSY_OK);
    EXPECT_TRUE(queueAsFastAsTaken(*manager, pictures, params, count));
    // Coded frames reach the file while the take runs, not only when it stops. A long-GOP
    // encoder takes pictures for a while before its first comes out.
    EXPECT_TRUE(waitWhileProgressing([&] { return handler.count("frameWritten") > 0; },
                                     [&] { return std::pair(manager->queuedFrames(), handler.count("frameEncoded")); }));
    // Closing comes after the wait above; otherwise a first coded frame that appeared only because
    // of the stop would satisfy the check.
    manager->close(false);
    manager->waitClosed();
    // Read after waitClosed, so that frames dropped while the encoder was being emptied are
    // counted too.
    if (dropped)
        *dropped = manager->droppedFrames();
}

// The size of every picture packet of the file, in order.
std::vector<uint64_t> packetSizes(const std::string& path)
{
    // ffprobe prints one bare number per packet and line. No output gives an empty list, which is
    // why a caller should check the length before using front().
    std::istringstream lines(
        runTool("ffprobe -v error -select_streams v -show_entries packet=size -of csv=p=0 " + shellQuote(path)));
    std::vector<uint64_t> sizes;
    // std::stoull throws on a line that does not start with a number, so unexpected output fails
    // the test instead of shortening the list.
    for (std::string line; std::getline(lines, line);)
        sizes.push_back(std::stoull(line));
    return sizes;
}

// Records ten frames of which the disk takes five; ends the process with the frames written
// when the reports say so, else 100.
[[noreturn]] void recordOntoADiskThatFillsUp(const RecordParams& params)
{
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. Ignored, the
    // write fails with an error instead, as it would on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    FakeCaptureSystem system;
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    manager->open(params);
    // The first frame goes in before the limit is set, so that the file exists with its header and
    // one frame, and its size can serve as the base for the limit.
    manager->queueFrame(inputFrame(media, params, 0));
    if (!spinUntil([&] { return handler.finished() == 1; }))
        std::_Exit(100);
    struct stat info {};
    ::stat(params.primaryPath.c_str(), &info);
    // What one frame adds to the file: the picture, 1920 samples (48000 / 25) of two channels at
    // three bytes, which is 11520 bytes, and two chunk headers of eight bytes.
    const uint64_t chunks = media.pictureSize() + 1920 * 2 * 3 + 16;
    // Leaves room for four and a half more frames. Frames 1 to 4 fit and frame 5 breaks off
    // halfway, so with frame 0 five are complete.
    const rlimit limit{rlim_t(uint64_t(info.st_size) + chunks * 9 / 2), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    // One frame at a time: the next is queued only when the last has been reported. Failed frames
    // have to count as finished too, or the loop would stop at frame 5 and exit with 100.
    for (uint32_t i = 1; i < 10; ++i) {
        manager->queueFrame(inputFrame(media, params, i));
        if (!spinUntil([&] { return handler.finished() == i + 1; }))
            std::_Exit(100);
    }
    manager->close(false);
    manager->waitClosed();
    // Frame 5 has to be reported as failed although part of it may have reached the disk, and so
    // does each frame after it.
    const bool reported = handler.ids("frameWritten") == upTo(5) &&
                          handler.ids("writeFailed") == std::vector<uint32_t>{5, 6, 7, 8, 9};
    // The parent process sees only the exit code, so the verdict travels in it: 5 when the reports
    // are as expected, 100 otherwise. _Exit runs no destructors or exit handlers, so nothing is
    // torn down twice in the forked child.
    std::_Exit(reported ? int(handler.count("frameWritten")) : 100);
}

} // namespace

TEST(EncodeMgr, RecordsBarsAndToneToAnAviThatFfmpegReadsBackUnchanged)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const std::string path = folder / "take/take.avi";
    const RecordParams params = aviRecord(TsyResolution::HD1080p, TsyRate::Fps25, 8, path);
    MediaFixtures media(TsyResolution::HD1080p, 8);
    RecordingHandler handler;
    QueuedMedia queued;
    // 200 frames of 5.5 MB: just past the first 1000 MiB of the file.
    record(params, handler, media, 200, &queued);

    EXPECT_EQ(handler.ids("frameEncoded"), upTo(200));
    EXPECT_EQ(handler.ids("frameWritten"), upTo(200));
    EXPECT_EQ(handler.finished(), 200u);
    EXPECT_EQ(handler.count("encodeMgrClosed"), 1u);
    // Asserted before the probes, since they are pointless if the take was filed under another
    // path or type.
    ASSERT_EQ(handler.primaryFiles(), (std::vector<WriterFileEntry>{{path, TsyMediaFileType::AVI}}));
    EXPECT_EQ(handler.masterFileName(), path);

    const std::string streams = probeStreams(path);
    // A fact with line breaks matches only if ffprobe prints those fields next to each other in
    // that order, so the fields that probeStreams asks for and these strings have to change
    // together.
    for (const char* fact : {"codec_name=v210", "width=1920\nheight=1080\nr_frame_rate=25/1", "nb_read_frames=200",
                             "codec_name=pcm_s24le", "sample_rate=48000\nchannels=8"})
        EXPECT_NE(streams.find(fact), std::string::npos) << fact << " in\n" << streams;
    EXPECT_EQ(decodeErrors(path), "");
    EXPECT_EQ(pictureMd5s(path), queued.pictureMd5s);
    EXPECT_EQ(soundMd5(path), queued.sound.result().toHex().toStdString());
    // 1.1 GB: the frames past the first 1000 MiB are in an "AVIX" part.
    EXPECT_NE(runTool("mediainfo --Inform='General;%Format_Profile%' " + shellQuote(path)).find("OpenDML"),
              std::string::npos);
}

TEST(EncodeMgr, RedundantRecordingWritesTwoIdenticalFiles)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "a/take.avi");
    params.writeMode = TsyWriteMode::Redundant;
    params.secondaryPath = folder / "b/take.avi";
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    // Both paths are in `params`, so the frames are queued once and the manager does the doubling.
    // The handler still gets one frameWritten per frame, not one per file.
    record(params, handler, media, 20);

    EXPECT_EQ(handler.ids("frameWritten"), upTo(20));
    // cmp returns 0 only when the files agree in every byte, headers and index included, which is
    // stricter than comparing decoded pictures.
    EXPECT_EQ(runQuietly("cmp " + shellQuote(params.primaryPath) + " " + shellQuote(params.secondaryPath)), 0);
    EXPECT_NE(probeStreams(params.secondaryPath).find("nb_read_frames=20"), std::string::npos);
    // Each file's drive is flushed at the end, the secondary's as well.
    EXPECT_EQ(system.flushes(), 2);
}

// A caller that waits until neither the encoder nor the writer has a frame must not see both
// empty while one is between them.
TEST(EncodeMgr, AFrameCountsAsWaitingForTheWriterBeforeItLeavesTheEncoder)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    record(params, handler, media, 10);

    ASSERT_EQ(handler.ids("frameWritten"), upTo(10));
    for (uint32_t id = 0; id < 10; ++id) {
        // Positions are places in the handler's log, so a smaller one was reported earlier. The
        // check for a negative position has to come first: an event that never happened would
        // otherwise count as earlier than the others and pass.
        const ptrdiff_t queued = handler.position("frameQueuedForWrite", id);
        ASSERT_GE(queued, 0) << id;
        EXPECT_LT(queued, handler.position("frameEncoded", id)) << id;
        EXPECT_LT(queued, handler.position("frameWritten", id)) << id;
    }
}

TEST(EncodeMgr, ASecondaryOnAFullDeviceFailsAloneAndThePrimaryCompletes)
{
    FakeCaptureSystem system;
    TempFolder folder;
    std::filesystem::create_directory(folder / "full");
    // /dev/full can be opened, but every write to it fails for lack of space. Through the link the
    // secondary opens normally and fails at its first write, not at the open.
    std::filesystem::create_symlink("/dev/full", folder / "full/take.avi");
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    params.writeMode = TsyWriteMode::Redundant;
    params.secondaryPath = folder / "full/take.avi";
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    QueuedMedia queued;
    record(params, handler, media, 12, &queued);

    // The secondary is reported once, for frame 0, and not again for the eleven frames after it.
    // Neither kind of primary failure may appear.
    EXPECT_EQ(handler.ids("redundantWriteFailed"), std::vector<uint32_t>{0});
    EXPECT_EQ(handler.count("writeFailed") + handler.count("primaryWriteFailed"), 0u);
    // Frame 0 is reported as the redundant failure and so not as written, which leaves ids 1 to
    // 11. The primary does hold it: the checksums below cover all twelve pictures.
    std::vector<uint32_t> written = upTo(12);
    written.erase(written.begin());
    EXPECT_EQ(handler.ids("frameWritten"), written);
    EXPECT_EQ(pictureMd5s(params.primaryPath), queued.pictureMd5s);
}

TEST(EncodeMgr, AFullDiskFailsEveryLaterFrameAndLeavesAFileOfTheFramesBefore)
{
    // The folder belongs to the parent process, so the file the child leaves behind is still there
    // to be probed.
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    // Runs in a child process because the file size limit and the ignored signal apply to a whole
    // process and would spoil later tests.
    EXPECT_EXIT(recordOntoADiskThatFillsUp(params), testing::ExitedWithCode(5), "");
    // The half frame at the end must be neither counted nor decoded, so the file has to be closed
    // in order even after a write has failed.
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=5"), std::string::npos);
    EXPECT_EQ(decodeErrors(params.primaryPath), "");
}

TEST(EncodeMgr, APathThatCannotBeCreatedFailsTheOpenAndEndsTheThread)
{
    FakeCaptureSystem system;
    TempFolder folder;
    // An ordinary file stands where the path needs a folder. Creating anything below it fails for
    // every user, whereas a folder without write permission would not stop root.
    writeFileBytes(folder / "file", {1});
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "file/below/take.avi");
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    // open only starts the work and returns TSY_OK; the failure to create the file arrives later
    // through the handler.
    EXPECT_EQ(manager->open(params), TSY_OK);
    // close is deliberately not called: the thread has to end by itself after the failed open, or
    // this would wait forever.
    manager->waitClosed();
    EXPECT_EQ(handler.count("fileOpenFailed"), 1u);
    EXPECT_EQ(handler.count("encodeMgrClosed"), 1u);
    EXPECT_FALSE(manager->isOpen());
    MediaFixtures media(TsyResolution::PAL, 0);
    // A manager whose open failed has to refuse frames, since no thread is left to take them.
    EXPECT_EQ(manager->queueFrame(inputFrame(media, params, 0)), TSY_E_FAIL);
}

TEST(EncodeMgr, AWrappingFormatWithoutWriterFailsTheOpen)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.mov");
    // The codec and path are usable, so the wrapper is the one thing that can make this open fail.
    params.encoderParams.wrapper = TsyWrapper::ASF;
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    manager->open(params);
    manager->waitClosed();
    // For this event the handler records the result code where other events have a frame id, hence
    // the cast.
    EXPECT_EQ(handler.ids("fileOpenFailed"), std::vector<uint32_t>{uint32_t(TSY_E_FAIL)});
}

TEST(EncodeMgr, FramesAreRefusedBeforeOpen)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    MediaFixtures media(TsyResolution::PAL, 0);
    EXPECT_EQ(manager->queueFrame(inputFrame(media, params, 0)), TSY_E_FAIL);
    // The refusal is told by the return value alone. A frame that was never accepted must not be
    // reported as finished, or code that counts finished frames would be out of step.
    EXPECT_EQ(handler.finished(), 0u);
}

TEST(EncodeMgr, TheTakeIsSavedWithItsLengthAndThumbnail)
{
    // `true` makes a database that accepts rows; false makes one that refuses them until
    // setWorks(true).
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    record(params, handler, media, 10);

    const auto saved = database.saved();
    // Asserted, not merely expected, because begin() of an empty map must not be dereferenced
    // below.
    ASSERT_EQ(saved.size(), 1u);
    const TYDbTakeInfo& take = saved.begin()->second;
    EXPECT_EQ(take.name, "take.avi");
    EXPECT_EQ(take.path_id, 7);
    // Ten frames with timecodes 0 to 9. The end is the last frame itself, not the one after it, so
    // the length is 9 - 0 + 1 = 10.
    EXPECT_EQ(take.durationFrames, 10);
    EXPECT_EQ(take.startTimecodeFrames, 0);
    EXPECT_EQ(take.endTimecodeFrames, 9);
    // The event carries the id of the new row, which lets a listener find the take.
    EXPECT_EQ(handler.ids("takeAdded"), std::vector<uint32_t>{uint32_t(take.id)});
    const auto thumbnails = database.thumbnails();
    ASSERT_EQ(thumbnails.size(), 1u);
    EXPECT_EQ(thumbnails.begin()->second.size(), QSize(512, 256));
}

// A refused row stops no recording: it is shown once as the file's writer error, listed with
// the database, and written with its length when the next take's row finds the database working.
TEST(EncodeMgr, ARowTheClipDatabaseRefusedIsShownKeptAndWrittenWithTheNextTake)
{
    FakeTakeDatabase database(false);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams first = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    record(first, handler, media, 10);

    // All ten frames are written although the row was refused: the database has no say over the
    // file.
    EXPECT_EQ(handler.ids("frameWritten"), upTo(10));
    EXPECT_EQ(handler.count("takeAdded"), 0u);
    // One error for the whole take, not one for each frame or each attempt.
    EXPECT_EQ(handler.ids("writerError"), std::vector<uint32_t>{uint32_t(TSY_E_TAKE_ROW_REFUSED)});
    EXPECT_EQ(database.unlisted(), std::vector<std::string>{"E:" + first.primaryPath});
    EXPECT_NE(probeStreams(first.primaryPath).find("nb_read_frames=10"), std::string::npos);

    // From here on the fake accepts rows. Nothing retries by itself at this moment; the next take
    // is what prompts it.
    database.setWorks(true);
    const RecordParams second = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "next.avi");
    RecordingHandler nextHandler;
    // A new manager and a new handler, but the same capture system. The first manager is gone by
    // now, so the refused row cannot have been kept in it.
    record(second, nextHandler, media, 4);

    // Keyed by name so that the check does not depend on which row was written first or on the ids
    // they got.
    std::map<std::string, int64_t> frames;
    for (const auto& [id, take] : database.saved())
        frames[take.name] = take.durationFrames;
    // The late row has its own take's length, 10, not the 4 of the take that brought it along.
    EXPECT_EQ(frames, (std::map<std::string, int64_t>{{"next.avi", 4}, {"take.avi", 10}}));
    EXPECT_TRUE(database.unlisted().empty());
    EXPECT_EQ(nextHandler.count("writerError"), 0u);
}

// A row still refused when the system goes is tried once more, in case the database took room
// back since the last take.
TEST(EncodeMgr, ARowStillKeptGetsALastTryWhenTheSystemGoes)
{
    // Declared outside the block below, because the system uses it while being destroyed and the
    // checks read it after that.
    FakeTakeDatabase database(false);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
    {
        FakeCaptureSystem system(&database);
        MediaFixtures media(TsyResolution::PAL, 0);
        RecordingHandler handler;
        record(params, handler, media, 3);
        ASSERT_EQ(database.unlisted().size(), 1u);
        // Switched on after the take has ended and with no other take to follow, so the row found
        // below can only have been written when the system was destroyed at the end of this block.
        database.setWorks(true);
    }
    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.begin()->second.durationFrames, 3);
    EXPECT_TRUE(database.unlisted().empty());
}

struct IrigCase {
    const char* name;
    // Sets the rate of the take and with it the timecode base by which endFrames is counted.
    TessarayFramerate_t rate;
    int64_t endFrames; // 10:20:30 and the frames of 500 ms, at the rate's timecode base
};

// Adds nothing to the fixture; it exists to give the rows below a suite name.
class IrigTimeOfDay : public testing::TestWithParam<IrigCase> {};

TEST_P(IrigTimeOfDay, IsWrittenAsSmpteTimecodeOfTheRate)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, GetParam().rate, 0, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 0);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    ASSERT_EQ(manager->open(params), TSY_OK);
    // A single frame is enough, since the end timecode of the take is that of its last frame.
    auto frame = inputFrame(media, params, 0);
    TessarayTimecode irig;
    irig.setIrigDateTime(26, 351, 10, 20, 30, 500);
    // Replaces the timecode under the key the frame already uses, so the IRIG time becomes the
    // take's timecode instead of standing beside it.
    frame->setTimecode(frame->timecodeKey(), irig);
    ASSERT_EQ(manager->queueFrame(frame), TSY_OK);
    manager->close(false);
    manager->waitClosed();
    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.begin()->second.endTimecodeFrames, GetParam().endFrames);
    EXPECT_EQ(saved.begin()->second.startTimecodeFrames, 0);
}

// 10:20:30 is 10 * 3600 + 20 * 60 + 30 = 37230 seconds. Half a second at 25 is 12.5 frames, cut to
// 12. At 29.97 whole seconds count 30 frames, while half a second is 14.985 frames, cut to 14 and
// not 15. The names use an underscore because gtest allows no dot in them.
INSTANTIATE_TEST_SUITE_P(Rows, IrigTimeOfDay,
                         testing::Values(IrigCase{"At25", TsyRate::Fps25, 37230 * 25 + 12},
                                         IrigCase{"At29_97", TsyRate::Fps29_97, 37230 * 30 + 14}),
                         [](const testing::TestParamInfo<IrigCase>& info) { return std::string(info.param.name); });

// The archive XML mode keeps each frame's IRIG time of day in a database beside the file, one
// row per frame that has one; other modes write none.
TEST(EncodeMgr, TheArchiveModeKeepsTheIrigTimeOfEveryFrameBesideTheTake)
{
    FakeCaptureSystem system;
    MediaFixtures media(TsyResolution::PAL, 0);
    for (const int32_t mode : {TsyXmlMode::Doze, TsyXmlMode::Off}) {
        SCOPED_TRACE(mode);
        // A new folder for each mode, so that a database left by the first round cannot be found
        // in the second.
        TempFolder folder;
        RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
        params.encoderParams.generateXML = mode;
        RecordingHandler handler;
        auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
        ASSERT_EQ(manager->open(params), TSY_OK);
        for (uint32_t i = 0; i < 4; ++i) {
            auto frame = inputFrame(media, params, i);
            // The third frame came without a time of day.
            if (i != 2) {
                TessarayTimecode irig;
                // Frames are 40 ms apart at 25 frames a second, so the three that have a time
                // carry 0, 40 and 120 ms.
                irig.setIrigDateTime(26, 351, 10, 20, 30, int32_t(40 * i));
                // Here the time goes under its own source key, and the frame is then told that
                // this key holds its time of day. Frame 2 gets neither call.
                frame->setTimecode(TimecodeSourceIrigSystime, irig);
                frame->setTimeOfDayKey(TimecodeSourceIrigSystime);
            }
            ASSERT_EQ(manager->queueFrame(frame), TSY_OK);
        }
        manager->close(false);
        manager->waitClosed();
        ASSERT_EQ(handler.ids("frameWritten"), upTo(4));

        // The database takes the path of the take, with the extension replaced.
        const std::string database = folder / "take.db";
        if (mode != TsyXmlMode::Doze) {
            EXPECT_FALSE(std::filesystem::exists(database));
            continue;
        }
        // sqlite3 separates columns with bars. The frame without a time leaves a gap, so 1 is
        // followed by 3; it must not appear as a row of zeros, which would read as midnight.
        EXPECT_EQ(runTool("sqlite3 " + shellQuote(database) +
                          " 'SELECT tc_abs_frame, year, day_in_year, hours, minutes, seconds, milliseconds "
                          "FROM frame_to_irig ORDER BY frame'"),
                  "0|26|351|10|20|30|0\n1|26|351|10|20|30|40\n3|26|351|10|20|30|120\n");
    }
}

TEST(EncodeMgr, ASeekSetsTheTakesLengthFromItsStart)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 0);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    ASSERT_EQ(manager->open(params), TSY_OK);
    auto frame = inputFrame(media, params, 0);
    // The start is set away from zero so that the length has to be computed as a difference.
    // Taking the seek target alone would give a length above 90000 frames.
    frame->setTimecode(frame->timecodeKey(), TessarayTimecode("01:00:00:00", 25));
    ASSERT_EQ(manager->queueFrame(frame), TSY_OK);
    // The frame has to be written before the seek, so that the take already has a start to measure
    // from.
    ASSERT_TRUE(spinUntil([&] { return handler.count("frameWritten") == 1; }));
    manager->seek(TessarayTimecode("01:00:10:00", 25));
    manager->close(false);
    manager->waitClosed();
    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    // From 01:00:00:00 to 01:00:10:00 is ten seconds, 10 * 25 = 250 frames, although only one was
    // recorded. The seek target itself is not counted.
    EXPECT_EQ(saved.begin()->second.durationFrames, 250);
}

TEST(EncodeMgr, StoppingThePrimaryLetsTheSecondaryRecordOn)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "a/take.avi");
    params.writeMode = TsyWriteMode::Redundant;
    params.secondaryPath = folder / "b/take.avi";
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    ASSERT_EQ(manager->open(params), TSY_OK);
    for (uint32_t i = 0; i < 10; ++i) {
        // Frames 0 to 3 are finished at this point. Waiting for the take's row makes sure that the
        // primary is closed before frame 4 is queued, so it holds exactly four frames.
        if (i == 4) {
            manager->stopPrimary();
            ASSERT_TRUE(spinUntil([&] { return handler.count("takeAdded") == 1; }));
        }
        ASSERT_EQ(manager->queueFrame(inputFrame(media, params, i)), TSY_OK);
        // Keeps the feed in step with the writer. With frames still queued at the stop, the number
        // that reached the primary would depend on timing.
        ASSERT_TRUE(spinUntil([&] { return handler.finished() == i + 1; }));
    }
    manager->close(false);
    manager->waitClosed();

    // Frames 4 to 9 went to the secondary alone and still count as written, not as failed.
    EXPECT_EQ(handler.ids("frameWritten"), upTo(10));
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=4"), std::string::npos);
    EXPECT_NE(probeStreams(params.secondaryPath).find("nb_read_frames=10"), std::string::npos);
}

TEST(EncodeMgr, AReopenedManagerWritesANewFileAndCountsOn)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams first = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "first.avi");
    // Differs from the first only in its path, so a second file shows that open uses the
    // parameters it is given and not those the manager was created with.
    RecordParams second = first;
    second.primaryPath = folder / "second.avi";
    MediaFixtures media(TsyResolution::PAL, 0);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, first, &handler, 0, "Uncomp");
    for (const RecordParams* segment : {&first, &second}) {
        ASSERT_EQ(manager->open(*segment), TSY_OK);
        for (uint32_t i = 0; i < 3; ++i)
            ASSERT_EQ(manager->queueFrame(inputFrame(media, *segment, i)), TSY_OK);
        manager->close(false);
        // The wait is needed before the next round: the same manager may be opened again only
        // after the first take has ended.
        manager->waitClosed();
    }
    // The input index starts at 0 in both takes, yet the ids run from 0 to 5, so the manager
    // numbers frames itself and does not start again when reopened.
    EXPECT_EQ(handler.ids("frameWritten"), upTo(6));
    EXPECT_EQ(handler.count("encodeMgrClosed"), 2u);
    EXPECT_NE(probeStreams(second.primaryPath).find("nb_read_frames=3"), std::string::npos);
}

TEST(EncodeMgr, ConstantRateProResFramesAreAllTheNominalSizeSoAMovieTakesEveryOne)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const RecordParams params =
        codedRecord(TsyCodec::ProRes, 103 /* HQ */, TsyWrapper::MOV, folder / "take.mov");
    // The test relies on constant rate being the default of the record parameters. If that
    // changes, this stops it before the sizes are compared.
    ASSERT_TRUE(params.encoderParams.CBR);
    RecordingHandler handler;
    recordAsFastAsTaken(params, handler, 30);

    EXPECT_EQ(handler.ids("frameWritten"), upTo(30));
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=30"), std::string::npos);
    EXPECT_EQ(decodeErrors(params.primaryPath), "");
    const std::vector<uint64_t> sizes = packetSizes(params.primaryPath);
    // Has to hold before front() is used, which needs a list that is not empty.
    ASSERT_EQ(sizes.size(), 30u);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), 30) << "frames of differing sizes";
    // HQ's target at 1080, its nominal data rate (184 Mb/s at 25 frames a second), not its maximum.
    EXPECT_EQ(sizes.front(), 917504u);
}

TEST(EncodeMgr, DnxhrAtUhdFillsAMovieWithFramesOfTheTracksSampleSize)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = codedRecord(TsyCodec::DNxHD, 1026, TsyWrapper::MOV, folder / "take.mov");
    // Has to be changed before recording starts, since the pictures and the encoder both take
    // their size from here.
    params.encoderParams.resolution = TsyResolution::UHD;
    RecordingHandler handler;
    recordAsFastAsTaken(params, handler, 8);

    EXPECT_EQ(handler.ids("frameWritten"), upTo(8));
    const std::string streams = probeStreams(params.primaryPath);
    for (const char* fact : {"codec_name=dnxhd", "width=3840\nheight=2160", "nb_read_frames=8"})
        EXPECT_NE(streams.find(fact), std::string::npos) << fact << " in\n" << streams;
    EXPECT_EQ(decodeErrors(params.primaryPath), "");
}

TEST(EncodeMgr, APauseWritesEveryPictureTheLongGopEncoderHeldBeforeTheStop)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const RecordParams params = codedRecord(TsyCodec::H264Cpu, 1445, TsyWrapper::MOV, folder / "take.mov");
    NoisyPictures pictures(params.encoderParams.resolution);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Coded");
    ASSERT_EQ(manager->open(params), TSY_OK);
    // A full queue and more: the feed waits while the encoder holds pictures back.
    constexpr uint32_t kFrames = TessarayEncodeMgr::kQueueLimit + 15;
    // Returning true means that all frames were accepted, not that they were coded: some are still
    // in the queue or inside the encoder.
    EXPECT_TRUE(queueAsFastAsTaken(*manager, pictures, params, kFrames));
    manager->pause();
    // All frames must be finished here, before close is called. Waiting after the close would not
    // show whether the pause or the close brought out the pictures held back.
    EXPECT_TRUE(waitWhileProgressing([&] { return handler.finished() == kFrames; },
                                     [&] { return std::tuple(manager->queuedFrames(), handler.count("frameEncoded"), handler.finished()); }));
    manager->close(false);
    manager->waitClosed();

    EXPECT_EQ(handler.ids("frameWritten"), upTo(kFrames));
    EXPECT_EQ(manager->droppedFrames(), 0u);
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=" + std::to_string(kFrames)), std::string::npos);
}

// One encoder with the wrapper it is recorded in.
struct DelayedCodecCase {
    const char* name;
    TessarayCodec codec;
    int32_t quality;
    TessarayWrapper wrapper;
    const char* file;
    // More than the manager's queue holds and the encoder keeps back together, so that the feed
    // waits on a full queue while the encoder holds pictures.
    uint32_t frames;
};

class DelayedEncoder : public testing::TestWithParam<DelayedCodecCase> {};

// Encoders that hold pictures back deliver as they code: frames fed as fast as the manager
// takes them are never dropped, and the pictures held at the stop are coded and written.
TEST_P(DelayedEncoder, RecordsEveryFrameFedAsFastAsTheManagerTakesThem)
{
    FakeCaptureSystem system;
    TempFolder folder;
    // A reference into the parameter that gtest keeps for the length of the test, so nothing is
    // copied.
    const DelayedCodecCase& row = GetParam();
    const RecordParams params = codedRecord(row.codec, row.quality, row.wrapper, folder / row.file);
    RecordingHandler handler;
    uint64_t dropped = 0;
    recordAsFastAsTaken(params, handler, row.frames, &dropped);

    // Also 0 if the open failed, because the helper then returns early; the list of written ids
    // below is what catches that case.
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(handler.count("frameEncodeDropped"), 0u);
    EXPECT_EQ(handler.ids("frameWritten"), upTo(row.frames));
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=" + std::to_string(row.frames)), std::string::npos);
    EXPECT_EQ(decodeErrors(params.primaryPath), "");
}

// libx264's lookahead and frame threads hold dozens of pictures back; the intra coder and the
// MPEG-2 coder's B-pictures, a few.
constexpr uint32_t kShortDelayFrames = TessarayEncodeMgr::kQueueLimit + 20;

// The H264 row's 100 frames are also the most that NoisyPictures can deliver without repeating a
// window. The name of each row becomes the end of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, DelayedEncoder,
    testing::Values(DelayedCodecCase{"H264", TsyCodec::H264Cpu, 1445, TsyWrapper::MOV, "take.mov", 100},
                    DelayedCodecCase{"AvcIntra", TsyCodec::AVCIntra, 1201, TsyWrapper::OP1aMXF, "take.mxf",
                                     kShortDelayFrames},
                    DelayedCodecCase{"XdcamLongGop", TsyCodec::XDCAM, 1139, TsyWrapper::OP1aMXF, "take.mxf",
                                     kShortDelayFrames}),
    [](const testing::TestParamInfo<DelayedCodecCase>& info) { return std::string(info.param.name); });
