// The libjpeg encoder of the Avid JFIF qualities: the coded raster, the Avid frame layout with
// the previous frame's size, the quantisers of each quality, and refusals.

#include "encode/AvidJfif.h"
#include "encode/TessarayJPEGEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/UyvyTestPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Raster, rate and quality are the only things the cases vary; codec, 8-bit pixel format and
// wrapper stay fixed.
TessarayEncoderParams jpegParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayQuality quality)
{
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = TsyCodec::JFIF,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::AvidMXF};
}

// The buffer starts without memory and takes it from the allocator during the encode. The bytes
// are copied out because buffer and allocator end with this call. A refusal is an EXPECT here,
// since gtest's ASSERT macros cannot leave a function that returns a value.
std::vector<uint8_t> encodeOne(TessarayJPEGEncoder& encoder, const std::vector<uint8_t>& picture)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    EXPECT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 1);
    return {output.data(), output.data() + output.usedLength()};
}

uint32_t be32(const std::vector<uint8_t>& bytes, size_t at)
{
    // The casts come before the shifts, because a plain byte would become a signed int that cannot
    // hold a top byte of 0x80 or more. Bytes 00 01 02 03 give 66051. The caller must have four
    // bytes from `at` on.
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Offset of the first marker segment `code` (FF code), or 0.
size_t findMarker(const std::vector<uint8_t>& frame, uint8_t code)
{
    // The search starts behind the start marker, which has no length field. That also leaves 0
    // free to mean "not found".
    size_t at = 2;
    // Marker and length take four bytes, so they must all lie inside the frame. The walk ends at
    // the first position that does not hold 0xFF.
    while (at + 4 <= frame.size() && frame[at] == 0xFF) {
        if (frame[at + 1] == code)
            return at;
        // A segment's length counts its own two bytes but not the marker's two. A comment at 20
        // with length 0x3D (61) is followed by the segment at 20 + 2 + 61 = 83.
        at += 2 + (size_t(frame[at + 2]) << 8 | frame[at + 3]);
    }
    return 0;
}

} // namespace

TEST(JPEGEncoder, CodesTheStandardDefinitionRasterWithBlackLinesAbove)
{
    // The coded height is the picture plus the black lines: 486 + 10 = 496 and 576 + 16 = 592. The
    // 1080i picture at 50 becomes a 576-line one, hence 592 again.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        int codedHeight;
    } cases[] = {
        {TsyResolution::NTSC, TsyRate::Fps59_94, 496},
        {TsyResolution::PAL, TsyRate::Fps50, 592},
        {TsyResolution::HD1080i, TsyRate::Fps50, 592}, // scaled down
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        TessarayJPEGEncoder encoder(jpegParams(c.resolution, c.rate, 204));
        ASSERT_TRUE(encoder.open(false));
        EXPECT_EQ(encoder.codedHeight(), c.codedHeight);
        const std::vector<uint8_t> picture = uyvyPicture(encoder.width(), encoder.height());
        const std::vector<uint8_t> frame = encodeOne(encoder, picture);
        ASSERT_FALSE(frame.empty());
        const std::string path = folder.path() + "/frame.jpg";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before ffprobe opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
        int status = -1;
        const std::string probe = runTool("ffprobe -v error -show_entries stream=width,height -of csv=p=0 " +
                                              shellQuote(path),
                                          &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(probe, "720," + std::to_string(c.codedHeight) + "\n");

        // PAL stops here as well: the offsets below hold only for 486 picture lines under 10 black
        // ones.
        if (c.resolution != TsyResolution::NTSC)
            continue;
        // Unscaled: the lines below the black ones are the picture, close to the source.
        const std::string raw = folder.path() + "/frame.gray";
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -f rawvideo -pix_fmt gray " +
                             shellQuote(raw)),
                  0);
        const std::vector<uint8_t> luma = readFileBytes(raw);
        // The size is asserted first because the loop below indexes the plane without further
        // checks.
        ASSERT_EQ(luma.size(), size_t(720) * 496);
        double squares = 0;
        for (int y = 0; y < 486; ++y)
            for (int x = 0; x < 720; ++x) {
                // Picture line y lies at coded line y + 10, below the black lines.
                const double error = luma[size_t(y + 10) * 720 + size_t(x)] - double(lumaAt(x, y));
                squares += error * error;
            }
        // The mean is taken over the picture lines only. The floor of 42 dB allows a mean squared
        // error of about 4.1.
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (720.0 * 486)));
        EXPECT_GE(psnr, 42.0); // 46.1 dB measured at quality 204 on this picture
        EXPECT_NEAR(luma[720 * 5 + 100], 16, 1); // a black line
    }
}

TEST(JPEGEncoder, FramesTakeTheAvidLayoutWithThePreviousFrameSize)
{
    TessarayJPEGEncoder encoder(jpegParams(TsyResolution::PAL, TsyRate::Fps50, 207));
    ASSERT_TRUE(encoder.open(false));
    const std::vector<uint8_t> picture = uyvyPicture(encoder.width(), encoder.height());
    // Both frames must come from the same encoder, since the second one carries a size remembered
    // from the first.
    const std::vector<uint8_t> first = encodeOne(encoder, picture);
    const std::vector<uint8_t> second = encodeOne(encoder, picture);
    for (const auto* frame : {&first, &second}) {
        ASSERT_GT(frame->size(), 200u);
        // The start marker, then APP0 with a length of 16, so APP0 fills bytes 2 to 19 and the
        // comment segment starts at 20.
        EXPECT_EQ((std::vector<uint8_t>(frame->begin(), frame->begin() + 6)),
                  (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}));
        EXPECT_EQ(std::string(frame->begin() + 6, frame->begin() + 10), "AVI1");
        EXPECT_EQ(be32(*frame, 12), frame->size()); // field size
        EXPECT_EQ(be32(*frame, 16), frame->size()); // less padding
        EXPECT_EQ((std::vector<uint8_t>(frame->begin() + 20, frame->begin() + 24)),
                  (std::vector<uint8_t>{0xFF, 0xFE, 0x00, 0x3D}));
        EXPECT_EQ(std::string(frame->begin() + 24, frame->begin() + 28), "AVID");
        EXPECT_EQ((*frame)[35], 104); // resolution identifier of quality 207
        EXPECT_EQ((*frame)[36], 1); // progressive raster
        // One DQT with both tables, one DHT with DC 0, DC 1, AC 0, AC 1.
        const size_t dqt = findMarker(*frame, 0xDB);
        ASSERT_NE(dqt, 0u);
        // The length covers its own two bytes and, for each table, one identifier byte and 64
        // entries: 2 + 2 x 65 = 132.
        EXPECT_EQ(size_t((*frame)[dqt + 2]) << 8 | (*frame)[dqt + 3], 2u + 2 * 65);
        const size_t dht = findMarker(*frame, 0xC4);
        ASSERT_NE(dht, 0u);
        // Byte 4 of the segment, after marker and length, holds the class and number of the first
        // table; 0 is DC table 0.
        EXPECT_EQ((*frame)[dht + 4], 0x00);
        EXPECT_EQ(findMarker(*frame, 0xDD), 83u); // DRI after SOI, APP0 and COM
    }
    // The first frame has no predecessor, so its field for the previous size holds 0.
    EXPECT_EQ(be32(first, 31), 0u);
    EXPECT_EQ(be32(second, 31), first.size());
}

TEST(JPEGEncoder, EachQualityHasItsQuantisers)
{
    // The other rows follow the same formula: a scale of 80 gives (16 x 80 + 50) / 100 = 13 and
    // (99 x 80 + 50) / 100 = 79, and a scale of 4 gives 1 and 4.
    const struct {
        TessarayQuality quality;
        uint8_t lumaDc, chromaDc, lumaLast;
    } cases[] = {
        {202, 1, 1, 4},
        {204, 6, 7, 40}, // Annex K scaled by 40: (16 x 40 + 50) / 100 = 6
        {207, 13, 14, 79},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        TessarayJPEGEncoder encoder(jpegParams(TsyResolution::NTSC, TsyRate::Fps59_94, c.quality));
        ASSERT_TRUE(encoder.open(false));
        const std::vector<uint8_t> frame = encodeOne(encoder, uyvyPicture(720, 486));
        const size_t dqt = findMarker(frame, 0xDB);
        ASSERT_NE(dqt, 0u);
        // Tables are stored in zig-zag order; the first and last entries sit where they do in both orders.
        EXPECT_EQ(frame[dqt + 4], 0x00);
        // The entries start after the identifier byte at 4, and the second table lies 65 bytes
        // further on.
        EXPECT_EQ(frame[dqt + 5], c.lumaDc);
        EXPECT_EQ(frame[dqt + 5 + 63], c.lumaLast);
        EXPECT_EQ(frame[dqt + 4 + 65], 0x01);
        EXPECT_EQ(frame[dqt + 5 + 65], c.chromaDc);
    }
    // An unsupported quality does not stop the construction; open() is what reports it.
    EXPECT_FALSE(TessarayJPEGEncoder(jpegParams(TsyResolution::NTSC, TsyRate::Fps59_94, 206)).open(false));
}

TEST(AvidJfif, RefusesFramesWithoutTheirMarkersOrWithSegmentsPastTheEnd)
{
    // The output has ample room, so a result of 0 comes from the input and not from a full buffer.
    std::vector<uint8_t> out(4096);
    const std::vector<std::vector<uint8_t>> damaged = {
        {0x00, 0x00, 0xFF, 0xD9},                   // no start
        {0xFF, 0xD8, 0x00, 0x00},                   // no end
        {0xFF, 0xD8, 0xFF, 0xDB, 0x40, 0x00, 0xFF, 0xD9}, // a table longer than the frame
        {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x05, 0x00, 0x01, 0x00, 0xFF, 0xD9}, // a Huffman table cut short
    };
    // The third frame claims a table of 0x4000 (16384) bytes in a frame of 8. The fourth has a
    // length of 5, which leaves the class byte and 2 of the 16 code counts a Huffman table needs.
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writeAvidJfif(damaged[i].data(), damaged[i].size(), {}, out.data(), out.size()), 0u);
    }
}
