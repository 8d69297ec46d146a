/*
 * Pushes pictures coded by ffmpeg through TessarayMOVWriter and checks that the movie gives them
 * back byte for byte, whether or not their sizes differ. A SizeCase supplies both sides of a run:
 * the ffmpeg arguments that make the pictures and the encoder parameters that tell the writer what
 * they are. The test body makes the pictures, writes them with sound and a running timecode,
 * closes the writer and only then reads the file back.
 */
#include "MediaFixtures.h"
#include "MovCodedPictures.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct SizeCase {
    const char* name;
    TessarayCodec codec;
    int32_t quality;
    TessarayResolution_t resolution;
    TessarayPixelFormat_t pixelFormat;
    const char* size;      // the raster ffmpeg codes
    const char* codecArgs; // how ffmpeg codes it
    bool sizesVary;        // the coded pictures differ in size
    // Has to end in a newline, because the test appends its own nb_read_frames line straight to
    // it.
    const char* expected;  // what ffprobe reads of the video stream
};

class MovVariableSize : public testing::TestWithParam<SizeCase> {};

} // namespace

TEST_P(MovVariableSize, EveryPictureReadsBackWhateverItsSize)
{
    const SizeCase& c = GetParam();
    constexpr uint32_t kFrames = 12;
    TempFolder folder;
    const std::vector<Bytes> pictures = codedPictures(folder, c.size, c.codecArgs, kFrames);
    ASSERT_EQ(pictures.size(), kFrames);
    std::set<size_t> sizes;
    for (const Bytes& picture : pictures)
        sizes.insert(picture.size());
    // Checks the material before the writer sees it: a case meant to vary proves nothing if ffmpeg
    // happens to code twelve pictures of one size, and the reverse holds for the fixed-size cases.
    ASSERT_EQ(sizes.size() > 1, c.sizesVary);

    TessarayEncoderParams params;
    params.resolution = c.resolution;
    params.frameRate = TsyRate::Fps25;
    params.codec = c.codec;
    params.quality = c.quality;
    params.pixelFormat = c.pixelFormat;
    params.wrapper = TsyWrapper::MOV;
    // Stays true even for the two cases whose pictures differ in size, so the writer may not take
    // the first picture's size for the rest.
    params.CBR = true;
    const std::string path = folder / "take.mov";
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    MediaFixtures sound(TsyResolution::PAL, 2);
    TessarayTimecode timecode(10, 0, 0, 0, false, 25);
    for (uint32_t i = 0; i < kFrames; ++i) {
        // A copy gives a writable pointer, which the const vector can't, and leaves the original
        // bytes for the comparison after close.
        Bytes picture = pictures[i];
        auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        buffer->setUsedLength(picture.size());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, buffer, sound.audio(1920), timecode, bytes)) << "frame " << i;
        timecode.incrementFrame(25);
    }
    writer.close();

    // With -count_frames, nb_read_frames comes from decoding the stream, not from the count the
    // file's tables state. ffprobe prints fields in its own order, so profile comes before the tag
    // in the expected text.
    const std::string video = runTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=codec_tag_string,profile,width,height,nb_read_frames "
                                      "-of default=noprint_wrappers=1 " +
                                      shellQuote(path));
    EXPECT_EQ(video, std::string(c.expected) + "nb_read_frames=" + std::to_string(kFrames) + "\n");
    EXPECT_EQ(decodeErrors(path), "");
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print whole pictures into the log.
    EXPECT_TRUE(videoPackets(path) == pictures);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, MovVariableSize,
    testing::Values(
        // Constant bit rate aims every picture at one size; noisy pictures still miss it.
        SizeCase{"ProResHqConstantRate", TsyCodec::ProRes, 103, TsyResolution::HD1080p, TsyPixelFormat::YUV10,
                 "1920x1080", "-c:v prores_aw -profile:v 3 -pix_fmt yuv422p10le", true,
                 "profile=HQ\ncodec_tag_string=apch\nwidth=1920\nheight=1080\n"},
        SizeCase{"DnxHd1080p", TsyCodec::DNxHD, 1000, TsyResolution::HD1080p, TsyPixelFormat::YUV8, "1920x1080",
                 "-c:v dnxhd -b:v 36M -pix_fmt yuv422p", false,
                 "profile=DNXHD\ncodec_tag_string=AVdn\nwidth=1920\nheight=1080\n"},
        SizeCase{"DnxHrHq2K", TsyCodec::DNxHR, 1025, TsyResolution::DCI2K, TsyPixelFormat::YUV8, "2048x1080",
                 "-c:v dnxhd -profile:v dnxhr_hq -pix_fmt yuv422p", false,
                 "profile=DNXHR HQ\ncodec_tag_string=AVdh\nwidth=2048\nheight=1080\n"},
        // Intra MPEG-2 at a fixed quantiser: sizes follow the picture, as JPEG's do.
        SizeCase{"ImxIntraPictures", TsyCodec::MpegIMX, 1502, TsyResolution::PAL, TsyPixelFormat::YUV8, "720x576",
                 "-c:v mpeg2video -g 1 -q:v 3 -pix_fmt yuv422p", true,
                 "profile=4:2:2\ncodec_tag_string=mx5p\nwidth=720\nheight=576\n"}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });
