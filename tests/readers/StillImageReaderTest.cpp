// The still-image reader on JPEG and PNG files made by ffmpeg from a moving, noisy picture: the
// clip codes of each broadcast size, the picture against ffmpeg's own conversion of the same
// file, refused files, and the one picture handed out for every index.

#include "readers/MediaReaderFactory.h"
#include "readers/TessarayGDIReader.h"

#include "buffers/PagePool.h"
#include "utils/FrameGeometry.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One frame of a moving, noisy picture of width x height as `path` (the extension chooses the
// format); `options` go to the encoder.
void makeStill(const std::string& path, int width, int height, const std::string& options = "")
{
    const std::string source = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
                               ":rate=25,noise=alls=20:allf=t";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i " + shellQuote(source) +
                         " -ss 0.4 -frames:v 1 " + options + " " + shellQuote(path)),
              0);
}

// ffmpeg's decode of the file through `filters`, as raw samples.
std::vector<uint8_t> ffmpegPicture(const std::string& path, const std::string& filters)
{
    const std::string out = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -vf " + filters +
                                    " -sws_flags accurate_rnd+full_chroma_int+bitexact -f rawvideo -");
    return {out.begin(), out.end()};
}

// ffmpeg's decode of the file converted to limited-range Y'CbCr with `matrix` ("bt601",
// "bt709"): three planes of width x height bytes, Y then Cb then Cr.
std::vector<uint8_t> ffmpegYcbcr444(const std::string& path, const std::string& matrix)
{
    return ffmpegPicture(path, "format=gbrp,scale=out_color_matrix=" + matrix + ":out_range=tv,format=yuv444p");
}


struct Difference {
    int largest = 0;
    double psnr = 0;
};

// Our 8-bit 4:2:2 picture against 4:4:4 planes: each pair of pixels carries the chroma of its
// first pixel.
Difference compareUyvy(const uint8_t* uyvy, int pitch, const std::vector<uint8_t>& planes, int width, int height)
{
    const size_t area = size_t(width) * size_t(height);
    Difference result;
    double squares = 0;
    size_t count = 0;
    auto add = [&](int ours, int theirs) {
        const int difference = std::abs(ours - theirs);
        result.largest = std::max(result.largest, difference);
        squares += double(difference) * difference;
        ++count;
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = uyvy + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; x += 2) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            add(line[2 * x], planes[area + at]);
            add(line[2 * x + 1], planes[at]);
            add(line[2 * x + 2], planes[2 * area + at]);
            add(line[2 * x + 3], planes[at + 1]);
        }
    }
    result.psnr = squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(count) / squares);
    return result;
}

struct StillCase {
    const char* name;
    const char* file;    // its extension chooses the format
    const char* options; // of the encoder
    int width, height;
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
    bool interlaced;
    const char* matrix;
    // How close the picture comes to ffmpeg's: exact up to rounding for a PNG; a JPEG is decoded
    // by another decoder, whose inverse transform and colour steps round differently, and whose
    // chroma upsampling of the usual 4:2:0 JPEG filters differently.
    int largestDifference;
    double leastPsnr;
};

class Stills : public ::testing::TestWithParam<StillCase> {
protected:
    TempFolder m_folder;
};

TEST_P(Stills, OpenWithTheSizesCodesAndFfmpegsPicture)
{
    const StillCase& c = GetParam();
    const std::string path = m_folder / c.file;
    makeStill(path, c.width, c.height, c.options);
    TessarayGDIReader reader(TsyPixelFormat::YUV8);
    ASSERT_TRUE(reader.open(path));

    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    bool interlaced = !c.interlaced;
    EXPECT_TRUE(reader.getVideoFormat(resolution, frameRate, pixelFormat, interlaced));
    EXPECT_EQ(resolution, c.resolution);
    EXPECT_EQ(frameRate, c.frameRate);
    EXPECT_EQ(pixelFormat, TsyPixelFormat::YUV8);
    EXPECT_EQ(interlaced, c.interlaced);
    EXPECT_EQ(reader.isInterlaced(), c.interlaced);
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, TsyCodec::Uncompressed);
    EXPECT_EQ(quality, 2000);
    bool dropFrame = true;
    TessarayTimecode start(5u, false, 25);
    EXPECT_TRUE(reader.getStartTimecode(dropFrame, start));
    EXPECT_FALSE(dropFrame);
    EXPECT_EQ(start.toFrames(30), 0u);
    EXPECT_EQ(reader.getNumFrames(), 1u);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::Image);

    TessarayFrameBuffer* video = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    const int pitch = getPitch(TsyPixelFormat::YUV8, c.width);
    EXPECT_EQ(video->size(), uint64_t(pitch) * uint64_t(c.height));
    const std::vector<uint8_t> expected = ffmpegYcbcr444(path, c.matrix);
    ASSERT_EQ(expected.size(), size_t(c.width) * size_t(c.height) * 3);
    const Difference difference = compareUyvy(video->data(), pitch, expected, c.width, c.height);
    EXPECT_LE(difference.largest, c.largestDifference);
    EXPECT_GE(difference.psnr, c.leastPsnr);
    EXPECT_TRUE(reader.releaseVideoFrame(video));
}

INSTANTIATE_TEST_SUITE_P(
    StillImageReader, Stills,
    ::testing::Values(
        StillCase{"ntsc_png", "ntsc.png", "", 720, 486, TsyResolution::NTSC, TsyRate::Fps59_94, false, "bt601", 1, 50},
        StillCase{"pal_png", "pal.png", "", 720, 576, TsyResolution::PAL, TsyRate::Fps50, false, "bt601", 1, 50},
        StillCase{"hd720_png", "hd720.png", "", 1280, 720, TsyResolution::HD720p, TsyRate::Fps59_94, false, "bt709",
                  1, 50},
        StillCase{"hd1080_png", "hd1080.png", "", 1920, 1080, TsyResolution::HD1080i, TsyRate::Fps59_94, true,
                  "bt709", 1, 50},
        StillCase{"ntsc_jpeg", "ntsc.jpeg", "-pix_fmt yuvj444p -q:v 2", 720, 486, TsyResolution::NTSC,
                  TsyRate::Fps59_94, false, "bt601", 3, 50},
        StillCase{"pal_jpg", "pal.jpg", "-pix_fmt yuvj444p -q:v 2", 720, 576, TsyResolution::PAL, TsyRate::Fps50,
                  false, "bt601", 3, 50},
        StillCase{"hd720_jpg", "hd720.jpg", "-pix_fmt yuvj444p -q:v 2", 1280, 720, TsyResolution::HD720p,
                  TsyRate::Fps59_94, false, "bt709", 3, 50},
        StillCase{"hd1080_jpg", "hd1080.jpg", "-pix_fmt yuvj444p -q:v 2", 1920, 1080, TsyResolution::HD1080i,
                  TsyRate::Fps59_94, true, "bt709", 3, 50},
        StillCase{"hd1080_jpg_420", "hd1080_420.jpg", "-q:v 2", 1920, 1080, TsyResolution::HD1080i,
                  TsyRate::Fps59_94, true, "bt709", 64, 40}),
    [](const auto& info) { return std::string(info.param.name); });

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t littleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The largest difference between the picture's samples and ffmpeg's: red, green and blue reduced
// to 8 bits against rgb24, or 10-bit Y'CbCr (each pair of pixels with the chroma of its first)
// against 4:4:4 planes of 16-bit samples.
int largestDifference(TessarayPixelFormat_t format, const uint8_t* picture, int pitch,
                      const std::vector<uint8_t>& expected, int width, int height)
{
    int largest = 0;
    auto add = [&largest](int ours, int theirs) { largest = std::max(largest, std::abs(ours - theirs)); };
    const size_t area = size_t(width) * size_t(height);
    auto sample10 = [&](int plane, int x, int y) {
        const size_t at = 2 * (size_t(plane) * area + size_t(y) * size_t(width) + size_t(x));
        return int(expected[at] | expected[at + 1] << 8);
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = picture + size_t(y) * size_t(pitch);
        const uint8_t* rgb = expected.data() + size_t(y) * size_t(width) * 3;
        if (format == TsyPixelFormat::YUV10) {
            // Six pixels in four words: Cb0 Y0 Cr0, Y1 Cb2 Y2, Cr2 Y3 Cb4, Y4 Cr4 Y5.
            for (int x = 0; x + 6 <= width; x += 6) {
                const uint8_t* group = line + size_t(x / 6) * 16;
                int samples[12];
                for (int w = 0; w < 4; ++w) {
                    const uint32_t word = littleEndian32(group + 4 * w);
                    for (int k = 0; k < 3; ++k)
                        samples[3 * w + k] = int(word >> (10 * k) & 0x3FF);
                }
                static constexpr int kLuma[] = {1, 3, 5, 7, 9, 11}, kCb[] = {0, 4, 8}, kCr[] = {2, 6, 10};
                for (int k = 0; k < 6; ++k)
                    add(samples[kLuma[k]], sample10(0, x + k, y));
                for (int k = 0; k < 3; ++k) {
                    add(samples[kCb[k]], sample10(1, x + 2 * k, y));
                    add(samples[kCr[k]], sample10(2, x + 2 * k, y));
                }
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            int r, g, b;
            if (format == TsyPixelFormat::RGB12) { // 16-bit little-endian A R G B, aligned high
                r = line[8 * x + 3], g = line[8 * x + 5], b = line[8 * x + 7];
            } else { // one big-endian word: R bits 20-29, G 10-19, B 0-9
                const uint32_t word = bigEndian32(line + 4 * x);
                r = int(word >> 22 & 0xFF), g = int(word >> 12 & 0xFF), b = int(word >> 2 & 0xFF);
            }
            add(r, rgb[3 * x]);
            add(g, rgb[3 * x + 1]);
            add(b, rgb[3 * x + 2]);
        }
    }
    return largest;
}

struct FormatCase {
    const char* name;
    TessarayPixelFormat_t requested;
    TessarayPixelFormat_t made;
    const char* filters; // ffmpeg's picture to compare with
    // 10-bit samples made from 8-bit ones round apart by less than one 8-bit step.
    int largestDifference;
};

class PixelFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    TempFolder m_folder;
};

// Each pixel format of the reader holds the picture in lines of its own pitch; a code the reader
// does not make gives 10-bit RGB lines, as long as the lines really are.
TEST_P(PixelFormats, HoldThePictureInTheirOwnLines)
{
    const FormatCase& c = GetParam();
    const std::string path = m_folder / "still.png";
    makeStill(path, 1280, 720);
    TessarayGDIReader reader(c.requested);
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getPixelFormat(), c.made);
    TessarayFrameBuffer* video = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    const int pitch = getPitch(c.made, 1280);
    EXPECT_EQ(video->size(), uint64_t(pitch) * 720u);
    const std::vector<uint8_t> expected = ffmpegPicture(path, c.filters);
    ASSERT_FALSE(expected.empty());
    EXPECT_LE(largestDifference(c.made, video->data(), pitch, expected, 1280, 720), c.largestDifference);
    EXPECT_TRUE(reader.releaseVideoFrame(video));
}

INSTANTIATE_TEST_SUITE_P(
    StillImageReader, PixelFormats,
    ::testing::Values(
        FormatCase{"yuv10", TsyPixelFormat::YUV10, TsyPixelFormat::YUV10,
                   "format=gbrp,scale=out_color_matrix=bt709:out_range=tv,format=yuv444p10le", 3},
        FormatCase{"rgb10", TsyPixelFormat::RGB10, TsyPixelFormat::RGB10, "format=rgb24", 0},
        FormatCase{"rgb12", TsyPixelFormat::RGB12, TsyPixelFormat::RGB12, "format=rgb24", 0},
        FormatCase{"unpacked_yuv10", TsyPixelFormat::YUV10Unpacked, TsyPixelFormat::RGB10, "format=rgb24", 0}),
    [](const auto& info) { return std::string(info.param.name); });

class StillImageReaderTest : public ::testing::Test {
protected:
    TempFolder m_folder;
};

// Every index, far past the one frame too, gives the one picture; giving a buffer back deletes
// only its wrapper, so the picture is still there for the next frame, and audio and timecode
// are left as they were.
TEST_F(StillImageReaderTest, EveryIndexGivesTheOnePicture)
{
    const std::string path = m_folder / "still.png";
    makeStill(path, 720, 576);
    TessarayGDIReader reader(TsyPixelFormat::YUV8);
    ASSERT_TRUE(reader.open(path));
    TessarayFrameBuffer* first = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &first, nullptr, nullptr, false, false));
    const std::vector<uint8_t> picture(first->data(), first->data() + first->size());
    const size_t freeBlocks = pagePoolInstance()->freeCount(false);
    EXPECT_TRUE(reader.releaseVideoFrame(first));
    EXPECT_EQ(pagePoolInstance()->freeCount(false), freeBlocks);

    for (const uint32_t index : {1u, 2u, 1000000u, 0xFFFFFFFFu}) {
        TessarayFrameBuffer* video = nullptr;
        auto* const audioSentinel = reinterpret_cast<TessarayAudioFrameBuffer*>(uintptr_t(0x10));
        TessarayAudioFrameBuffer* audio = audioSentinel;
        TessarayTimecode timecode(7u, false, 25);
        ASSERT_TRUE(reader.readFrame(index, &video, &audio, &timecode, true, true));
        ASSERT_EQ(video->size(), picture.size());
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), video->data()));
        EXPECT_EQ(audio, audioSentinel);
        EXPECT_EQ(timecode.toFrames(25), 7u);
        EXPECT_TRUE(reader.releaseVideoFrame(video));
    }
    EXPECT_FALSE(reader.readFrame(0, nullptr, nullptr, nullptr, false, false));
    EXPECT_FALSE(reader.releaseVideoFrame(nullptr));
    EXPECT_FALSE(reader.releaseAudioFrame(nullptr));

    reader.close();
    EXPECT_EQ(reader.getNumFrames(), 0u);
    int32_t codec = 0, quality = 0;
    EXPECT_FALSE(reader.getCodecInfo(codec, quality));
}

// Playback may hold a buffer after the clip was closed, or opened on another still: the buffer
// keeps showing its own picture, which goes back to the page pool with the buffer.
TEST_F(StillImageReaderTest, ABufferOutlivesCloseAndReopenWithItsPicture)
{
    makeStill(m_folder / "first.png", 720, 576);
    makeStill(m_folder / "second.png", 720, 576, "-vf hflip");
    TessarayGDIReader reader(TsyPixelFormat::YUV8);
    ASSERT_TRUE(reader.open(m_folder / "first.png"));
    TessarayFrameBuffer* first = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &first, nullptr, nullptr, false, false));
    const std::vector<uint8_t> picture(first->data(), first->data() + first->size());
    PagePool& pool = *pagePoolInstance();
    const size_t freeBlocks = pool.freeCount(false);

    reader.close();
    EXPECT_EQ(pool.freeCount(false), freeBlocks);
    ASSERT_TRUE(reader.open(m_folder / "second.png"));
    TessarayFrameBuffer* second = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &second, nullptr, nullptr, false, false));
    EXPECT_NE(second->data(), first->data());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), first->data()));

    // Counted from here: opening the second still may have taken a free block of the pool.
    const size_t beforeRelease = pool.freeCount(false);
    EXPECT_TRUE(reader.releaseVideoFrame(first));
    EXPECT_EQ(pool.freeCount(false), beforeRelease + 1) << "the first picture goes back with its last buffer";
    EXPECT_TRUE(reader.releaseVideoFrame(second));
    EXPECT_EQ(pool.freeCount(false), beforeRelease + 1) << "the open reader keeps the second picture";
}

// A file that is not a whole JPEG or PNG still of a broadcast size fails to open with a log line
// that says why, and leaves the reader closed, with nothing loaded.
TEST_F(StillImageReaderTest, FilesThatAreNotWholeStillsOfABroadcastSizeFailToOpen)
{
    const std::string png = m_folder / "good.png";
    const std::string jpeg = m_folder / "good.jpg";
    makeStill(png, 1280, 720);
    makeStill(jpeg, 1280, 720);
    makeStill(m_folder / "xga.png", 1024, 768);
    makeStill(m_folder / "xga.jpg", 1024, 768);
    const std::vector<uint8_t> pngBytes = readFileBytes(png);
    const std::vector<uint8_t> jpegBytes = readFileBytes(jpeg);
    auto write = [this](const std::string& name, std::vector<uint8_t> bytes) {
        writeFileBytes(m_folder / name, bytes);
    };
    write("cut.png", {pngBytes.begin(), pngBytes.begin() + long(pngBytes.size() / 2)});
    write("cut.jpg", {jpegBytes.begin(), jpegBytes.begin() + long(jpegBytes.size() / 2)});
    write("header.png", {pngBytes.begin(), pngBytes.begin() + 40});
    std::vector<uint8_t> damagedPng = pngBytes;
    damagedPng[damagedPng.size() / 2] ^= 0x5A; // the chunk's checksum no longer matches
    write("damaged.png", damagedPng);
    std::vector<uint8_t> damagedJpeg = jpegBytes;
    damagedJpeg[damagedJpeg.size() / 2] = 0xFF; // a marker in the middle of the coded data
    damagedJpeg[damagedJpeg.size() / 2 + 1] = 0xD9;
    write("damaged.jpg", damagedJpeg);
    write("text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    write("empty.jpg", {});

    const std::pair<const char*, const char*> refusals[] = {
        {"xga.png", "the picture is 1024x768"},    {"xga.jpg", "the picture is 1024x768"},
        {"cut.png", "PNG is damaged or cut short"}, {"cut.jpg", "JPEG is damaged or cut short"},
        {"header.png", "PNG"},                      {"damaged.png", "PNG is damaged or cut short"},
        {"damaged.jpg", "JPEG is damaged or cut short"}, {"text.png", "neither a JPEG nor a PNG"},
        {"empty.jpg", "empty"},                     {"missing.png", "cannot be read"},
    };
    for (const auto& [name, reason] : refusals) {
        SCOPED_TRACE(name);
        TessarayGDIReader reader(TsyPixelFormat::YUV8);
        ASSERT_TRUE(reader.open(png));
        LogCapture log;
        EXPECT_FALSE(reader.open(m_folder / name));
        const std::string text = log.text();
        EXPECT_NE(text.find("cannot open '" + (m_folder / name) + "': "), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(reader.getNumFrames(), 0u);
        TessarayFrameBuffer* video = nullptr;
        EXPECT_FALSE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
        EXPECT_EQ(video, nullptr);
    }
}

// The process's factory opens stills with the still-image reader under the stills' code,
// whatever the case of the extension; the contents, not the extension, tell JPEG from PNG.
TEST_F(StillImageReaderTest, TheProcessFactoryOpensStillsWithTheStillImageReader)
{
    makeStill(m_folder / "still.png", 720, 576);
    makeStill(m_folder / "still.jpg", 720, 576);
    std::filesystem::copy_file(m_folder / "still.jpg", m_folder / "still.JPEG");
    std::filesystem::copy_file(m_folder / "still.png", m_folder / "png_inside.jpg");
    for (const char* name : {"still.png", "still.jpg", "still.JPEG", "png_inside.jpg"}) {
        SCOPED_TRACE(name);
        const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(m_folder / name, -1);
        EXPECT_EQ(match.formatCode, TsyWrapper::Image);
        const auto* reader = dynamic_cast<TessarayGDIReader*>(match.reader.get());
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(match.reader->getPixelFormat(), TsyPixelFormat::YUV8);
        EXPECT_EQ(match.reader->getNumFrames(), 1u);
    }
    EXPECT_EQ(MediaReaderFactory::instance().findAppropriateReader(m_folder / "still.png", TsyWrapper::MOV).reader,
              nullptr);
}

} // namespace
