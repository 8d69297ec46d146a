// Avid OP-Atom clips through the media toolkit: what the companion AAF makes of a clip, how the
// reader finds moved media, and the frames it hands out.

#include "AvidClipFiles.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "buffers/PagePool.h"
#include "readers/AvidMxfReader.h"
#include "readers/MediaReaderFactory.h"
#include "readers/ReaderCreatorList.h"
#include "readers/TessarayAvidMXFReader.h"
#include "sdk/amt/AmtDescription.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The media of one clip, made once: four DVCPRO HD 1080i frames at 29.97 and two 24-bit audio
// files, the first of which ends inside the last frame.
class AvidClipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new TempFolder;
        ASSERT_TRUE(makeDvcProHdFile(*s_media / "v1.mxf", "1280x1080", "30000/1001", 4));
        ASSERT_TRUE(makePcmFile(*s_media / "a1.mxf", 0.11, 24, 1000));
        ASSERT_TRUE(makePcmFile(*s_media / "a2.mxf", 0.2, 24, 440));
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    // The clip folder `name` inside the test folder with copies of the media, its AAF recording
    // the media at `recordedFolder` (the copies' own folder when empty).
    std::string makeClip(const std::string& name, const std::vector<std::string>& media,
                         AvidClipDescription description = {}, const std::string& recordedFolder = "")
    {
        const std::string folder = m_folder / name;
        fs::create_directories(folder);
        for (const std::string& file : media)
            fs::copy_file(*s_media / file, folder + "/" + file);
        const std::string recorded = recordedFolder.empty() ? folder : recordedFolder;
        description.picturePath = recorded + "/v1.mxf";
        description.soundPaths = {recorded + "/a1.mxf", recorded + "/a2.mxf"};
        writeAvidCompanion(folder + "/" + fs::path(name).filename().string() + ".aaf", description);
        return folder;
    }

    static inline TempFolder* s_media = nullptr;
    TempFolder m_folder;
};

// The stored samples of a sound file, as the file holds them.
std::vector<uint8_t> storedPcm(const std::string& path)
{
    const std::string bytes = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -c:a copy -f s24le -");
    return {bytes.begin(), bytes.end()};
}

TEST_F(AvidClipTest, FactoryOpensFolderAndAafWithWrappingFormatFour)
{
    const std::string folder = makeClip("clip", {"v1.mxf", "a1.mxf", "a2.mxf"});
    MediaReaderFactory factory(makeReaderCreators());
    // An ".aaf" file goes to the folder creator too unless the hint asks for the other.
    for (const auto& [path, hint, code] : {std::tuple{folder, -1, 4}, std::tuple{folder + "/clip.aaf", -1, 4},
                                           std::tuple{folder + "/clip.aaf", 16, 16}}) {
        const ReaderMatch match = factory.findAppropriateReader(path, hint);
        ASSERT_TRUE(match.reader) << path;
        EXPECT_EQ(match.formatCode, code);
        TessarayMediaFileReader& reader = *match.reader;
        EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::AvidMXF);
        EXPECT_EQ(reader.getNumFrames(), 4u);
        EXPECT_EQ(reader.getNumAudioChannels(), 2);
        EXPECT_EQ(reader.getCodec(), TsyCodec::DV);
        EXPECT_EQ(reader.getPixelFormat(), TsyPixelFormat::YUV10);
        EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080i);
        EXPECT_EQ(reader.getFrameRate(), 6);
        int32_t codec = 0, quality = 0;
        EXPECT_FALSE(reader.getCodecInfo(codec, quality));
        EXPECT_EQ(quality, -1);
    }
}

TEST_F(AvidClipTest, FramesOutOfRangeAreRefusedAndTimecodeCountsFromTheStart)
{
    AvidClipDescription description;
    description.startTimecode = 30 * 3600; // 01:00:00:00
    const std::string folder = makeClip("clip", {"v1.mxf", "a1.mxf", "a2.mxf"}, description);
    TessarayAvidMXFReader reader;
    ASSERT_TRUE(reader.open(folder));
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    EXPECT_FALSE(reader.readFrame(4, &video, &audio, &timecode, false, false));
    EXPECT_EQ(video, nullptr);
    ASSERT_TRUE(reader.readFrame(0, &video, &audio, &timecode, false, false));
    EXPECT_EQ(timecode.toString(), "01:00:00:00");
    EXPECT_EQ(video->size(), uint64_t((1920 + 47) / 48 * 128) * 1080);
    EXPECT_TRUE(reader.releaseVideoFrame(video));
    EXPECT_TRUE(reader.releaseAudioFrame(audio));
    ASSERT_TRUE(reader.readFrame(2, &video, nullptr, &timecode, false, false));
    EXPECT_EQ(timecode.toString(), "01:00:00:02");
    reader.releaseVideoFrame(video);
}

// A thumbnail opens and closes the clip by itself and shows the picture playback shows.
TEST_F(AvidClipTest, ThumbnailIsThePlayedPicture)
{
    const std::string folder = makeClip("clip", {"v1.mxf", "a1.mxf", "a2.mxf"});
    AvidMxfReader thumbnails(folder);
    MxfClipInfo info;
    void* thumbnail = nullptr;
    int thumbnailSize = 0;
    ASSERT_EQ(thumbnails.GetVideoMediaBuf(&info, 1, &thumbnail, &thumbnailSize), 0);
    EXPECT_EQ(info.duration, 4);
    EXPECT_EQ(info.pictureFourCC, 0x76323130);

    TessarayAvidMXFReader reader;
    ASSERT_TRUE(reader.open(folder));
    TessarayFrameBuffer* video = nullptr;
    ASSERT_TRUE(reader.readFrame(1, &video, nullptr, nullptr, false, false));
    ASSERT_EQ(video->size(), uint64_t(thumbnailSize));
    EXPECT_EQ(0, std::memcmp(video->data(), thumbnail, size_t(thumbnailSize)));
    reader.releaseVideoFrame(video);
    pagePoolFree(thumbnail);
}

// Makes the next second-class block of the page pool a fresh one of zeros, far larger than an
// audio frame, so that anything written past a frame's audio shows. Returns the blocks taken
// out of the way, for the caller to free.
std::vector<void*> freshAudioBlockNext()
{
    std::vector<void*> held;
    while (pagePoolInstance()->freeCount(true) > 0)
        held.push_back(pagePoolAlloc(1, true));
    pagePoolFree(pagePoolAlloc(1 << 20, true));
    return held;
}

// 24-bit samples keep their upper two bytes, channels interleave, and a track that delivers more
// samples than the first is cut to the block the first one sized.
TEST_F(AvidClipTest, AudioKeepsUpperBytesAndNeverOutgrowsTheFirstTrack)
{
    const std::string folder = makeClip("clip", {"v1.mxf", "a1.mxf", "a2.mxf"});
    const std::vector<uint8_t> first = storedPcm(folder + "/a1.mxf");
    const std::vector<uint8_t> second = storedPcm(folder + "/a2.mxf");
    // Frame 3 starts at sample 4804; the first file ends inside it, the second goes on.
    ASSERT_GT(first.size() / 3, 4804u);
    ASSERT_LT(first.size() / 3, 6406u);
    ASSERT_GE(second.size() / 3, 6406u);
    const uint32_t lastCount = uint32_t(first.size() / 3 - 4804);
    TessarayAvidMXFReader reader;
    ASSERT_TRUE(reader.open(folder));
    for (const auto& [frame, start, count] : {std::tuple{0u, 0u, 1601u}, std::tuple{3u, 4804u, lastCount}}) {
        const std::vector<void*> held = freshAudioBlockNext();
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &video, &audio, nullptr, false, false));
        for (void* block : held)
            pagePoolFree(block);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->size(), uint64_t(count) * 2 * 2) << frame;
        const uint8_t* samples = audio->data();
        const std::vector<uint8_t> zeros(8192, 0);
        EXPECT_EQ(0, std::memcmp(samples + audio->size(), zeros.data(), zeros.size())) << "written past the block";
        for (uint32_t s = 0; s < count; ++s) {
            ASSERT_EQ(0, std::memcmp(samples + s * 4, &first[(start + s) * 3 + 1], 2)) << s;
            ASSERT_EQ(0, std::memcmp(samples + s * 4 + 2, &second[(start + s) * 3 + 1], 2)) << s;
        }
        reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    }
}

struct RefusedCase {
    const char* name;
    const char* aafName; // written in the clip folder; empty: none
    bool openFile; // open the AAF path rather than the folder
    bool klv;
    const char* logged;
};

class RefusedClips : public AvidClipTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedClips, OpenFailsWithItsReason)
{
    const RefusedCase& c = GetParam();
    const std::string folder = m_folder / "clip";
    fs::create_directories(folder);
    const std::string aaf = folder + "/" + c.aafName;
    if (*c.aafName) {
        if (c.klv)
            writeAvidCompanion(aaf, {.picturePath = folder + "/v1.mxf"});
        else
            writeFileBytes(aaf, {'<', 'A', 'A', 'F', '>', '\n'});
    }
    TessarayAvidMXFReader reader;
    LogCapture log;
    EXPECT_FALSE(reader.open(c.openFile ? aaf : folder));
    EXPECT_NE(log.text().find(c.logged), std::string::npos);
    EXPECT_EQ(reader.getNumFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    AvidMxfReader, RefusedClips,
    ::testing::Values(RefusedCase{"NoAafInFolder", "", false, true, "no AAF found"},
                      RefusedCase{"AafNotNamedAfterFolder", "other.aaf", false, true, "no AAF found"},
                      RefusedCase{"MixedCaseExtension", "clip.Aaf", true, true, "no AAF found"},
                      RefusedCase{"NotKlv", "clip.aaf", true, false, "Unable to parse file"},
                      RefusedCase{"MediaNowhere", "clip.aaf", false, true, "Failed to locate video track file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Media copied into the clip folder are found by file name; audio files are looked for beside
// the picture file, and the clip opens with the tracks before the first one missing.
TEST_F(AvidClipTest, MovedMediaFoundByFileNameWithTheAudioThatIsThere)
{
    const std::string folder = makeClip("clip", {"v1.mxf", "a1.mxf"}, {}, "/nowhere/media");
    TessarayAvidMXFReader reader;
    LogCapture log;
    ASSERT_TRUE(reader.open(folder));
    EXPECT_NE(log.text().find("2 audio tracks expected, 1 found"), std::string::npos);
    EXPECT_EQ(reader.getNumAudioChannels(), 1);
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    ASSERT_TRUE(reader.readFrame(1, &video, &audio, nullptr, false, false));
    EXPECT_EQ(audio->channelCount(), 1u);
    reader.releaseVideoFrame(video);
    reader.releaseAudioFrame(audio);
}

// A clip given on drive X: whose AAF records its media on drive Q: finds them on X:.
TEST_F(AvidClipTest, MovedMediaFoundOnTheClipsDriveLetter)
{
    WorkingFolderScope scope(m_folder.path());
    fs::create_directories("X:/media");
    for (const char* file : {"v1.mxf", "a1.mxf", "a2.mxf"})
        fs::copy_file(*s_media / file, std::string("X:/media/") + file);
    fs::create_directories("X:/clips/take");
    writeAvidCompanion("X:/clips/take/take.aaf",
                       {.picturePath = "Q:/media/v1.mxf", .soundPaths = {"Q:/media/a1.mxf", "Q:/media/a2.mxf"}});
    TessarayAvidMXFReader reader;
    ASSERT_TRUE(reader.open("X:/clips/take/"));
    EXPECT_EQ(reader.getNumAudioChannels(), 2);
    EXPECT_EQ(reader.getNumFrames(), 4u);
}

struct AttributesCase {
    const char* name;
    AvidClipDescription clip;
    std::vector<std::pair<const char*, const char*>> format; // elements of "format"
    std::vector<std::pair<const char*, const char*>> root; // elements after it
};

constexpr mxf::Ul kJfif2To1 = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0e, 0x04, 0x02, 0x01, 0x02, 0x01,
                                0x01, 0x01}};
constexpr mxf::Ul kAvcIntra100 = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x04, 0x01, 0x02, 0x02, 0x01, 0x32,
                                   0x31, 0x01}};
constexpr mxf::Ul kDvcProHd720p = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x02, 0x02, 0x02,
                                    0x02, 0x08, 0x00}};

class MediaAttributes : public AvidClipTest, public ::testing::WithParamInterface<AttributesCase> {};

// What the toolkit is asked to deliver follows from the AAF alone, whether or not the media open.
TEST_P(MediaAttributes, DescribeTheClip)
{
    const AttributesCase& c = GetParam();
    const std::string aaf = m_folder / "clip.aaf";
    AvidClipDescription clip = c.clip;
    clip.picturePath = m_folder / "missing.mxf";
    writeAvidCompanion(aaf, clip);
    AvidMxfReader reader(aaf);
    MxfClipInfo info;
    reader.OpenFiles(&info);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(reader.mediaAttributes().c_str()));
    const pugi::xml_node root = document.child("AmtMediaAttributes");
    for (const auto& [name, value] : c.format)
        EXPECT_STREQ(root.child("format").child_value(name), value) << name;
    for (const auto& [name, value] : c.root)
        EXPECT_STREQ(root.child_value(name), value) << name;
    ASSERT_NE(reader.GetStartTimecode(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    AvidMxfReader, MediaAttributes,
    ::testing::Values(
        AttributesCase{"PalJfif",
                       {.coding = kJfif2To1, .rate = {25, 1}, .sampledWidth = 720, .sampledHeight = 304,
                        .displayWidth = 720, .displayHeight = 288, .timecodeBase = 25, .startTimecode = 25 * 60},
                       {{"signalStandard", "SS_625_50_I"}, {"colorSpace", "CS_YCbCr_601"},
                        {"componentDataFormat", "CT_UCHAR"}, {"bufferFieldOrder", "BFO_Merged_F1_First"},
                        {"rasterGeometry", "RGT_ComposerCanonical"}},
                       {{"timecode", "00:01:00:00"}, {"framesPerSecond", "50"}, {"storedWidth", "720"},
                        {"storedHeight", "576"}, {"audioTracks", "0"}}},
        AttributesCase{"NtscJfif",
                       {.coding = kJfif2To1, .sampledWidth = 720, .sampledHeight = 248, .displayWidth = 720,
                        .displayHeight = 243},
                       {{"signalStandard", "SS_525_60_I"}, {"bufferFieldOrder", "BFO_Merged_F2_First"}},
                       {{"framesPerSecond", "59.94"}, {"storedHeight", "486"}}},
        AttributesCase{"AvcIntra23976",
                       {.coding = kAvcIntra100, .rate = {24000, 1001}, .frameLayout = 0, .sampledWidth = 1920,
                        .sampledHeight = 1080, .displayWidth = 1920, .displayHeight = 1080, .timecodeBase = 24},
                       {{"signalStandard", "SS_274M_P"}, {"colorSpace", "CS_YCbCr_709"},
                        {"componentDataFormat", "CT_10Bit_2_8"}, {"bufferFieldOrder", "BFO_Progressive"},
                        {"rasterGeometry", "RGT_SignalStandard"}},
                       {{"framesPerSecond", "23.976"}, {"audioBits", "0"}}},
        AttributesCase{"DvcProHd720p",
                       {.soundPaths = {"/a1.mxf", "/a2.mxf"}, .blockAlign = 2, .coding = kDvcProHd720p,
                        .rate = {60000, 1001}, .frameLayout = 0, .sampledWidth = 1280, .sampledHeight = 720,
                        .displayWidth = 1280, .displayHeight = 720},
                       {{"signalStandard", "SS_296M_P"}, {"bufferFieldOrder", "BFO_Progressive"}},
                       {{"storedWidth", "1280"}, {"audioTracks", "2"}, {"audioBits", "16"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
