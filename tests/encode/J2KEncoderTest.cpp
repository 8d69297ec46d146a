// The JPEG 2000 encoder: constant-size lossy frames with the broadcast coding parameters, one
// codestream per field, lossless frames that decode to the source exactly, lossless codestreams of
// 8- and 16-bit sources of several sizes that hold every sample, and codestreams that do not fit
// their block reported as failures without a byte past it.

#include "encode/J2kEngine.h"
#include "encode/TessarayJ2KEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"
#include "../video/VideoTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TessarayEncoderParams j2kParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayQuality quality,
                                TessarayPixelFormat_t format = TsyPixelFormat::YUV10)
{
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = TsyCodec::J2K,
                                 .quality = quality,
                                 .pixelFormat = format,
                                 .wrapper = TsyWrapper::OP1aMXF};
}

// Smooth 10-bit samples with a little noise: Cb Y Cr Y order, sample s of line y.
uint32_t sampleAt(int s, int y, SeededRandom& noise)
{
    const uint32_t base = s % 2 ? uint32_t(64 + (s * 3 + y * 2) % 800) : uint32_t(300 + (s + y) % 400);
    return base + uint32_t(noise() % 8);
}

std::vector<uint8_t> v210Picture(const TessarayVideoEncoder& encoder, SeededRandom& noise)
{
    std::vector<uint8_t> picture(size_t(encoder.pitch()) * size_t(encoder.height()));
    for (int y = 0; y < encoder.height(); ++y)
        for (int s = 0; s < 2 * encoder.width(); ++s)
            vt::v210Put(picture.data() + size_t(y) * size_t(encoder.pitch()), s, sampleAt(s, y, noise));
    return picture;
}

std::vector<uint8_t> encodeOne(TessarayJ2KEncoder& encoder, const std::vector<uint8_t>& picture)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    EXPECT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 1);
    EXPECT_EQ(encodedSize, output.usedLength());
    return {output.data(), output.data() + output.usedLength()};
}

// The codestreams of a frame: each from its SOC marker to its EOC marker.
std::vector<std::vector<uint8_t>> codestreams(const std::vector<uint8_t>& frame)
{
    static const uint8_t kSoc[] = {0xFF, 0x4F, 0xFF, 0x51};
    static const uint8_t kEoc[] = {0xFF, 0xD9};
    std::vector<std::vector<uint8_t>> streams;
    auto at = frame.begin();
    while (true) {
        const auto start = std::search(at, frame.end(), std::begin(kSoc), std::end(kSoc));
        if (start == frame.end())
            break;
        const auto end = std::search(start, frame.end(), std::begin(kEoc), std::end(kEoc));
        if (end == frame.end())
            break;
        streams.emplace_back(start, end + 2);
        at = end + 2;
    }
    return streams;
}

std::string save(const TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder.path() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

std::vector<uint8_t> readAll(const std::string& path)
{
    return readFileBytes(path);
}

} // namespace

TEST(J2KEncoder, LossyFramesHaveTheConstantSizeAndTheBroadcastCoding)
{
    SeededRandom noise(1602);
    TessarayJ2KEncoder encoder(j2kParams(TsyResolution::HD1080i, TsyRate::Fps50, 1602));
    ASSERT_TRUE(encoder.open(false));
    EXPECT_EQ(encoder.frameBytes(), 1000000);
    const std::vector<uint8_t> picture = v210Picture(encoder, noise);
    const std::vector<uint8_t> frame = encodeOne(encoder, picture);
    EXPECT_EQ(frame.size(), 1000000u);

    // One codestream per field, each within half the frame.
    const auto fields = codestreams(frame);
    ASSERT_EQ(fields.size(), 2u);
    TempFolder folder;
    for (size_t f = 0; f < fields.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_LE(fields[f].size(), 500000u);
        // The size marker's capabilities: broadcast, single tile, main level 5.
        EXPECT_EQ(fields[f][6] << 8 | fields[f][7], 0x0105);
        const std::string path = save(folder, "field" + std::to_string(f) + ".j2k", fields[f]);
        int status = -1;
        const std::string dump = runTool("opj_dump -i " + shellQuote(path) + " 2>&1", &status);
        ASSERT_EQ(status, 0) << dump;
        for (const char* expected : {"x1=1920, y1=540", "prg=0x4", "numresolutions=6", "cblkw=2^5", "cblkh=2^5",
                                     "qmfbid=0", "preccintsize (w,h)=(7,7) (8,8) (8,8) (8,8) (8,8) (8,8)"})
            EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;

        // FFmpeg decodes the field close to its lines of the source.
        const std::string raw = folder.path() + "/field.yuv";
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -f rawvideo -pix_fmt yuv422p10le " +
                             shellQuote(raw)),
                  0);
        const std::vector<uint8_t> decoded = readAll(raw);
        ASSERT_EQ(decoded.size(), size_t(1920) * 540 * 2 * 2);
        double squares = 0;
        for (int y = 0; y < 540; ++y) {
            const uint8_t* line = picture.data() + size_t(2 * y + f) * size_t(encoder.pitch());
            for (int x = 0; x < 1920; ++x) {
                const int value = decoded[(size_t(y) * 1920 + x) * 2] | decoded[(size_t(y) * 1920 + x) * 2 + 1] << 8;
                const double error = value - double(vt::v210Get(line, 2 * x + 1));
                squares += error * error;
            }
        }
        EXPECT_GE(10 * std::log10(1023.0 * 1023.0 / std::max(squares / (1920.0 * 540), 1e-9)), 40.0);
    }
}

TEST(J2KEncoder, LosslessFramesDecodeToTheSourceExactly)
{
    SeededRandom noise(1601);
    TessarayJ2KEncoder encoder(j2kParams(TsyResolution::HD720p, TsyRate::Fps50, 1601, TsyPixelFormat::YUV8));
    ASSERT_TRUE(encoder.open(false));
    std::vector<uint8_t> picture(size_t(encoder.pitch()) * size_t(encoder.height()));
    for (int y = 0; y < encoder.height(); ++y)
        for (int s = 0; s < 2 * encoder.width(); ++s)
            picture[size_t(y) * size_t(encoder.pitch()) + size_t(s)] = uint8_t(sampleAt(s, y, noise) >> 2);
    const std::vector<uint8_t> frame = encodeOne(encoder, picture);
    const auto streams = codestreams(frame);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].size(), frame.size()); // no padding

    TempFolder folder;
    const std::string path = save(folder, "frame.j2k", frame);
    int status = -1;
    const std::string dump = runTool("opj_dump -i " + shellQuote(path) + " 2>&1", &status);
    EXPECT_NE(dump.find("qmfbid=1"), std::string::npos) << dump; // the reversible wavelet
    const std::string raw = folder.path() + "/frame.uyvy";
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -f rawvideo -pix_fmt uyvy422 " +
                         shellQuote(raw)),
              0);
    EXPECT_TRUE(readAll(raw) == picture);
}

// The engine's planes hold the samples of its source exactly, whatever the width of a sample or a
// line and whatever the values: a lossless codestream decodes to the source's samples.
TEST(J2KEncoder, LosslessCodestreamsHoldEverySampleOfTheSource)
{
    enum Pattern { Noise, Extremes };
    struct Case {
        int32_t width, height;
        bool sixteenBit;
        int32_t precision;
        Pattern pattern;
    };
    static constexpr Case kCases[] = {
        {64, 32, true, 10, Noise},    {72, 33, true, 10, Extremes}, {1282, 34, true, 10, Noise},
        {200, 40, true, 8, Extremes}, {66, 32, false, 8, Noise},    {1282, 35, false, 8, Extremes},
    };
    TempFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.sixteenBit ? " 16-bit " : " 8-bit ") +
                     std::to_string(c.precision) + (c.pattern == Noise ? " noise" : " extremes"));
        SeededRandom noise(uint32_t(c.width * c.height));
        const uint32_t top = (1u << c.precision) - 1;
        const int bytes = c.sixteenBit ? 2 : 1;
        const ptrdiff_t pitch = ptrdiff_t(c.width) * 2 * bytes + 6; // a line longer than its samples
        std::vector<uint8_t> picture(size_t(pitch) * size_t(c.height), 0xCD);
        // The samples in Cb Y Cr Y order, as the planes of yuv422p: Y, then Cb, then Cr.
        std::vector<uint32_t> planes(size_t(c.width) * size_t(c.height) * 2);
        const size_t chromaSize = size_t(c.width / 2) * size_t(c.height);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t s = 0; s < 2 * c.width; ++s) {
                const uint32_t value = c.pattern == Noise ? uint32_t(noise()) & top : ((s + y) % 3 ? top : 0);
                uint8_t* at = picture.data() + y * pitch + s * bytes;
                const uint32_t stored = c.sixteenBit ? value << (16 - c.precision) : value;
                at[0] = uint8_t(stored);
                if (c.sixteenBit)
                    at[1] = uint8_t(stored >> 8);
                const size_t pixel = size_t(y) * size_t(c.width) + size_t(s / 2);
                const size_t chroma = size_t(y) * size_t(c.width / 2) + size_t(s / 4);
                const size_t lumaSize = size_t(c.width) * size_t(c.height);
                planes[s % 2 ? pixel : lumaSize + (s % 4 ? chromaSize : 0) + chroma] = value;
            }

        J2kSource source;
        source.firstLine = picture.data();
        source.lineStep = pitch;
        source.width = c.width;
        source.height = c.height;
        source.sixteenBit = c.sixteenBit;
        source.precision = c.precision;
        J2kCoding lossless;
        lossless.lossless = true;
        std::vector<uint8_t> block(size_t(pitch) * size_t(c.height) * 2 + 4096);
        J2kMemoryTarget target(block.data(), int32_t(block.size()));
        ASSERT_TRUE(encodeJ2kCodestream(source, lossless, target));

        const std::string path = save(folder, "picture.j2k", {block.begin(), block.begin() + target.written()});
        const std::string raw = folder.path() + "/picture.yuv";
        const bool tenBit = c.precision > 8;
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -f rawvideo -pix_fmt " +
                             (tenBit ? "yuv422p10le " : "yuv422p ") + shellQuote(raw)),
                  0);
        const std::vector<uint8_t> decoded = readAll(raw);
        ASSERT_EQ(decoded.size(), planes.size() * (tenBit ? 2 : 1));
        size_t wrong = 0;
        for (size_t i = 0; i < planes.size(); ++i) {
            const uint32_t value = tenBit ? uint32_t(decoded[2 * i] | decoded[2 * i + 1] << 8) : decoded[i];
            wrong += value != planes[i];
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(J2KEncoder, ACodestreamThatDoesNotFitItsBlockFailsWithinTheBlock)
{
    SeededRandom noise(77);
    std::vector<uint8_t> picture(size_t(256) * 64 * 2);
    for (uint8_t& byte : picture)
        byte = uint8_t(noise());
    std::vector<uint8_t> block(1000, 0xEE);
    block.resize(1100, 0xAB); // a guard the target must not reach
    J2kMemoryTarget target(block.data(), 1000);
    J2kSource source;
    source.firstLine = picture.data();
    source.lineStep = 256 * 2;
    source.width = 256;
    source.height = 64;
    J2kCoding lossless;
    lossless.lossless = true;
    EXPECT_FALSE(encodeJ2kCodestream(source, lossless, target));
    EXPECT_LE(target.written(), 1000);
    EXPECT_TRUE(std::all_of(block.begin() + 1000, block.end(), [](uint8_t b) { return b == 0xAB; }));

    // A null picture is not a frame.
    TessarayJ2KEncoder encoder(j2kParams(TsyResolution::HD720p, TsyRate::Fps50, 1602));
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    EXPECT_EQ(encoder.encodeRaw(nullptr, output, encodedSize, 0, "", 0), 0);
}
