// The OP1a folder reader on folders of single-essence MXF files: the media folders of our own
// AS-02 bundles and folders whose picture file ffmpeg wrote hand out every frame's stored
// picture as ffprobe finds it and every member's sound interleaved; MPEG-2 long-GOP pictures
// decode as ffmpeg decodes them, in order and after jumps; folders that are not one clip, and
// damaged members, give a clear refusal or a failed frame, never a crash.

#include "FolderClips.h"

#include "../support/PictureDifference.h"

#include "readers/MediaReaderFactory.h"
#include "readers/ReaderCreatorList.h"
#include "readers/TessarayOP1AFolderReader.h"

#include <cmath>
#include <numeric>

using namespace folder_clips;

namespace {

std::string jpeg2000Media() { return jpeg2000Bundle() + "/media"; }
std::string ffmpegJpeg2000() { return ffmpegPictureFolder("ffmpeg-j2k", "320x240", "-c:v jpeg2000"); }
std::string ffmpegLongGop()
{
    return ffmpegPictureFolder("ffmpeg-lgop", "1920x1080",
                               "-c:v mpeg2video -profile:v 0 -level:v 2 -g 12 -bf 2 -b:v 30M -flags +ildct+ilme -top 1");
}

// One folder and what the reader must report for it.
struct Row {
    const char* name;
    // A function rather than a path: kRows is filled during static initialisation, and a stored
    // pointer puts off making the folder until a test calls it.
    std::string (*media)();
    TessarayCodec codec;
    TessarayQuality quality;
    TessarayPixelFormat_t pixelFormat;
    int32_t channels;
    // Its dropFrame flag is also the value expected from getStartTimecode's separate drop-frame
    // result, so the two must agree.
    TessarayTimecode start;
    bool captions;
};

// A lambda can stand in the media column as long as it captures nothing, since only then does it
// convert to a plain function pointer.
const Row kRows[] = {
    {"OwnJpeg2000", jpeg2000Media, TsyCodec::J2K, 1601, TsyPixelFormat::YUV8, 4, TessarayTimecode(1, 0, 0, 0, true, 30), true},
    {"Uncompressed10", []() -> std::string { return uncompressedFolder(); }, TsyCodec::Uncompressed, kUncompressedQuality,
     TsyPixelFormat::YUV10, 2, TessarayTimecode(1, 0, 0, 0, true, 30), false},
    {"FfmpegJpeg2000", ffmpegJpeg2000, TsyCodec::J2K, 1601, TsyPixelFormat::YUV8, 4, TessarayTimecode(10, 0, 0, 0, false, 30),
     false},
};

class FolderRows : public testing::TestWithParam<Row> {};

TEST_P(FolderRows, EveryFrameIsTheMembersPictureAndSound)
{
    const Row& row = GetParam();
    const std::string media = row.media();
    TessarayOP1AFolderReader reader;
    ASSERT_TRUE(reader.open(media));
    // Starting at -1, which no row expects, shows up a call that returns true without filling them
    // in.
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, row.codec);
    EXPECT_EQ(quality, row.quality);
    EXPECT_EQ(reader.getPixelFormat(), row.pixelFormat);
    EXPECT_EQ(reader.getNumAudioChannels(), row.channels);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::OP1aMXF);
    EXPECT_EQ(reader.hasCaptions(), row.captions);
    bool dropFrame = false;
    TessarayTimecode start;
    EXPECT_TRUE(reader.getStartTimecode(dropFrame, start));
    EXPECT_EQ(start, row.start);
    EXPECT_EQ(dropFrame, row.start.dropFrame);
    expectFramesEqualMembers(reader, media);
}

// GoogleTest builds the test names from these, so each row's name must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Folders, FolderRows, testing::ValuesIn(kRows), [](const auto& info) { return info.param.name; });

TEST(OP1AFolderReader, TheFactoryOpensAFolderUnderTheOP1aCode)
{
    const MediaReaderFactory factory(makeReaderCreators());
    // The slash at the end is deliberate: a folder path written that way has to be recognised too.
    const ReaderMatch match = factory.findAppropriateReader(jpeg2000Media() + "/");
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::OP1aMXF);
    EXPECT_EQ(match.reader->getNumFrames(), uint32_t(kFrames));
}

TEST(OP1AFolderReader, TheCaptionFrameCarriesItsPacketAndTheTimecodeAdvances)
{
    TessarayOP1AFolderReader reader;
    ASSERT_TRUE(reader.open(jpeg2000Media()));
    // Frame 1 holds the caption packet and frame 2 holds none, so reading them in this order also
    // shows a packet that lingers from the frame before.
    for (uint32_t frame : {1u, 2u}) {
        TessarayFrameBuffer* video = nullptr;
        TessarayTimecode timecode;
        ASSERT_TRUE(reader.readFrame(frame, &video, nullptr, &timecode, false, false));
        // The clip starts at 01:00:00;00, so frame 2 is 01:00:00;02. Drop-frame counting skips
        // numbers only at a change of minute, which these frames don't reach.
        EXPECT_EQ(timecode, TessarayTimecode(1, 0, 0, int32_t(frame), true, 30));
        const FrameBufferMetadata& metadata = video->metadata();
        if (frame == 1) {
            // Fatal on failure, because the lines below read through this pointer.
            ASSERT_TRUE(metadata.ancillaryData);
            EXPECT_GE(metadata.ancillaryLength, 5u);
            EXPECT_EQ(metadata.ancillaryData[0], kPacket[0]);
            EXPECT_EQ(metadata.ancillaryData[1], kPacket[1]);
        } else {
            EXPECT_EQ(metadata.ancillaryLength, 0u);
        }
        reader.releaseVideoFrame(video);
    }
}

// Each stored picture is two codestreams end to end, and the reader must swap them: frame 0 is
// stored as 0 then 1 and comes back as 1 then 0, frame 2 is stored as 2 then 3 and comes back as 3
// then 2. Three frames therefore use four codestreams.
TEST(OP1AFolderReader, TwoFieldCodestreamsStoredSecondFieldFirstAreHandedOutInOrder)
{
    const auto codestreams = jpeg2000Pictures();
    std::vector<std::vector<uint8_t>> pictures;
    for (size_t frame = 0; frame < 3; ++frame) {
        pictures.push_back(codestreams[frame]);
        pictures.back().insert(pictures.back().end(), codestreams[frame + 1].begin(), codestreams[frame + 1].end());
    }
    const std::string bundle = recordBundle({"Fields", TsyResolution::PAL, TsyRate::Fps25, 2, true}, pictures);
    TessarayOP1AFolderReader reader;
    ASSERT_TRUE(reader.open(bundle + "/media"));
    EXPECT_TRUE(reader.isInterlaced());
    for (uint32_t frame = 0; frame < 3; ++frame) {
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &video, nullptr, nullptr, false, false));
        std::vector<uint8_t> wanted = codestreams[frame + 1];
        wanted.insert(wanted.end(), codestreams[frame].begin(), codestreams[frame].end());
        // With both end pointers given, std::equal also fails when the lengths differ, so a
        // missing or extra tail is noticed.
        EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), video->data(), video->data() + video->usedLength())) << frame;
        reader.releaseVideoFrame(video);
    }
}

TEST(OP1AFolderReader, LongGopPicturesDecodeAsFfmpegDecodesThemInOrderAndAfterJumps)
{
    const std::string media = ffmpegLongGop();
    TessarayOP1AFolderReader reader;
    ASSERT_TRUE(reader.open(media));
    int32_t codec = -1, quality = -1;
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(codec, TsyCodec::XDCAM);
    EXPECT_EQ(quality, 1139);
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080i);
    EXPECT_TRUE(reader.isInterlaced());
    ASSERT_EQ(reader.getNumFrames(), uint32_t(kFrames));
    const std::string raw = folder() / "lgop.uyvy";
    // ffmpeg writes the whole member as raw pictures in display order, without headers, so picture
    // n starts at n times pictureSize.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(pictureMember(media)) +
                         " -f rawvideo -pix_fmt uyvy422 " + shellQuote(raw)),
              0);
    const std::vector<uint8_t> decoded = readFileBytes(raw);
    // UYVY 4:2:2 takes two bytes a pixel, which gives 4,147,200 bytes a picture.
    const size_t pictureSize = 1920 * 1080 * 2;
    // Must hold before the loop, which takes pointers into this buffer by frame number.
    ASSERT_EQ(decoded.size(), pictureSize * kFrames);
    std::vector<uint32_t> order(kFrames);
    std::iota(order.begin(), order.end(), 0u);
    // Forward past the last anchor picture, then backwards and forwards across GOPs.
    order.insert(order.end(), {25u, 3u, 4u, 17u, 29u, 0u});
    // The first kFrames entries are a plain sequential read. After them, 25 to 3 goes back 22
    // pictures and 4 to 17 goes forward 13, both more than a GOP's length, while 3 to 4 checks the
    // ordinary next step after a jump.
    for (uint32_t frame : order) {
        SCOPED_TRACE(frame);
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &video, nullptr, nullptr, false, false));
        ASSERT_EQ(video->usedLength(), pictureSize);
        // MPEG-2 decoders may round the inverse transform differently, so the pictures need to be
        // close, not equal byte for byte.
        EXPECT_GT(bytePsnr(video->data(), decoded.data() + frame * pictureSize, pictureSize), 45.0);
        reader.releaseVideoFrame(video);
    }
    // kFrames is one past the last frame: the read must fail and leave the pointer null.
    TessarayFrameBuffer* video = nullptr;
    EXPECT_FALSE(reader.readFrame(kFrames, &video, nullptr, nullptr, false, false));
    EXPECT_EQ(video, nullptr);
}

// A folder made of some members of the JPEG 2000 bundle and extra files.
std::string folderOf(const std::string& name, std::initializer_list<const char*> members,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extra = {})
{
    const std::string dir = folder() / name;
    std::filesystem::create_directories(dir);
    // copy_file throws when the target exists, so a name must not be used twice with the same
    // members. A damaged member goes in through extra under its real name instead of being listed
    // here.
    for (const char* member : members)
        std::filesystem::copy_file(jpeg2000Media() + "/" + member, dir + "/" + member);
    for (const auto& [file, bytes] : extra)
        writeFileBytes(dir + "/" + file, bytes);
    return dir;
}

// The bytes are a copy in memory, so a test can shorten them without touching the bundle's own
// file.
std::vector<uint8_t> memberBytes(const char* member) { return readFileBytes(jpeg2000Media() + "/" + member); }

TEST(OP1AFolderReader, FoldersThatAreNotOneClipAreRefused)
{
    // One file with picture and sound together. Two copies of it make the "several wrappings"
    // folder, where neither file is a single-essence member.
    const std::string interleaved = folder() / "interleaved.mxf";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y " + lavfiPicture("320x240") + noisySound("1") + allFrames() +
                         "-c:v jpeg2000 -c:a pcm_s24le -shortest -f mxf " + shellQuote(interleaved)),
              0);
    const std::vector<uint8_t> twoWrappings = readFileBytes(interleaved);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"not a folder", jpeg2000Media() + "/Take 3_v0.mxf"},
        {"missing folder", folder() / "nowhere"},
        {"one file", folderOf("one", {"Take 3_v0.mxf"})},
        {"no sound file", folderOf("no-sound", {"Take 3_v0.mxf", "Take 3_vanc0.mxf"})},
        {"no picture file", folderOf("no-picture", {"Take 3_a0.mxf", "Take 3_a1.mxf"})},
        {"two picture files", folderOf("two-pictures", {"Take 3_v0.mxf", "Take 3_a0.mxf"}, {{"b_v0.mxf", memberBytes("Take 3_v0.mxf")}})},
        {"several wrappings", folderOf("interleaved", {}, {{"a.mxf", twoWrappings}, {"b.mxf", twoWrappings}})},
    };
    // The folders were already made while the array was built. Each case gets a fresh reader,
    // which after the refused open must also refuse codec information and frames.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayOP1AFolderReader reader;
        EXPECT_FALSE(reader.open(c.path));
        int32_t codec, quality;
        EXPECT_FALSE(reader.getCodecInfo(codec, quality));
        TessarayFrameBuffer* video = nullptr;
        EXPECT_FALSE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    }
}

// Damaged members: a member that does not read as MXF is left out; one cut short opens but
// fails the frames it no longer holds, with nothing handed out.
TEST(OP1AFolderReader, DamagedMembersAreLeftOutOrFailTheirFrames)
{
    std::vector<uint8_t> garbage(70000);
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(3);
    for (auto& byte : garbage)
        byte = uint8_t(random());
    // Cut to 200 bytes, this begins like a real sound member but ends almost at once, unlike the
    // random bytes, which are wrong from the start.
    std::vector<uint8_t> head = memberBytes("Take 3_a0.mxf");
    head.resize(200);
    {
        TessarayOP1AFolderReader reader;
        EXPECT_TRUE(reader.open(folderOf("garbage", {"Take 3_v0.mxf", "Take 3_a0.mxf"}, {{"x.mxf", garbage}, {"y.mxf", head}})));
        // The whole bundle gives 4 channels. Here a0 alone gives 2, so the shortened copy of it in
        // y.mxf must add none.
        EXPECT_EQ(reader.getNumAudioChannels(), 2);
    }
    std::vector<uint8_t> picture = memberBytes("Take 3_v0.mxf");
    // Half the file keeps the beginning of the picture member, so the folder opens and only later
    // frames are lost.
    picture.resize(picture.size() / 2);
    TessarayOP1AFolderReader reader;
    ASSERT_TRUE(reader.open(folderOf("cut", {"Take 3_a0.mxf"}, {{"Take 3_v0.mxf", picture}})));
    uint32_t read = 0;
    for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        // The sound member is whole, yet a frame whose picture is gone must fail as a unit: the
        // sound pointer has to stay null as well.
        if (reader.readFrame(frame, &video, &audio, nullptr, false, false)) {
            ++read;
            reader.releaseVideoFrame(video);
            reader.releaseAudioFrame(audio);
        } else {
            EXPECT_EQ(video, nullptr);
            EXPECT_EQ(audio, nullptr);
        }
    }
    // How many frames survive depends on where the cut falls among the pictures, so only the
    // bounds are checked: at least one reads and at least one is missing.
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, uint32_t(kFrames));
    // Releasing null is reported as false.
    EXPECT_FALSE(reader.releaseVideoFrame(nullptr));
}

} // namespace
