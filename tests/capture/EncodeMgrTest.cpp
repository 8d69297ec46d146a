#include "RecordTestSupport.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "capture/CaptureResults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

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
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    EXPECT_EQ(manager->open(params), TSY_OK);
    queuePaced(*manager, handler, media, params, count, queued);
    manager->close(true);
    manager->waitClosed();
}

// Records ten frames of which the disk takes five; ends the process with the frames written
// when the reports say so, else 100.
[[noreturn]] void recordOntoADiskThatFillsUp(const RecordParams& params)
{
    std::signal(SIGXFSZ, SIG_IGN);
    FakeCaptureSystem system;
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    manager->open(params);
    manager->queueFrame(inputFrame(media, params, 0));
    if (!spinUntil([&] { return handler.finished() == 1; }))
        std::_Exit(100);
    struct stat info {};
    ::stat(params.primaryPath.c_str(), &info);
    const uint64_t chunks = media.pictureSize() + 1920 * 2 * 3 + 16;
    const rlimit limit{rlim_t(uint64_t(info.st_size) + chunks * 9 / 2), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (uint32_t i = 1; i < 10; ++i) {
        manager->queueFrame(inputFrame(media, params, i));
        if (!spinUntil([&] { return handler.finished() == i + 1; }))
            std::_Exit(100);
    }
    manager->close(false);
    manager->waitClosed();
    const bool reported = handler.ids("frameWritten") == upTo(5) &&
                          handler.ids("writeFailed") == std::vector<uint32_t>{5, 6, 7, 8, 9};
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
    record(params, handler, media, 250, &queued);

    EXPECT_EQ(handler.ids("frameEncoded"), upTo(250));
    EXPECT_EQ(handler.ids("frameWritten"), upTo(250));
    EXPECT_EQ(handler.finished(), 250u);
    EXPECT_EQ(handler.count("encodeMgrClosed"), 1u);
    ASSERT_EQ(handler.primaryFiles(), (std::vector<WriterFileEntry>{{path, TsyMediaFileType::AVI}}));
    EXPECT_EQ(handler.masterFileName(), path);

    const std::string streams = probeStreams(path);
    for (const char* fact : {"codec_name=v210", "width=1920\nheight=1080\nr_frame_rate=25/1", "nb_read_frames=250",
                             "codec_name=pcm_s24le", "sample_rate=48000\nchannels=8"})
        EXPECT_NE(streams.find(fact), std::string::npos) << fact << " in\n" << streams;
    EXPECT_EQ(decodeErrors(path), "");
    EXPECT_EQ(pictureMd5s(path), queued.pictureMd5s);
    EXPECT_EQ(soundMd5(path), queued.sound.result().toHex().toStdString());
    // 1.4 GB: the frames past the first 1000 MiB are in an "AVIX" part.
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
    record(params, handler, media, 20);

    EXPECT_EQ(handler.ids("frameWritten"), upTo(20));
    EXPECT_EQ(runQuietly("cmp " + shellQuote(params.primaryPath) + " " + shellQuote(params.secondaryPath)), 0);
    EXPECT_NE(probeStreams(params.secondaryPath).find("nb_read_frames=20"), std::string::npos);
    // Each file's drive is flushed at the end, the secondary's as well.
    EXPECT_EQ(system.flushes(), 2);
}

TEST(EncodeMgr, ASecondaryOnAFullDeviceFailsAloneAndThePrimaryCompletes)
{
    FakeCaptureSystem system;
    TempFolder folder;
    std::filesystem::create_directory(folder / "full");
    std::filesystem::create_symlink("/dev/full", folder / "full/take.avi");
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    params.writeMode = TsyWriteMode::Redundant;
    params.secondaryPath = folder / "full/take.avi";
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    QueuedMedia queued;
    record(params, handler, media, 12, &queued);

    EXPECT_EQ(handler.ids("redundantWriteFailed"), std::vector<uint32_t>{0});
    EXPECT_EQ(handler.count("writeFailed") + handler.count("primaryWriteFailed"), 0u);
    std::vector<uint32_t> written = upTo(12);
    written.erase(written.begin());
    EXPECT_EQ(handler.ids("frameWritten"), written);
    EXPECT_EQ(pictureMd5s(params.primaryPath), queued.pictureMd5s);
}

TEST(EncodeMgr, AFullDiskFailsEveryLaterFrameAndLeavesAFileOfTheFramesBefore)
{
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    EXPECT_EXIT(recordOntoADiskThatFillsUp(params), testing::ExitedWithCode(5), "");
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=5"), std::string::npos);
    EXPECT_EQ(decodeErrors(params.primaryPath), "");
}

TEST(EncodeMgr, APathThatCannotBeCreatedFailsTheOpenAndEndsTheThread)
{
    FakeCaptureSystem system;
    TempFolder folder;
    writeFileBytes(folder / "file", {1});
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "file/below/take.avi");
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    EXPECT_EQ(manager->open(params), TSY_OK);
    manager->waitClosed();
    EXPECT_EQ(handler.count("fileOpenFailed"), 1u);
    EXPECT_EQ(handler.count("encodeMgrClosed"), 1u);
    EXPECT_FALSE(manager->isOpen());
    MediaFixtures media(TsyResolution::PAL, 0);
    EXPECT_EQ(manager->queueFrame(inputFrame(media, params, 0)), TSY_E_FAIL);
}

TEST(EncodeMgr, AWrappingFormatWithoutWriterFailsTheOpen)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.mov");
    params.encoderParams.wrapper = TsyWrapper::ASF;
    RecordingHandler handler;
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    manager->open(params);
    manager->waitClosed();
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
    EXPECT_EQ(handler.finished(), 0u);
}

TEST(EncodeMgr, TheTakeIsSavedWithItsLengthAndThumbnail)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    record(params, handler, media, 10);

    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    const TYDbTakeInfo& take = saved.begin()->second;
    EXPECT_EQ(take.name, "take.avi");
    EXPECT_EQ(take.path_id, 7);
    EXPECT_EQ(take.durationFrames, 10);
    EXPECT_EQ(take.startTimecodeFrames, 0);
    EXPECT_EQ(take.endTimecodeFrames, 9);
    EXPECT_EQ(handler.ids("takeAdded"), std::vector<uint32_t>{uint32_t(take.id)});
    const auto thumbnails = database.thumbnails();
    ASSERT_EQ(thumbnails.size(), 1u);
    EXPECT_EQ(thumbnails.begin()->second.size(), QSize(512, 256));
}

TEST(EncodeMgr, AFailingClipDatabaseDoesNotStopTheRecording)
{
    FakeTakeDatabase database(false);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 2, folder / "take.avi");
    MediaFixtures media(TsyResolution::PAL, 2);
    RecordingHandler handler;
    record(params, handler, media, 10);

    EXPECT_EQ(handler.ids("frameWritten"), upTo(10));
    EXPECT_EQ(handler.count("takeAdded"), 0u);
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=10"), std::string::npos);
}

struct IrigCase {
    const char* name;
    TessarayFramerate_t rate;
    int64_t endFrames; // 10:20:30 and the frames of 500 ms, at the rate's timecode base
};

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
    auto frame = inputFrame(media, params, 0);
    TessarayTimecode irig;
    irig.setIrigDateTime(26, 351, 10, 20, 30, 500);
    frame->setTimecode(frame->timecodeKey(), irig);
    ASSERT_EQ(manager->queueFrame(frame), TSY_OK);
    manager->close(false);
    manager->waitClosed();
    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.begin()->second.endTimecodeFrames, GetParam().endFrames);
    EXPECT_EQ(saved.begin()->second.startTimecodeFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, IrigTimeOfDay,
                         testing::Values(IrigCase{"At25", TsyRate::Fps25, 37230 * 25 + 12},
                                         IrigCase{"At29_97", TsyRate::Fps29_97, 37230 * 30 + 14}),
                         [](const testing::TestParamInfo<IrigCase>& info) { return std::string(info.param.name); });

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
    frame->setTimecode(frame->timecodeKey(), TessarayTimecode("01:00:00:00", 25));
    ASSERT_EQ(manager->queueFrame(frame), TSY_OK);
    ASSERT_TRUE(spinUntil([&] { return handler.count("frameWritten") == 1; }));
    manager->seek(TessarayTimecode("01:00:10:00", 25));
    manager->close(false);
    manager->waitClosed();
    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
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
        if (i == 4) {
            manager->stopPrimary();
            ASSERT_TRUE(spinUntil([&] { return handler.count("takeAdded") == 1; }));
        }
        ASSERT_EQ(manager->queueFrame(inputFrame(media, params, i)), TSY_OK);
        ASSERT_TRUE(spinUntil([&] { return handler.finished() == i + 1; }));
    }
    manager->close(false);
    manager->waitClosed();

    EXPECT_EQ(handler.ids("frameWritten"), upTo(10));
    EXPECT_NE(probeStreams(params.primaryPath).find("nb_read_frames=4"), std::string::npos);
    EXPECT_NE(probeStreams(params.secondaryPath).find("nb_read_frames=10"), std::string::npos);
}

TEST(EncodeMgr, AReopenedManagerWritesANewFileAndCountsOn)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams first = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "first.avi");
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
        manager->waitClosed();
    }
    EXPECT_EQ(handler.ids("frameWritten"), upTo(6));
    EXPECT_EQ(handler.count("encodeMgrClosed"), 2u);
    EXPECT_NE(probeStreams(second.primaryPath).find("nb_read_frames=3"), std::string::npos);
}
