// The ProRes encoder: each quality gives frames of its profile that FFmpeg decodes; cbr codes
// every frame to the profile's target size; HDR inputs get the BT.2020 colour description; NTSC is
// coded bottom field first and 1080i top field first.

#include "encode/ProResGlue.h"
#include "prores/ProResFourcc.h"
#include "encode/TessarayProResEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <vector>

namespace {

TessarayEncoderParams paramsOf(int32_t quality, TessarayPixelFormat_t pixelFormat)
{
    TessarayEncoderParams params;
    params.quality = quality;
    params.pixelFormat = pixelFormat;
    return params;
}

// A 2vuy picture: a soft gradient.
std::vector<uint8_t> picture2vuy(int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * 2 * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 2; ++x)
            bytes[size_t(y * width * 2 + x)] = uint8_t(x % 2 ? 16 + (x / 2 + y) % 219 : 128 + (y % 64) - 32);
    }
    return bytes;
}

// A 2vuy picture of uniform noise: more than any profile codes at its first quantiser.
std::vector<uint8_t> noisy2vuy(int width, int height)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> code(16, 235);
    std::vector<uint8_t> bytes(size_t(width) * 2 * size_t(height));
    for (uint8_t& byte : bytes)
        byte = uint8_t(code(random));
    return bytes;
}

struct Coded {
    int result = 0;
    uint32_t encodedSize = 0;
    uint64_t usedLength = 0;
    std::vector<uint8_t> frame;
};

Coded encodeOnce(TessarayProResEncoder& encoder, const std::vector<uint8_t>& picture)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    Coded c;
    c.result = encoder.encodeRaw(picture.data(), output, c.encodedSize, 0, "", 0);
    c.usedLength = output.usedLength();
    if (output.data())
        c.frame.assign(output.data(), output.data() + c.encodedSize);
    return c;
}

} // namespace

TEST(ProResVideoEncoder, QualitiesGiveTheirProfiles)
{
    const struct {
        int32_t quality;
        const char* profile;
        const char* tag;
    } cases[] = {{100, "Proxy", "apco"}, {101, "LT", "apcs"}, {102, "Standard", "apcn"}, {103, "HQ", "apch"},
                 {104, "4444", "ap4h"}};
    const std::vector<uint8_t> picture = picture2vuy(1280, 720);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        TessarayProResEncoder encoder(TsyResolution::HD720p, paramsOf(c.quality, TsyPixelFormat::YUV8), false);
        ASSERT_TRUE(encoder.open(false));
        const Coded coded = encodeOnce(encoder, picture);
        ASSERT_EQ(1, coded.result);
        ASSERT_GT(coded.encodedSize, 0u);
        EXPECT_EQ(coded.encodedSize, coded.usedLength);
        EXPECT_LE(int32_t(coded.encodedSize), encoder.frameBytes());
        TempFolder folder;
        std::ofstream(folder / "f_001.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(coded.frame.data()), std::streamsize(coded.frame.size()));
        ASSERT_EQ(0, runQuietly("ffmpeg -v error -y -f image2 -c:v prores -i " + shellQuote(folder / "f_%03d.bin") +
                                " -c copy -tag:v " + c.tag + " " + shellQuote(folder / "x.mov")));
        int status = -1;
        EXPECT_EQ("", runTool("ffmpeg -v error -xerror -i " + shellQuote(folder / "x.mov") + " -f null - 2>&1", &status));
        EXPECT_EQ(0, status);
        EXPECT_EQ(std::string(c.profile) + "\n",
                  runTool("ffprobe -v error -show_entries stream=profile -of csv=p=0 " + shellQuote(folder / "x.mov")));
    }
}

// Constant-rate frames are all the profile's target size at the raster, its nominal data rate:
// HQ at 1080 gives 917,504 bytes a frame, 220 Mb/s at 29.97 frames a second; the maximum
// stays the size of the output buffers.
TEST(ProResVideoEncoder, CbrFramesAreAllTheTargetSize)
{
    const struct {
        TessarayResolution_t resolution;
        int width, height;
        int32_t quality;
        uint32_t frameBytes;
    } cases[] = {{TsyResolution::HD1080i, 1920, 1080, 103, 917504}, {TsyResolution::HD720p, 1280, 720, 100, 94663}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameBytes);
        TessarayProResEncoder encoder(c.resolution, paramsOf(c.quality, TsyPixelFormat::YUV8), true);
        EXPECT_FALSE(encoder.open(true));
        ASSERT_TRUE(encoder.open(false));
        for (const std::vector<uint8_t>& picture : {picture2vuy(c.width, c.height), noisy2vuy(c.width, c.height)}) {
            const Coded coded = encodeOnce(encoder, picture);
            ASSERT_EQ(1, coded.result);
            EXPECT_EQ(c.frameBytes, coded.encodedSize);
            EXPECT_EQ(c.frameBytes, coded.usedLength);
            EXPECT_LT(coded.encodedSize, uint32_t(encoder.frameBytes()));
        }
    }
}

TEST(ProResVideoEncoder, HdrColourDescription)
{
    const std::vector<uint8_t> picture = picture2vuy(1280, 720);
    for (bool pq : {true, false}) {
        TessarayEncoderParams params = paramsOf(103, TsyPixelFormat::YUV8);
        params.hdr = true;
        params.hdrTransferPQ = pq;
        params.hdrMatrixConst = !pq;
        TessarayProResEncoder encoder(TsyResolution::HD720p, params, false);
        ASSERT_TRUE(encoder.open(false));
        const Coded coded = encodeOnce(encoder, picture);
        ASSERT_GT(coded.frame.size(), 24u);
        EXPECT_EQ(9, coded.frame[22]);
        EXPECT_EQ(pq ? 16 : 18, coded.frame[23]);
        EXPECT_EQ(pq ? 9 : 10, coded.frame[24]);
    }
}

// The field order in the frame header (byte 20, bits 3-2): NTSC bottom first, 1080i top first.
TEST(ProResVideoEncoder, FieldOrderByResolution)
{
    const struct {
        TessarayResolution_t resolution;
        int width, height, mode;
    } cases[] = {{TsyResolution::NTSC, 720, 486, 2}, {TsyResolution::HD1080i, 1920, 1080, 1}};
    for (const auto& c : cases) {
        TessarayProResEncoder encoder(c.resolution, paramsOf(100, TsyPixelFormat::YUV8), false);
        ASSERT_TRUE(encoder.open(false));
        const Coded coded = encodeOnce(encoder, picture2vuy(c.width, c.height));
        ASSERT_GT(coded.frame.size(), 21u);
        EXPECT_EQ(c.mode, (coded.frame[20] >> 2) & 3);
    }
}

// An unknown quality codes as Standard; a pixel format the codec has no source for gives a
// frame of size 0 and still answers 1.
TEST(ProResVideoEncoder, UnknownQualityAndFormat)
{
    EXPECT_EQ(proResFourcc("apcn"), proResProfileOfQuality(7));
    const std::vector<uint8_t> picture = picture2vuy(1280, 720);
    TessarayProResEncoder encoder(TsyResolution::HD720p, paramsOf(103, TsyPixelFormat::YUV10Unpacked), false);
    ASSERT_TRUE(encoder.open(false));
    std::vector<uint8_t> big(size_t(1280) * 720 * 8);
    const Coded coded = encodeOnce(encoder, big);
    EXPECT_EQ(1, coded.result);
    EXPECT_EQ(0u, coded.encodedSize);
}
