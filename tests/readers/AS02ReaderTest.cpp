// The AS-02 reader on bundles our writer records: the version file opens the bundle's media
// folder and hands out what the folder reader does, under the bundle's own wrapping format;
// files that are not a version file, and bundles without their media, are refused.

#include "FolderClips.h"

#include "readers/MediaReaderFactory.h"
#include "readers/ReaderCreatorList.h"
#include "readers/TessarayAS02Reader.h"
#include "readers/TessarayOP1AFolderReader.h"

using namespace folder_clips;

namespace {

std::string versionFile() { return jpeg2000Bundle() + "/Take 3.mxf"; }

TEST(AS02Reader, TheVersionFileReadsTheMediaFolderUnderTheBundleCode)
{
    const MediaReaderFactory factory(makeReaderCreators());
    const ReaderMatch match = factory.findAppropriateReader(versionFile());
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::AS02);
    TessarayMediaFileReader& reader = *match.reader;
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::AS02);
    EXPECT_EQ(reader.getNumAudioChannels(), 4);
    EXPECT_FALSE(reader.isAudioBigEndian());
    EXPECT_EQ(reader.getAudioBytesPerSample(), 3);
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, TsyCodec::J2K);
    // The folder reader finds the captions; the bundle reader does not report them.
    TessarayOP1AFolderReader folderReader;
    ASSERT_TRUE(folderReader.open(jpeg2000Bundle() + "/media"));
    EXPECT_TRUE(folderReader.hasCaptions());
    EXPECT_FALSE(reader.hasCaptions());
    expectFramesEqualMembers(reader, jpeg2000Bundle() + "/media");
}

TEST(AS02Reader, APictureGroupTimecodeRequestGetsTheFrameTimecode)
{
    TessarayAS02Reader reader;
    ASSERT_TRUE(reader.open(versionFile()));
    TessarayTimecode plain, gop;
    for (bool useGop : {false, true}) {
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(7, &video, nullptr, useGop ? &gop : &plain, false, useGop));
        reader.releaseVideoFrame(video);
    }
    EXPECT_EQ(plain, TessarayTimecode(1, 0, 0, 7, true, 30));
    EXPECT_EQ(gop, plain);
}

TEST(AS02Reader, FilesThatAreNotAVersionFileOrLackTheirMediaAreRefused)
{
    const std::string lonely = folder() / "lonely";
    std::filesystem::create_directories(lonely);
    std::filesystem::copy_file(versionFile(), lonely + "/Take 3.mxf");
    const std::string empty = folder() / "empty.mxf";
    writeFileBytes(empty, {});
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"an OP1a member", jpeg2000Bundle() + "/media/Take 3_v0.mxf"},
        {"no media folder", lonely + "/Take 3.mxf"},
        {"an empty file", empty},
        {"the manifest", jpeg2000Bundle() + "/manifest.xml"},
        {"no file", folder() / "absent.mxf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayAS02Reader reader;
        EXPECT_FALSE(reader.open(c.path));
        bool dropFrame;
        TessarayTimecode start;
        EXPECT_FALSE(reader.getStartTimecode(dropFrame, start));
        EXPECT_EQ(reader.getNumFrames(), 0u);
        reader.close();
    }
}

} // namespace
