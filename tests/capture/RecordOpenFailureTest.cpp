// A file that cannot be opened, at the start of a take or for a later segment, ends the take
// with a writer error that names the file, and keeps the files already written.

#include "CaptureMgrTestRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

using capturetest::ChannelRig;
using capturetest::framesInFile;

// Makes `folder` a place where no file can be opened; false when this machine cannot.
struct UnusableFolder {
    const char* name;
    std::function<bool(const std::string& folder)> make;
};

bool fileInPlaceOfFolder(const std::string& folder)
{
    writeFileBytes(folder, {1}); // opening a file under it fails with "not a directory"
    return true;
}

bool readOnlyFolder(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    // The owner of every right writes anyway: chmod cannot show the fault there.
    return ::geteuid() != 0 && ::chmod(folder.c_str(), 0555) == 0;
}

const UnusableFolder kUnusableFolders[] = {
    {"FileInPlaceOfTheFolder", fileInPlaceOfFolder},
    {"ReadOnlyFolder", readOnlyFolder},
};

void PrintTo(const UnusableFolder& folder, std::ostream* out)
{
    *out << folder.name;
}

} // namespace

class RecordOpenFailure : public ::testing::TestWithParam<UnusableFolder> {};

TEST_P(RecordOpenFailure, AFolderThatTakesNoFileEndsTheTakeWithAWriterError)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    const std::string media = channel.folder() / "media";
    if (!GetParam().make(media))
        GTEST_SKIP() << "this user writes into read-only folders";
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[0].primaryPath = media + "/take.avi";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the take ends";
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::FileNotOpened);
    EXPECT_EQ(channel.lastWriterFile(), media + "/take.avi");
    EXPECT_FALSE(std::filesystem::exists(media + "/take.avi"));
    ::chmod(media.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Folders, RecordOpenFailure, ::testing::ValuesIn(kUnusableFolders),
                         [](const ::testing::TestParamInfo<UnusableFolder>& info) { return info.param.name; });

TEST(RecordOpenFailure, ASegmentThatCannotOpenEndsTheTakeAndKeepsTheSegmentsWritten)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    const std::string media = channel.folder() / "media";
    std::filesystem::create_directories(media);
    CaptureLoadParams params = channel.loadParams();
    RecordParams& record = params.recordParams[0];
    record.primaryPath = media + "/take.avi";
    record.encoderParams.segmentMode = 1;
    record.encoderParams.segmentDuration = 5;
    record.primarySegmentSuffix = "_seg";
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(6); // REC_CRASH, then the first segment's 5 frames
    // The writer's thread opens the first segment's file; the folder must not go before that.
    ASSERT_TRUE(spinUntil([&] { return std::filesystem::exists(media + "/take_seg0001.avi"); }));
    // The folder goes away under the open first segment, and a file takes its place.
    const std::string moved = channel.folder() / "moved";
    std::filesystem::rename(media, moved);
    fileInPlaceOfFolder(media);
    // The second segment's first frame. Its file is opened on the record thread; until the failure
    // ends the take, a live input goes on and later breaks would name later segments.
    channel.feed();
    ASSERT_TRUE(spinUntil([&] { return channel.lastWriterError() != 0; }));
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::FileNotOpened);
    EXPECT_EQ(channel.lastWriterFile(), media + "/take_seg0002.avi");
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the second segment's failed open ends the take";
    EXPECT_FALSE(std::filesystem::exists(moved + "/take_seg0002.avi"));
    EXPECT_EQ(framesInFile(moved + "/take_seg0001.avi"), 5) << "the first segment is kept whole";
}

TEST(RecordOpenFailure, AnInsertTheWriterRefusesAtOpenLeavesTheRecordingAsItWas)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams("take.mxf");
    RecordParams& record = params.recordParams[0];
    record.insertRecording = true;
    record.encoderParams.wrapper = TsyWrapper::OP1aMXF;
    const std::vector<uint8_t> recorded{'n', 'o', 't', ' ', 'm', 'x', 'f'}; // no recording the writer can edit
    writeFileBytes(record.primaryPath, recorded);
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the refused open ends the take";
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::FileNotOpened);
    EXPECT_EQ(channel.lastWriterFile(), record.primaryPath);
    EXPECT_EQ(readFileBytes(record.primaryPath), recorded);
}

TEST(RecordOpenFailure, AnInsertIntoAMissingRecordingMakesNoFile)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    RecordParams& record = params.recordParams[0];
    record.insertRecording = true; // AVI inserts use the writer of new takes, which makes its file
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the refused insert ends the take";
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::FileNotOpened);
    EXPECT_EQ(channel.lastWriterFile(), record.primaryPath);
    EXPECT_FALSE(std::filesystem::exists(record.primaryPath));
}
