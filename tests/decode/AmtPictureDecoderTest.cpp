// JPEG and AVC-Intra pictures decoded by the media toolkit stand-in, compared sample for sample
// with ffmpeg's own decode of the same frame; 10-bit pictures go through the repack the system
// plays them with.

#include "decode/Split10BitRepack.h"
#include "sdk/amt/AmtPictureDecoder.h"
#include "utils/FrameGeometry.h"

#include "../support/PictureSamples.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct PictureCase {
    AmtPictureDecoder::Codec codec;
    int width, height;
    // Passed on as the decoder's output layout; it also labels the case in a failure's trace, and
    // the value CT_10Bit_2_8 selects the 10-bit comparison.
    const char* componentDataFormat;
    const char* code; // ffmpeg options that code the frame as a raw stream
    const char* referenceFormat; // ffmpeg's decode in the coded sample format, ranges untouched
};

} // namespace

TEST(AmtPictureDecoder, DecodesAsFfmpegDoes)
{
    const PictureCase cases[] = {
        {AmtPictureDecoder::Codec::Jfif, 720, 576, "CT_UCHAR", "-c:v mjpeg -pix_fmt yuvj422p -f mjpeg", "yuvj422p"},
        {AmtPictureDecoder::Codec::AvcIntra, 1920, 1080, "CT_10Bit_2_8",
         "-c:v libx264 -pix_fmt yuv422p10le -x264-params avcintra-class=100 -f h264", "yuv422p10le"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.componentDataFormat);
        TempFolder folder;
        // The name has no extension, so the -f in each case's code has to name the raw format for
        // ffmpeg.
        const std::string frameFile = folder / "frame";
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::to_string(c.width) + "x" +
                             std::to_string(c.height) + ":rate=25,noise=alls=20:allf=t -frames:v 1 " + c.code + " " +
                             shellQuote(frameFile)),
                  0);
        const std::vector<uint8_t> frame = readFileBytes(frameFile);
        const bool tenBit = std::string(c.componentDataFormat) == "CT_10Bit_2_8";
        const std::string reference = runTool("ffmpeg -v error -i " + shellQuote(frameFile) + " -pix_fmt " +
                                              c.referenceFormat + " -f rawvideo -");
        const std::vector<uint16_t> expected =
            samplesOfPlanar422({reference.begin(), reference.end()}, c.width, c.height, tenBit);

        AmtDescription output;
        output.mediaFormat = "Uncompressed";
        output.componentDataFormat = c.componentDataFormat;
        output.bufferFieldOrder = "BFO_Merged_F1_First";
        output.storedWidth = c.width;
        // The stored height is half the frame's, 288 for 576 lines and 540 for 1080, yet the
        // picture comes back with the lines of both fields merged and is read below at full
        // height.
        output.storedHeight = c.height / 2;
        std::unique_ptr<AmtPictureDecoder> decoder;
        // Create answers 0 for success and hands the decoder out through its last argument, so a
        // failure has to end the test before the decoder is used.
        ASSERT_EQ(AmtPictureDecoder::create(c.codec, output, decoder), 0);
        ASSERT_EQ(decoder->decode(frame.data(), int64_t(frame.size())), 0);
        const uint8_t* picture = decoder->picture().data();
        std::vector<uint16_t> ours;
        if (tenBit) {
            // v210 packs six pixels into 16 bytes, so 1920 pixels take 5120 bytes a line; the
            // repack and the reader must be given the same pitch, or the lines shear.
            const auto pitch = size_t(getPitch(TsyPixelFormat::YUV10, c.width));
            std::vector<uint8_t> v210(pitch * size_t(c.height));
            convertSplit10BitToV210(v210.data(), picture, c.width, c.height, int32_t(pitch));
            ours = samplesOfV210(v210.data(), c.width, c.height, pitch);
        } else {
            // 2vuy has two bytes a pixel, so the 720-pixel lines follow each other every 1440
            // bytes.
            ours = samplesOf2vuy(picture, c.width, c.height, size_t(c.width) * 2);
        }
        EXPECT_LE(maxSampleDifference(ours, expected), 1);
    }
}
