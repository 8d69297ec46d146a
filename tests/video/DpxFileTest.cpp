// DPX frame files: our files opened by ffprobe and ffmpeg, ffmpeg's files read by us, and the
// header byte orders, lengths and failures of the file layer.

#include "VideoTestUtil.h"
#include "video/DpxFileReader.h"
#include "video/DpxFileWriter.h"
#include "video/RgbBufferFunctions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vt;

namespace {

// A big-endian SMPTE 268M header for one 10-bit RGB element (filled to 32 bits) with a TV timecode.
std::vector<uint8_t> dpxHeader(uint32_t width, uint32_t height, uint32_t timecodeBcd)
{
    std::vector<uint8_t> h(kDpxHeaderSize);
    auto put32 = [&](size_t at, uint32_t v) { writeBe32(&h[at], v); };
    auto put16 = [&](size_t at, uint32_t v) { h[at] = uint8_t(v >> 8), h[at + 1] = uint8_t(v); };
    std::memcpy(&h[0], "SDPX", 4);
    put32(4, kDpxHeaderSize);                        // image offset
    std::memcpy(&h[8], "V2.0", 4);
    put32(16, kDpxHeaderSize + width * height * 4);  // file size
    put32(20, 1);                                    // ditto key: new frame
    put32(24, 1664), put32(28, 384), put32(660, 0xFFFFFFFF);
    put16(770, 1), put32(772, width), put32(776, height);
    put32(792, 1023);                                // reference high code
    h[800] = 50, h[801] = 2, h[802] = 2, h[803] = 10; // RGB, linear, 10 bits
    put16(804, 1), put32(808, kDpxHeaderSize);       // filled to 32 bits (method A)
    put32(1920, timecodeBcd), put32(1924, 0);
    return h;
}

std::vector<uint8_t> readDpxImage(const std::filesystem::path& path, uint32_t capacity, bool* ok = nullptr)
{
    DpxFileReader reader;
    std::vector<uint8_t> image(capacity, 0xA5);
    const bool read = reader.open(path.c_str()) && reader.readImage(image.data(), capacity);
    if (ok)
        *ok = read;
    return image;
}

class DpxFile : public ::testing::Test {
protected:
    TempFolder dir;
};

} // namespace

TEST_F(DpxFile, OurTenBitFileOpensInFfprobeAndDecodesToItsPicture)
{
    const int width = 128, height = 16;
    auto r210 = randomBytes(size_t(width) * height * 4, 1);
    for (size_t i = 0; i < r210.size(); i += 4)
        r210[i] &= 0x3F;
    std::vector<uint8_t> dpx(r210.size());
    convertR210ToDpx10(r210.data(), dpx.data(), dpx.size());
    const std::string path = dir / "take_0000001.dpx";
    DpxFileWriter writer;
    ASSERT_TRUE(writer.open(path.c_str(), dpxHeader(width, height, 0x10203012).data()));
    ASSERT_TRUE(writer.writeImage(dpx.data(), uint32_t(dpx.size())));
    writer.close();

    const std::string probe = ffprobe("-show_streams -show_frames " + path);
    EXPECT_NE(probe.find("width=128"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=16"), std::string::npos) << probe;
    EXPECT_NE(probe.find("bits_per_raw_sample=10"), std::string::npos) << probe;
    EXPECT_NE(probe.find("timecode=10:20:30:12"), std::string::npos) << probe;
    ASSERT_TRUE(ffmpeg("-i " + path + " -c:v r210 -f rawvideo " + (dir / "back.r210")));
    EXPECT_EQ(readFileBytes(dir / "back.r210"), r210);
}

TEST_F(DpxFile, FfmpegFilesAreRead)
{
    // 10-bit RGB (filled words) becomes our R210 picture; 16-bit RGB is read as stored.
    const int width = 128, height = 16;
    const std::string source = "-f lavfi -i testsrc=size=128x16 -frames:v 1 ";
    ASSERT_TRUE(ffmpeg(source + "-pix_fmt gbrp10be -c:v dpx " + (dir / "t10.dpx")));
    ASSERT_TRUE(ffmpeg(source + "-pix_fmt gbrp10le -c:v r210 -f rawvideo " + (dir / "t10.r210")));
    ASSERT_TRUE(ffmpeg(source + "-pix_fmt rgb48be -c:v dpx " + (dir / "t16.dpx")));
    ASSERT_TRUE(ffmpeg(source + "-pix_fmt rgb48be -f rawvideo " + (dir / "t16.raw")));
    bool ok = false;
    auto image = readDpxImage(dir / "t10.dpx", width * height * 4, &ok);
    ASSERT_TRUE(ok);
    convertDpx10ToR210(image.data(), image.data(), image.size());
    EXPECT_EQ(image, readFileBytes(dir / "t10.r210"));
    image = readDpxImage(dir / "t16.dpx", width * height * 6, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image, readFileBytes(dir / "t16.raw"));
}

TEST_F(DpxFile, ImageOffsetFollowsTheMagic)
{
    // 8192 stored big-endian after "SDPX", little-endian after any other magic.
    for (const auto& [magic, offsetBytes] : {std::pair{"SDPX", std::vector<uint8_t>{0, 0, 0x20, 0}},
                                             std::pair{"XPDS", std::vector<uint8_t>{0, 0x20, 0, 0}}}) {
        std::vector<uint8_t> file(8192 + 100, 0);
        std::memcpy(file.data(), magic, 4);
        std::copy(offsetBytes.begin(), offsetBytes.end(), file.begin() + 4);
        for (int i = 0; i < 100; ++i)
            file[8192 + size_t(i)] = uint8_t(i + 1);
        writeFileBytes(dir / "o.dpx", file);
        DpxFileReader reader;
        ASSERT_TRUE(reader.open((dir / "o.dpx").c_str()));
        EXPECT_EQ(reader.imageOffset(), 8192u) << magic;
        std::vector<uint8_t> image(200, 0xA5);
        uint32_t moved = 0;
        EXPECT_TRUE(reader.readImage(image.data(), 200, &moved)) << magic; // more room than image: up to the end
        EXPECT_EQ(moved, 100u);
        EXPECT_EQ(image[0], 1);
        EXPECT_EQ(image[99], 100);
        EXPECT_EQ(image[100], 0xA5);
        std::fill(image.begin(), image.end(), 0xA5);
        EXPECT_TRUE(reader.readImage(image.data(), 10, &moved)); // less room: only that much
        EXPECT_EQ(moved, 10u);
        EXPECT_EQ(image[9], 10);
        EXPECT_EQ(image[10], 0xA5);
    }
}

TEST_F(DpxFile, PiecesOfEveryLengthRoundTrip)
{
    for (uint32_t length : {0u, 1u, 65535u, 65536u, 65537u, 3u * 65536u + 7u}) {
        const auto image = randomBytes(length, length);
        const std::string path = dir / "p.dpx";
        DpxFileWriter writer;
        ASSERT_TRUE(writer.open(path.c_str(), dpxHeader(1, 1, 0).data()));
        ASSERT_TRUE(writer.writeImage(image.data(), length)) << length;
        writer.close();
        EXPECT_EQ(std::filesystem::file_size(path), kDpxHeaderSize + length);
        bool ok = false;
        EXPECT_EQ(readDpxImage(path, length, &ok), image) << length;
        EXPECT_TRUE(ok) << length;
    }
}

TEST_F(DpxFile, FailuresAreReported)
{
    DpxFileReader reader;
    std::vector<uint8_t> image(64);
    EXPECT_FALSE(reader.readImage(image.data(), 64)); // nothing open
    EXPECT_FALSE(reader.open((dir / "missing.dpx").c_str()));
    writeFileBytes(dir / "short.dpx", std::vector<uint8_t>(2047, 0));
    EXPECT_FALSE(reader.open((dir / "short.dpx").c_str()));
    // An image offset beyond the end of the file.
    auto header = dpxHeader(4, 4, 0);
    writeBe32(&header[4], 100000);
    writeFileBytes(dir / "far.dpx", header);
    ASSERT_TRUE(reader.open((dir / "far.dpx").c_str()));
    EXPECT_FALSE(reader.readImage(image.data(), 64));
    // Opening another file closes the first and reads the new one.
    std::vector<uint8_t> other = dpxHeader(1, 1, 0);
    other.push_back(42);
    writeFileBytes(dir / "other.dpx", other);
    ASSERT_TRUE(reader.open((dir / "other.dpx").c_str()));
    EXPECT_TRUE(reader.readImage(image.data(), 64));
    EXPECT_EQ(image[0], 42);
    reader.clear();
    EXPECT_EQ(reader.header()[0], 0);
    EXPECT_FALSE(reader.readImage(image.data(), 64));
    // A full disk is a failed write, not a success.
    DpxFileWriter writer;
    EXPECT_FALSE(writer.writeImage(image.data(), 64)); // nothing open
    EXPECT_FALSE(writer.open((dir / "no/such/folder.dpx").c_str(), header.data()));
    if (std::filesystem::exists("/dev/full") && writer.open("/dev/full", header.data())) {
        EXPECT_FALSE(writer.writeImage(image.data(), 64));
    }
}
