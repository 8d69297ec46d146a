// Picture dumps to BMP files, read back by ffmpeg.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "video/BitmapFrameBuffer.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

// The vector's raw pointer is handed over, so each test keeps its vector alive and unresized for
// as long as the buffer is in use.
std::unique_ptr<TessarayVideoFrameBuffer> wrap(std::vector<uint8_t>& bytes, uint32_t lines, uint32_t pitch)
{
    return std::make_unique<TessarayVideoFrameBuffer>(bytes.data(), lines, pitch, nullptr, false, nullptr);
}

// The BGRA pixels ffmpeg decodes from a BMP file.
std::vector<uint8_t> ffmpegPixels(const TempFolder& dir, const std::string& bmp)
{
    const std::string out = dir / "pixels.bgra";
    // A failed ffmpeg run gives an empty vector, which the caller's size check turns into a test
    // failure before any pixel is indexed.
    return ffmpeg("-i " + bmp + " -pix_fmt bgra -f rawvideo " + out) ? readFileBytes(out) : std::vector<uint8_t>{};
}

} // namespace

TEST(BitmapFrameBuffer, A1080FrameIsDumpedUpright)
{
    TempFolder dir;
    const int w = 1920, h = 1080;
    auto yuv = randomBytes(size_t(w) * 2 * h, 1);
    const auto buffer = wrap(yuv, h, w * 2);
    BitmapFrameBuffer dump(w, h, TsyPixelFormat::YUV8);
    const std::string path = dir / "grab.bmp";
    ASSERT_TRUE(dump.saveBmp(path.c_str(), buffer.get()));
    const auto file = readFileBytes(path);
    // 1920 x 1080 x 4 = 8294400 bytes of pixels plus 54 bytes of headers. The assert also keeps
    // the fixed offsets below inside the file.
    ASSERT_EQ(file.size(), 8294454u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(le32(&file[2]), 8294454u);
    EXPECT_EQ(le32(&file[10]), 54u);
    // A negative height marks a BMP whose rows run from top to bottom, so the pixels after the
    // headers can be compared with the converted picture without flipping lines.
    EXPECT_EQ(int32_t(le32(&file[22])), -1080);
    const auto expected = convertPicture(Uyvy8, Bgra8, w, h, yuv, w * 2, w * 4, size_t(w) * h * 4);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 54));
    auto decoded = ffmpegPixels(dir, path);
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < decoded.size(); i += 4) // BMP alpha aside
        ASSERT_TRUE(std::equal(&decoded[i], &decoded[i] + 3, &expected[i])) << i / 4;
}

TEST(BitmapFrameBuffer, EveryPixelFormatIsConverted)
{
    // RGB12 included: its dump holds the picture, never the bitmap's old contents.
    TempFolder dir;
    const int w = 48, h = 4;
    // For 48 pixels the pitches are 96 bytes in YUV8, 128 in v210, 192 in RGB10 and 384 in RGB12.
    const struct {
        TessarayPixelFormat_t format;
        CscFormat layout;
        int pitch;
    } rows[] = {{TsyPixelFormat::YUV8, Uyvy8, w * 2},
                {TsyPixelFormat::YUV10, V210, v210Pitch(w)},
                {TsyPixelFormat::RGB10, R210, w * 4},
                {TsyPixelFormat::RGB12, Argb16, w * 8}};
    for (const auto& row : rows) {
        auto picture = randomBytes(size_t(row.pitch) * h, uint32_t(row.format));
        const auto buffer = wrap(picture, h, row.pitch);
        BitmapFrameBuffer dump(w, h, row.format);
        const std::string path = dir / (std::to_string(row.format) + ".bmp");
        ASSERT_TRUE(dump.saveBmp(path.c_str(), buffer.get())) << row.format;
        const auto expected = convertPicture(row.layout, Bgra8, w, h, picture, row.pitch, w * 4, size_t(w) * h * 4);
        const auto file = readFileBytes(path);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 54)) << row.format;
    }
}

TEST(BitmapFrameBuffer, FailuresWriteNothing)
{
    TempFolder dir;
    const int w = 48, h = 4;
    auto picture = randomBytes(size_t(w) * 2 * h, 2);
    BitmapFrameBuffer dump(w, h, TsyPixelFormat::YUV8);
    const std::string path = dir / "x.bmp";
    EXPECT_FALSE(dump.saveBmp(path.c_str(), nullptr));
    const auto tooSmall = wrap(picture, h - 1, w * 2);
    EXPECT_FALSE(dump.saveBmp(path.c_str(), tooSmall.get()));
    // 48 YUV8 pixels need 96 bytes a line; this pitch gives 48, with the line count right.
    const auto narrow = wrap(picture, h, w);
    EXPECT_FALSE(dump.saveBmp(path.c_str(), narrow.get()));
    // None of the three refusals above may leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto buffer = wrap(picture, h, w * 2);
    EXPECT_FALSE(dump.saveBmp((dir / "no/folder.bmp").c_str(), buffer.get()));
    // On Linux /dev/full opens normally but fails writes for lack of space, so this reaches the
    // write error, not the open error.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(dump.saveBmp("/dev/full", buffer.get()));
    }
    // The buffer passed here has valid lines and pitch, so the bitmap's zero size is what must
    // cause the refusal.
    BitmapFrameBuffer empty(0, 0, TsyPixelFormat::YUV8);
    EXPECT_FALSE(empty.saveBmp(path.c_str(), buffer.get()));
}
