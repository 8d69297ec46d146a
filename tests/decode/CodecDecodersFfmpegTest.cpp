// Frames that ffmpeg made from a moving, noisy picture, decoded through the decoder interface
// and compared with ffmpeg's own decode of the same frames; damaged copies must fail.

#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayProResDecoder.h"
#include "video/DnxFrameHeader.h"

#include "../support/RunTool.h"
#include "../support/SampleComparison.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One frame ffmpeg coded, and ffmpeg's decode of it.
struct Sample {
    // The codec's own bytes without the container. Empty when one of the ffmpeg runs failed, so
    // tests check it before they use either member.
    std::vector<uint8_t> frame;
    std::vector<uint8_t> reference;
};

// `code` makes a one-frame clip of a width x height noisy test picture; its frame is copied out
// of the clip as it is and decoded by ffmpeg with `decodeArgs` into raw bytes.
Sample makeSample(int width, int height, const std::string& code, const std::string& extension,
                  const std::string& decodeArgs)
{
    TempFolder folder;
    // ffmpeg picks the container by this extension.
    const std::string clip = shellQuote(folder / ("clip." + extension));
    const std::string source = "-f lavfi -i testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
                               ":rate=25,noise=alls=20:allf=t -frames:v 1 ";
    Sample sample;
    // The three runs depend on each other: code the clip, copy its video packet out unchanged,
    // decode the same clip for the reference. The first failure skips the rest and returns an
    // empty sample.
    if (runQuietly("ffmpeg -v error -y " + source + code + " " + clip) != 0 ||
        runQuietly("ffmpeg -v error -y -i " + clip + " -map 0:v -c:v copy -f data " + shellQuote(folder / "frame")) !=
            0 ||
        runQuietly("ffmpeg -v error -y -i " + clip + " " + decodeArgs + " -f rawvideo " +
                   shellQuote(folder / "reference")) != 0)
        return sample;
    sample.frame = readFileBytes(folder / "frame");
    sample.reference = readFileBytes(folder / "reference");
    return sample;
}

// The result comes back through a reference so that the caller can assert on it, as a gtest ASSERT
// cannot be used in a function that returns a value.
std::vector<uint8_t> decodeWith(TessarayVideoDecoder& decoder, const std::vector<uint8_t>& frame, TessarayResult& result)
{
    // Filled with 0x5A so that bytes the decoder never writes do not pass for zeros.
    std::vector<uint8_t> picture(decoder.frameSize(), 0x5A);
    result = decoder.decode(frame.data(), frame.size(), picture.data());
    return picture;
}

// Copies of a frame that no decoder may report as a good picture: cut short, or with its frame
// header damaged at `headerByte`.
void expectDamagedFramesFail(TessarayVideoDecoder& decoder, const std::vector<uint8_t>& frame, size_t headerByte)
{
    // Negative results are failures, so the checks below accept any error code and do not depend
    // on which one a decoder chooses.
    TessarayResult result = TSY_OK;
    const std::vector<uint8_t> half(frame.begin(), frame.begin() + ptrdiff_t(frame.size() / 2));
    decodeWith(decoder, half, result);
    EXPECT_LT(result, 0) << "cut short";
    std::vector<uint8_t> damaged = frame;
    // Inverting all eight bits changes the byte whatever its value was. The caller picks a byte
    // that the codec cannot do without, and it must lie inside the frame.
    damaged[headerByte] ^= 0xFF;
    decodeWith(decoder, damaged, result);
    EXPECT_LT(result, 0) << "header byte " << headerByte;
    // Flipped bits in the coded picture: any result, but no access out of bounds (ASan).
    for (size_t at = frame.size() / 3; at < frame.size(); at += frame.size() / 7)
        damaged[at] ^= 0x10;
    decodeWith(decoder, damaged, result);
}

class CodecDecodersFfmpeg : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so a machine without ffmpeg reports
    // skipped tests and not failed ones.
    void SetUp() override
    {
        if (runQuietly("ffmpeg -version") != 0)
            GTEST_SKIP() << "ffmpeg is not installed";
    }
};

} // namespace

TEST_F(CodecDecodersFfmpeg, DnxFramesDecodeAsFfmpegDecodesThem)
{
    struct Case {
        const char* name;
        int width, height;
        const char* code;
        TessarayPixelFormat_t format;
        // The compression ID used twice: ffmpeg's frame must carry it, and the decoder is created
        // for it.
        int32_t id;
        bool interlaced;
    };
    const Case cases[] = {
        {"1080i 8-bit", 1920, 1080, "-pix_fmt yuv422p -c:v dnxhd -b:v 120M -flags +ildct", TsyPixelFormat::YUV8, 1242,
         true},
        {"1080i 10-bit", 1920, 1080, "-pix_fmt yuv422p10le -c:v dnxhd -b:v 185M -flags +ildct", TsyPixelFormat::YUV10,
         1241, true},
        {"1080p 8-bit", 1920, 1080, "-pix_fmt yuv422p -c:v dnxhd -b:v 120M", TsyPixelFormat::YUV8, 1237, false},
        {"HR HQ", 1152, 720, "-pix_fmt yuv422p -c:v dnxhd -profile:v dnxhr_hq", TsyPixelFormat::YUV8, 1272, false},
        {"HR HQX", 1152, 720, "-pix_fmt yuv422p10le -c:v dnxhd -profile:v dnxhr_hqx", TsyPixelFormat::YUV10, 1271,
         false},
        {"HR 444", 1152, 720, "-pix_fmt gbrp10le -c:v dnxhd -profile:v dnxhr_444", TsyPixelFormat::RGB10, 1270, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool yuv8 = c.format == TsyPixelFormat::YUV8;
        // The unit says how the raw bytes are split for comparison. Packed 10-bit words cannot be
        // compared byte by byte, because a difference of one code can change two bytes, as from
        // 255 to 256.
        const Units units = yuv8 ? Units::Bytes : c.format == TsyPixelFormat::YUV10 ? Units::V210 : Units::R210;
        // ffmpeg writes its reference in the same packed layout as the decoder's output, so the
        // two buffers can be compared without conversion.
        const char* decodeArgs = yuv8 ? "-pix_fmt uyvy422" : units == Units::V210 ? "-c:v v210" : "-c:v r210";
        const Sample sample = makeSample(c.width, c.height, c.code, "mov", decodeArgs);
        ASSERT_FALSE(sample.frame.empty());
        DnxFrameHeader header;
        ASSERT_TRUE(parseDnxFrameHeader(sample.frame, header));
        // Makes sure that ffmpeg chose the intended profile from the options, before a mismatch
        // could be taken for a decoder error.
        ASSERT_EQ(header.compressionId, c.id);

        TessarayDNxHDDecoder decoder(c.width, c.height, c.format, c.id, c.interlaced);
        ASSERT_EQ(decoder.open(), TSY_OK);
        // Starts as a failure, so only a decode that reports success passes the assertion.
        TessarayResult result = TSY_E_FAIL;
        const std::vector<uint8_t> picture = decodeWith(decoder, sample.frame, result);
        ASSERT_EQ(result, TSY_OK);
        // Equal sizes also mean that both sides use the same line pitch, which comparing position
        // by position relies on.
        ASSERT_EQ(picture.size(), sample.reference.size());
        EXPECT_LE(compare(units, picture, sample.reference).largestDifference, 1);
        // The compression ID is a big-endian 32-bit number at 0x28 of the frame header, so this is
        // its lowest byte. For 1242, which is 0x4DA, inverting it gives 0x425, or 1061, which is
        // not the ID the decoder was created for.
        expectDamagedFramesFail(decoder, sample.frame, 0x28 + 3);
        EXPECT_EQ(decoder.close(), TSY_OK);
    }
}

TEST_F(CodecDecodersFfmpeg, ThinRasterDnxFramesAreWidenedTo1920)
{
    // The frame is coded 1440 pixels wide, and only the reference is scaled, by 4/3 to 1920.
    const Sample sample = makeSample(1440, 1080, "-pix_fmt yuv422p -c:v dnxhd -b:v 63M", "mov",
                                     "-vf scale=1920:1080:flags=bilinear -pix_fmt uyvy422");
    ASSERT_FALSE(sample.frame.empty());
    // The decoder is created with the width of the picture it delivers, not with the 1440 pixels
    // that are coded.
    TessarayDNxHDDecoder decoder(1920, 1080, TsyPixelFormat::YUV8, 1259, false);
    ASSERT_EQ(decoder.open(), TSY_OK);
    TessarayResult result = TSY_E_FAIL;
    const std::vector<uint8_t> picture = decodeWith(decoder, sample.frame, result);
    ASSERT_EQ(result, TSY_OK);
    // Two bilinear scalers agree closely, not exactly.
    EXPECT_GE(compare(Units::Bytes, picture, sample.reference).psnr, 30.0);
}

TEST_F(CodecDecodersFfmpeg, ProResFramesDecodeAsFfmpegDecodesThem)
{
    struct Case {
        const char* name;
        const char* code;
        TessarayPixelFormat_t format;
    };
    const Case cases[] = {
        {"422 HQ to 2vuy", "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 3", TsyPixelFormat::YUV8},
        {"422 HQ to v210", "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 3", TsyPixelFormat::YUV10},
        {"422 interlaced to v210", "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 2 -flags +ildct",
         TsyPixelFormat::YUV10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool yuv8 = c.format == TsyPixelFormat::YUV8;
        // One coded 10-bit frame serves both outputs; for 2vuy ffmpeg brings its reference down to
        // 8 bits as well.
        const Sample sample = makeSample(1920, 1080, c.code, "mov", yuv8 ? "-pix_fmt uyvy422" : "-c:v v210");
        ASSERT_FALSE(sample.frame.empty());
        TessarayProResDecoder decoder(1920, 1080, c.format);
        ASSERT_EQ(decoder.open(), TSY_OK);
        TessarayResult result = TSY_E_FAIL;
        const std::vector<uint8_t> picture = decodeWith(decoder, sample.frame, result);
        ASSERT_EQ(result, TSY_OK);
        ASSERT_EQ(picture.size(), sample.reference.size());
        const Comparison comparison = compare(yuv8 ? Units::Bytes : Units::V210, picture, sample.reference);
        // 8-bit output rounds the codec's samples, so it is held to one code instead.
        EXPECT_TRUE(comparison.psnr >= 60.0 || comparison.largestDifference <= 1)
            << comparison.psnr << " dB, largest difference " << comparison.largestDifference;
        // A ProRes frame begins with a four-byte size followed by the identifier icpf, so byte 4
        // is the identifier's first letter.
        expectDamagedFramesFail(decoder, sample.frame, 4);
    }
}

TEST_F(CodecDecodersFfmpeg, ProResFramesSmallerThanTheRasterAreBlackBesideAndBelowThem)
{
    struct Case {
        const char* name;
        int width, height;        // of the coded frame
        int rasterWidth, rasterHeight;
        const char* code;
        TessarayPixelFormat_t format;
    };
    const Case cases[] = {
        {"1998 wide in 2K", 1998, 1080, 2048, 1080, "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 3",
         TsyPixelFormat::YUV10},
        {"1916 wide in 1080, interlaced", 1916, 1080, 1920, 1080,
         "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 2 -flags +ildct", TsyPixelFormat::YUV10},
        {"1916 wide in 1080 to 2vuy", 1916, 1080, 1920, 1080, "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 3",
         TsyPixelFormat::YUV8},
        {"712 lines in 720p", 1280, 712, 1280, 720, "-pix_fmt yuv422p10le -c:v prores_aw -profile:v 3", TsyPixelFormat::YUV8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool yuv8 = c.format == TsyPixelFormat::YUV8;
        // ffmpeg's decode placed at the top left of a black raster.
        const std::string pad = "-vf pad=" + std::to_string(c.rasterWidth) + ":" + std::to_string(c.rasterHeight) +
                                ":0:0:black " + (yuv8 ? "-pix_fmt uyvy422" : "-c:v v210");
        // The pad filter is part of the decode arguments only, so the coded frame keeps its
        // smaller size and just the reference is widened to the raster.
        const Sample sample = makeSample(c.width, c.height, c.code, "mov", pad);
        ASSERT_FALSE(sample.frame.empty());
        // Created for the raster, not for the coded size; the decoder has to find the smaller size
        // in the frame itself.
        TessarayProResDecoder decoder(c.rasterWidth, c.rasterHeight, c.format);
        ASSERT_EQ(decoder.open(), TSY_OK);
        TessarayResult result = TSY_E_FAIL;
        const std::vector<uint8_t> picture = decodeWith(decoder, sample.frame, result);
        ASSERT_EQ(result, TSY_OK);
        ASSERT_EQ(picture.size(), sample.reference.size());
        // Only the raster's pixels: ffmpeg zeroes a v210 line's padding, and its last group of six
        // where the raster ends inside it.
        const size_t lineBytes = picture.size() / size_t(c.rasterHeight);
        // The integer division drops a last group that is not full. For 2048 pixels it keeps 341
        // groups, or 5456 bytes, which covers 2046 pixels and leaves the last two out; 1920 pixels
        // are 320 full groups and 5120 bytes.
        const size_t rasterBytes = yuv8 ? lineBytes : size_t(c.rasterWidth / 6 * 16);
        // Cuts each line down to its first rasterBytes and joins what is left. Both pictures go
        // through it, so positions still match afterwards.
        const auto raster = [&](const std::vector<uint8_t>& whole) {
            std::vector<uint8_t> kept;
            for (size_t at = 0; at < whole.size(); at += lineBytes)
                kept.insert(kept.end(), whole.begin() + ptrdiff_t(at), whole.begin() + ptrdiff_t(at + rasterBytes));
            return kept;
        };
        const Comparison comparison = compare(yuv8 ? Units::Bytes : Units::V210, raster(picture), raster(sample.reference));
        // As for the whole rasters above: 10-bit output is held to 60 dB where it is not within a code.
        EXPECT_TRUE(comparison.psnr >= 60.0 || comparison.largestDifference <= 1)
            << comparison.psnr << " dB, largest difference " << comparison.largestDifference;
        // Through the interface the thumbnails use, the picture's own size comes with it, so
        // that the black beside it is not shown as part of it.
        std::vector<uint8_t> pixels(decoder.frameSize());
        // The cast is needed because the frame buffer takes a pointer to writable bytes while the
        // sample is const.
        TessarayFrameBuffer source(const_cast<uint8_t*>(sample.frame.data()), sample.frame.size(), nullptr, false,
                                   nullptr);
        TessarayVideoFrameBuffer destination(pixels.data(), uint32_t(c.rasterHeight), decoder.pitch(), nullptr,
                                             false, nullptr);
        ASSERT_EQ(decoder.decodeFrame(source, destination), TSY_OK);
        // The coded size must be reported and not the raster's: 1998 for the first case, although
        // the destination is 2048 wide.
        EXPECT_EQ(destination.pictureWidth(), c.width);
        EXPECT_EQ(destination.pictureHeight(), c.height);
        expectDamagedFramesFail(decoder, sample.frame, 4);
    }
}

TEST_F(CodecDecodersFfmpeg, ProResTwelveBitRgbIsTheTenBitPictureInTheSystemsRgb12Layout)
{
    // The reference is not used here; the same frame goes through two decoders, and their outputs
    // are compared with each other.
    const Sample sample = makeSample(1280, 720, "-pix_fmt yuv444p10le -c:v prores_ks -profile:v 4", "mov", "");
    ASSERT_FALSE(sample.frame.empty());
    TessarayProResDecoder rgb10(1280, 720, TsyPixelFormat::RGB10), rgb12(1280, 720, TsyPixelFormat::RGB12);
    ASSERT_EQ(rgb10.open(), TSY_OK);
    ASSERT_EQ(rgb12.open(), TSY_OK);
    TessarayResult result10 = TSY_E_FAIL, result12 = TSY_E_FAIL;
    const std::vector<uint8_t> words = decodeWith(rgb10, sample.frame, result10);
    const std::vector<uint8_t> pixels = decodeWith(rgb12, sample.frame, result12);
    ASSERT_EQ(result10, TSY_OK);
    ASSERT_EQ(result12, TSY_OK);
    const std::vector<int> tenBit = unitsOf(Units::R210, words); // B, G, R of each pixel
    int largest = 0;
    for (size_t pixel = 0; pixel < tenBit.size() / 3; ++pixel) {
        const uint8_t* p = pixels.data() + 8 * pixel; // A, R, G, B little-endian
        for (int sample16 = 0; sample16 < 3; ++sample16) {
            // The unpacked 10-bit samples run B, G, R while the 16-bit words run A, R, G, B, so
            // the index counts backwards: sample 0 is word 3, in bytes 6 and 7, and sample 2 is
            // word 1. Word 0, the alpha, is never read here.
            const int word = 3 - sample16; // B, G, R
            // The samples fill their 16-bit words from the top, so dropping six bits leaves the
            // upper ten: 0xFFC0 becomes 1023.
            const int value = (p[2 * word] | p[2 * word + 1] << 8) >> 6;
            largest = std::max(largest, std::abs(value - tenBit[3 * pixel + size_t(sample16)]));
        }
    }
    EXPECT_LE(largest, 1);
    // An output format that the decoder cannot produce is refused by open, before any frame is
    // given.
    EXPECT_EQ(TessarayProResDecoder(1280, 720, TsyPixelFormat::ARRIRAW).open(), TSY_E_DECODER_PIXEL_FORMAT);
}

TEST_F(CodecDecodersFfmpeg, ProResAlphaReachesTheTwelveBitRgbPicture)
{
    // The alpha is the noisy luma, so that every sample differs from its neighbours.
    const Sample sample = makeSample(320, 96,
                                     "-vf \"format=yuva444p10le,geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='lum(X,Y)*3'\" "
                                     "-c:v prores_ks -profile:v 4",
                                     "mov", "-pix_fmt yuva444p12le");
    ASSERT_FALSE(sample.frame.empty());
    TessarayProResDecoder decoder(320, 96, TsyPixelFormat::RGB12);
    ASSERT_EQ(decoder.open(), TSY_OK);
    TessarayResult result = TSY_E_FAIL;
    const std::vector<uint8_t> pixels = decodeWith(decoder, sample.frame, result);
    ASSERT_EQ(result, TSY_OK);
    const size_t area = 320 * 96;
    // Four full-size planes of two-byte samples: 320 x 96 is 30720 pixels, so 245760 bytes in all.
    // The plane offset below is only right if this holds.
    ASSERT_EQ(sample.reference.size(), 4 * 2 * area);
    // Alpha is the last plane, after Y, Cb and Cr, and starts at byte 184320.
    const uint8_t* alpha = sample.reference.data() + 3 * 2 * area; // 12-bit little-endian samples
    int largest = 0;
    for (size_t pixel = 0; pixel < area; ++pixel) {
        const uint8_t* p = pixels.data() + 8 * pixel; // A, R, G, B little-endian
        // Our alpha is the pixel's first 16-bit word with its value in the upper bits, so a shift
        // by 4 brings it to the reference's 12 bits: 0xFFF0 becomes 4095. The reference needs no
        // shift.
        const int ours = (p[0] | p[1] << 8) >> 4, theirs = alpha[2 * pixel] | alpha[2 * pixel + 1] << 8;
        largest = std::max(largest, std::abs(ours - theirs));
    }
    EXPECT_LE(largest, 1);
}

TEST_F(CodecDecodersFfmpeg, ImxFramesDecodeWithoutTheirBlankingLines)
{
    // The coded picture has 608 lines, 32 of blanking above the 576 that are shown, and ffmpeg's
    // reference keeps them all.
    const Sample sample = makeSample(720, 608,
                                     "-pix_fmt yuv422p -c:v mpeg2video -g 1 -b:v 50M -minrate 50M -maxrate 50M "
                                     "-bufsize 2000000 -flags +ildct+ilme -top 1",
                                     "m2v", "-pix_fmt uyvy422");
    ASSERT_FALSE(sample.frame.empty());
    // Created for the 576 lines it delivers, not for the 608 that are coded.
    auto decoder = std::make_unique<TessarayIMXDecoder>(720, 576, TsyPixelFormat::YUV8);
    ASSERT_EQ(decoder->open(), TSY_OK);
    std::vector<uint8_t> picture(decoder->frameSize());
    TessarayFrameBuffer source(const_cast<uint8_t*>(sample.frame.data()), sample.frame.size(), nullptr, false, nullptr);
    // The pitch of 1440 is 720 pixels at two bytes each.
    TessarayVideoFrameBuffer destination(picture.data(), 576, 1440, nullptr, false, nullptr);
    ASSERT_EQ(decoder->decodeFrame(source, destination), TSY_OK);
    EXPECT_EQ(destination.pictureWidth(), 720);
    EXPECT_EQ(destination.pictureHeight(), 576);
    // The 32 blanking lines go; the picture lines keep their order.
    std::vector<uint8_t> expected(picture.size());
    for (size_t line = 0; line < 576; ++line)
        std::copy_n(sample.reference.begin() + ptrdiff_t((32 + line) * 1440), 1440,
                    expected.begin() + ptrdiff_t(line * 1440));
    // Our inverse transform rounds differently from ffmpeg's: about one sample in fifteen is a
    // code off, none more.
    EXPECT_LE(compare(Units::Bytes, picture, expected).largestDifference, 1);
    // The frame opens with an MPEG-2 sequence header: a four-byte start code, then 12 bits each of
    // width and height. Byte 5 holds the low four bits of the width and the high four of the
    // height. For 720x608 it is 0x02; inverted to 0xFD it announces 735x3424, which the decoder
    // must refuse.
    expectDamagedFramesFail(*decoder, sample.frame, 5);
    EXPECT_EQ(decoder->close(), TSY_OK);
}
