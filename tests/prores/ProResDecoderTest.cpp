// The decode call and the frame driver: argument and destination checks, damaged frame
// headers, fields, reduced sizes and refused requests.

#include "ProResFixtures.h"
#include "prores/ProResCodec.h"
#include "prores/ProResDecoder.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace ProResPixelFormat;

namespace {

// The suite's clips, read once.
class ProResDecoderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        progressive_ = loadProResClip("progressive");
        topFirst_ = loadProResClip("top_first");
        bottomFirst_ = loadProResClip("bottom_first");
        chroma444_ = loadProResClip("chroma444");
        alpha444_ = loadProResClip("alpha444");
    }
    static void TearDownTestSuite()
    {
        progressive_.reset();
        topFirst_.reset();
        bottomFirst_.reset();
        chroma444_.reset();
        alpha444_.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(progressive_ && topFirst_ && bottomFirst_ && chroma444_ && alpha444_) << "the build made no clips";
        decoder_ = createProResDecoder(2, nullptr);
        ASSERT_NE(nullptr, decoder_);
    }
    void TearDown() override { destroyProResDecoder(&decoder_); }

    // Decodes into a fresh picture filled with 0xAB; the result code goes to *result.
    std::vector<uint8_t> decode(const std::vector<uint8_t>& frame, uint32_t format, int32_t width, int32_t height,
                                int32_t pitch, int32_t decodeType, int32_t* result)
    {
        std::vector<uint8_t> picture(size_t(pitch) * size_t(height), 0xAB);
        ProResPixelBuffer destination{picture.data(), pitch, format, width, height};
        *result = decodeProResFrame(decoder_, frame.data(), int32_t(frame.size()), &destination, decodeType, 1);
        return picture;
    }

    int32_t resultOf(const std::vector<uint8_t>& frame, uint32_t format, int32_t width, int32_t height, int32_t pitch,
                     int32_t decodeType = kProResDecodeFull)
    {
        int32_t result = 0;
        decode(frame, format, width, height, pitch, decodeType, &result);
        return result;
    }

    static std::optional<ProResClip> progressive_, topFirst_, bottomFirst_, chroma444_, alpha444_;
    ProResDecoderHandle decoder_ = nullptr;
};

std::optional<ProResClip> ProResDecoderTest::progressive_;
std::optional<ProResClip> ProResDecoderTest::topFirst_;
std::optional<ProResClip> ProResDecoderTest::bottomFirst_;
std::optional<ProResClip> ProResDecoderTest::chroma444_;
std::optional<ProResClip> ProResDecoderTest::alpha444_;

void setBe32(std::vector<uint8_t>& frame, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        frame[offset + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// A 4:2:2 frame given an 8-bit alpha channel that is transparent everywhere: every slice gets
// the third size field and an alpha code of value 0 repeated over its rectangle.
std::vector<uint8_t> withTransparentAlpha(const std::vector<uint8_t>& frame)
{
    static constexpr uint8_t kTransparent[] = {0x80, 0x83, 0xFF, 0x80};
    const size_t picture = 8 + (size_t(frame[8]) << 8 | frame[9]);
    const size_t pictureHeader = frame[picture] >> 3;
    const size_t sliceCount = size_t(frame[picture + 5]) << 8 | frame[picture + 6];
    std::vector<uint8_t> out(frame.begin(), frame.begin() + std::ptrdiff_t(picture + pictureHeader + 2 * sliceCount));
    out[8 + 3] = 1;                          // version 1: the frame carries alpha
    out[8 + 17] = uint8_t((out[8 + 17] & 0xF0) | 1); // 8-bit alpha
    size_t at = picture + pictureHeader + 2 * sliceCount;
    for (size_t i = 0; i < sliceCount; ++i) {
        const size_t entry = picture + pictureHeader + 2 * i;
        const size_t size = size_t(frame[entry]) << 8 | frame[entry + 1];
        const uint8_t* slice = frame.data() + at;
        const size_t header = slice[0] >> 3;
        const size_t crSize = size - header - (size_t(slice[2]) << 8 | slice[3]) - (size_t(slice[4]) << 8 | slice[5]);
        out.insert(out.end(), {uint8_t(8 << 3), slice[1], slice[2], slice[3], slice[4], slice[5],
                               uint8_t(crSize >> 8), uint8_t(crSize)});
        out.insert(out.end(), slice + header, slice + size);
        out.insert(out.end(), std::begin(kTransparent), std::end(kTransparent));
        const size_t newSize = size - header + 8 + sizeof kTransparent;
        out[entry] = uint8_t(newSize >> 8);
        out[entry + 1] = uint8_t(newSize);
        at += size;
    }
    setBe32(out, picture + 1, uint32_t(out.size() - picture));
    setBe32(out, 0, uint32_t(out.size()));
    return out;
}

// The luma of a "2vuy" picture against the reference luma averaged over blocks of
// (1 << hShift) x (rowStep << vShift) samples, starting at row firstRow; PSNR at 8 bits.
double lumaPsnr(const std::vector<uint8_t>& picture, int32_t pitch, int32_t width, int32_t height,
                const ProResClip& clip, int hShift, int vShift, int firstRow, int rowStep)
{
    double squares = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            int n = 0;
            for (int dy = 0; dy < (1 << vShift); ++dy) {
                for (int dx = 0; dx < (1 << hShift); ++dx) {
                    sum += clip.reference[0][size_t(firstRow + (y * (1 << vShift) + dy) * rowStep) * clip.width +
                                             size_t(x * (1 << hShift) + dx)];
                    ++n;
                }
            }
            const double d = picture[size_t(y) * pitch + size_t(x) * 2 + 1] - sum / n / 4;
            squares += d * d;
        }
    }
    return 10 * std::log10(255.0 * 255.0 * width * height / std::max(squares, 1e-9));
}

} // namespace

TEST_F(ProResDecoderTest, NullArgumentsGiveMinus50)
{
    const std::vector<uint8_t>& frame = progressive_->frames[0];
    std::vector<uint8_t> picture(128 * 64 * 2);
    ProResPixelBuffer destination{picture.data(), 256, k2vuy, 128, 64};
    const auto size = int32_t(frame.size());
    EXPECT_EQ(kProResBadArgument, decodeProResFrame(nullptr, frame.data(), size, &destination, 0, 1));
    EXPECT_EQ(kProResBadArgument, decodeProResFrame(decoder_, nullptr, size, &destination, 0, 1));
    EXPECT_EQ(kProResBadArgument, decodeProResFrame(decoder_, frame.data(), size, nullptr, 0, 1));
    ProResPixelBuffer noBuffer = destination;
    noBuffer.buffer = nullptr;
    EXPECT_EQ(kProResBadArgument, decodeProResFrame(decoder_, frame.data(), size, &noBuffer, 0, 1));
    destroyProResDecoder(nullptr);
    ProResDecoderHandle none = nullptr;
    destroyProResDecoder(&none);
}

TEST_F(ProResDecoderTest, UnknownDecodeTypeDecodesTheFullFrame)
{
    int32_t full = 0, seven = 0;
    const auto a = decode(progressive_->frames[0], k2vuy, 128, 64, 256, 0, &full);
    const auto b = decode(progressive_->frames[0], k2vuy, 128, 64, 256, 7, &seven);
    EXPECT_EQ(int32_t(progressive_->frames[0].size()), full);
    EXPECT_EQ(full, seven);
    EXPECT_EQ(a, b);
}

TEST_F(ProResDecoderTest, FrameSizeField)
{
    std::vector<uint8_t> frame = progressive_->frames[0];
    const auto size = int32_t(frame.size());
    ProResPixelBuffer destination{};
    std::vector<uint8_t> picture(256 * 64);
    destination = {picture.data(), 256, k2vuy, 128, 64};
    EXPECT_EQ(kProResBadFrame, decodeProResFrame(decoder_, frame.data(), size - 1, &destination, 0, 1));
    setBe32(frame, 0, 20);
    EXPECT_EQ(kProResBadFrame, decodeProResFrame(decoder_, frame.data(), size, &destination, 0, 1));
    EXPECT_EQ(kProResBadFrame, decodeProResFrame(decoder_, frame.data(), 3, &destination, 0, 1));
}

TEST_F(ProResDecoderTest, DestinationMustHoldThePicture)
{
    const std::vector<uint8_t>& frame = progressive_->frames[0];
    EXPECT_EQ(kProResBadDestination, resultOf(frame, k2vuy, 127, 64, 256));
    EXPECT_EQ(kProResBadDestination, resultOf(frame, k2vuy, 128, 63, 256));
    EXPECT_EQ(kProResBadDestination, resultOf(frame, k2vuy, 128, 64, 255));
    EXPECT_GT(resultOf(frame, k2vuy, 128, 64, 256), 0);
    // "v210": the exact packed width (whole groups of six pixels) is enough.
    EXPECT_GT(resultOf(frame, kV210, 128, 64, 22 * 16), 0);
    EXPECT_EQ(kProResBadDestination, resultOf(frame, kV210, 128, 64, 22 * 16 - 1));
}

TEST_F(ProResDecoderTest, DamagedHeadersGiveMinus2)
{
    std::vector<uint8_t> frame = progressive_->frames[0];
    frame[8 + 148] = 0x38; // picture header size 7
    EXPECT_EQ(kProResBadFrame, resultOf(frame, k2vuy, 128, 64, 256));
    frame = progressive_->frames[0];
    frame[18] = frame[19] = 0; // width 0: no slices
    EXPECT_EQ(kProResBadFrame, resultOf(frame, k2vuy, 128, 64, 256));
    // The first field claims a size that reaches past the frame.
    frame = topFirst_->frames[0];
    setBe32(frame, 8 + 148 + 1, uint32_t(frame.size()));
    EXPECT_EQ(kProResBadFrame, resultOf(frame, k2vuy, 96, 64, 192));
    // Interlace mode 3 does not exist.
    frame = topFirst_->frames[0];
    frame[20] |= 0x0C;
    EXPECT_EQ(kProResBadDestination, resultOf(frame, k2vuy, 96, 64, 192));
}

// A full decode of an interlaced frame writes every row; a field decoded alone equals the rows
// of its field in the full decode.
TEST_F(ProResDecoderTest, FieldsGoToAlternateRows)
{
    for (const ProResClip* clip : {&*topFirst_, &*bottomFirst_}) {
        const int32_t pitch = clip->width * 4;
        int32_t result = 0;
        const std::vector<uint8_t> full = decode(clip->frames[0], kV216, clip->width, clip->height, pitch, 0, &result);
        ASSERT_GT(result, 0);
        for (int32_t row = 0; row < clip->height; ++row) {
            const uint8_t* line = full.data() + size_t(row) * pitch;
            EXPECT_FALSE(line[0] == 0xAB && line[1] == 0xAB && line[pitch - 1] == 0xAB) << "row " << row;
        }
        const std::vector<uint8_t> field =
            decode(clip->frames[0], kV216, clip->width, clip->height / 2, pitch, kProResDecodeHalfHeight, &result);
        ASSERT_GT(result, 0);
        const int32_t firstRow = clip == &*topFirst_ ? 0 : 1; // the first coded field
        for (int32_t row = 0; row < clip->height / 2; ++row) {
            EXPECT_EQ(0, std::memcmp(field.data() + size_t(row) * pitch,
                                     full.data() + size_t(2 * row + firstRow) * pitch, size_t(pitch)))
                << "field row " << row;
        }
    }
}

TEST_F(ProResDecoderTest, DriverFieldModes)
{
    ProResDecoder& driver = *ProResDecoder::create(1, nullptr).release();
    std::unique_ptr<ProResDecoder> owner(&driver);
    const ProResClip& clip = *bottomFirst_;
    const int32_t pitch = clip.width * 4;
    std::vector<uint8_t> full(size_t(pitch) * clip.height), field(size_t(pitch) * clip.height / 2);
    ProResPixelBuffer whole{full.data(), pitch, kV216, clip.width, clip.height};
    ProResPixelBuffer half{field.data(), pitch, kV216, clip.width, clip.height / 2};
    const auto* data = clip.frames[0].data();
    const auto size = int32_t(clip.frames[0].size());
    ASSERT_GT(decodeProResFrameDriver(driver, data, size, whole, 1, true), 0);
    for (int32_t mode : {3, 4}) { // the top field, then the bottom field
        ASSERT_GT(decodeProResFrameDriver(driver, data, size, half, mode, true), 0);
        for (int32_t row = 0; row < clip.height / 2; ++row) {
            EXPECT_EQ(0, std::memcmp(field.data() + size_t(row) * pitch,
                                     full.data() + size_t(2 * row + (mode == 4)) * pitch, size_t(pitch)))
                << "mode " << mode << " row " << row;
        }
    }
    const ProResClip& p = *progressive_;
    std::vector<uint8_t> picture(size_t(p.width) * 4 * p.height);
    ProResPixelBuffer progressive{picture.data(), p.width * 4, kV216, p.width, p.height};
    for (int32_t mode : {0, 3, 4, 5, 12})
        EXPECT_EQ(kProResBadDestination, decodeProResFrameDriver(driver, p.frames[0].data(),
                                                                 int32_t(p.frames[0].size()), progressive, mode, true))
            << mode;
}

// Reduced-size decoding computes small blocks directly; the pictures must still look like the
// picture scaled down (a sanity bound, not a match; mode 7 keeps only a quarter of the
// coefficients of mode 6).
TEST_F(ProResDecoderTest, ReducedSizesLookLikeTheScaledPicture)
{
    std::unique_ptr<ProResDecoder> driver = ProResDecoder::create(2, nullptr);
    struct Case {
        const ProResClip* clip;
        int32_t mode, hShift, vShift; // vShift of the destination against the frame
    };
    const Case cases[] = {
        {&*progressive_, 2, 0, 1}, {&*progressive_, 6, 1, 1}, {&*progressive_, 7, 1, 1}, {&*progressive_, 8, 1, 2},
        {&*progressive_, 9, 2, 2}, {&*progressive_, 10, 2, 3}, {&*progressive_, 11, 3, 3}, {&*topFirst_, 6, 1, 1},
        {&*topFirst_, 8, 1, 2},    {&*topFirst_, 9, 2, 2},     {&*topFirst_, 11, 3, 3},
    };
    for (const Case& c : cases) {
        const ProResClip& clip = *c.clip;
        const int32_t width = clip.width >> c.hShift, height = clip.height >> c.vShift, pitch = width * 2;
        std::vector<uint8_t> picture(size_t(pitch) * height);
        ProResPixelBuffer destination{picture.data(), pitch, k2vuy, width, height};
        ASSERT_GT(decodeProResFrameDriver(*driver, clip.frames[0].data(), int32_t(clip.frames[0].size()), destination,
                                          c.mode, true),
                  0)
            << "mode " << c.mode;
        // A field decoded alone is the first field's rows, scaled.
        const bool field = c.clip == &*topFirst_;
        const double psnr = lumaPsnr(picture, pitch, width, height, clip, c.hShift, field ? c.vShift - 1 : c.vShift,
                                     0, field ? 2 : 1);
        EXPECT_GE(psnr, c.mode == 7 ? 20.0 : 28.0) << "mode " << c.mode << (field ? " field" : "");
    }
}

// Formats packed only whole-size are refused at a reduced size instead of overrunning it.
TEST_F(ProResDecoderTest, ReducedSizeIntoFullSizeOnlyFormatsIsRefused)
{
    const std::vector<uint8_t>& frame = progressive_->frames[0];
    EXPECT_EQ(kProResNoKernel, resultOf(frame, kV210, 64, 32, 64 * 4, kProResDecodeHalfSize));
    EXPECT_EQ(kProResNoKernel, resultOf(frame, kV216, 128, 32, 128 * 4, kProResDecodeHalfHeight));
    EXPECT_GT(resultOf(frame, k2vuy, 64, 32, 64 * 2, kProResDecodeHalfSize), 0);
}

// 4:4:4 frames, with and without alpha, decode into the 4:2:2 formats (the alpha channel is
// not decoded for them) and into formats with alpha.
TEST_F(ProResDecoderTest, ChromaFormat444AndAlpha)
{
    for (const ProResClip* clip : {&*chroma444_, &*alpha444_}) {
        const std::vector<uint8_t>& frame = clip->frames[0];
        EXPECT_EQ(kProResNoKernel, resultOf(frame, kL302, 64, 32, 64 * 4));
        EXPECT_EQ(kProResNoKernel, resultOf(frame, proResFourcc("abcd"), 64, 32, 64 * 4));
        int32_t result = 0;
        const std::vector<uint8_t> picture = decode(frame, kV210, 64, 32, 11 * 16, 0, &result);
        ASSERT_EQ(int32_t(frame.size()), result);
        // Luma does not depend on how FFmpeg's reference subsampled the chroma.
        int maxDifference = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint32_t word;
                const int sample = (x / 6) * 12 + 2 * (x % 6) + 1;
                std::memcpy(&word, picture.data() + size_t(y) * 11 * 16 + size_t(sample / 3) * 4, 4);
                const int ours = int((word >> (10 * (sample % 3))) & 1023);
                maxDifference = std::max(maxDifference, std::abs(ours - int(clip->reference[0][size_t(y) * 64 + x])));
            }
        }
        EXPECT_LE(maxDifference, 2);
    }
    std::vector<uint8_t> picture(64 * 4 * 32);
    ProResPixelBuffer destination{picture.data(), 64 * 4, kY408, 64, 32};
    const std::vector<uint8_t>& frame = alpha444_->frames[0];
    EXPECT_EQ(int32_t(frame.size()), decodeProResFrame(decoder_, frame.data(), int32_t(frame.size()), &destination, 0, 0));
}

// A frame with a slice that cannot be decoded is reported, and the slice's part of the picture
// comes out black: not what a worker's row buffer held before (through the row buffer, "v210"
// and RGB from 4:2:2, even right after another frame filled the buffers with picture rows), nor
// what the destination held (formats written directly).
TEST_F(ProResDecoderTest, UndecodableSliceIsReportedAndComesOutBlack)
{
    const std::vector<uint8_t>& frame = progressive_->frames[0];
    std::vector<uint8_t> damaged = frame;
    const size_t picture = 8 + 148;
    const size_t sliceCount = size_t(damaged[picture + 5]) << 8 | damaged[picture + 6];
    const int32_t slicePixels = 16 << (damaged[picture + 7] >> 4); // the first slice's width
    damaged[picture + (damaged[picture] >> 3) + 2 * sliceCount] = 0; // its header size 0
    ASSERT_LE(slicePixels, 128);

    int32_t result = 0;
    decode(frame, kV210, 128, 64, 22 * 16, 0, &result);
    ASSERT_GT(result, 0);
    std::vector<uint8_t> v210 = decode(damaged, kV210, 128, 64, 22 * 16, 0, &result);
    ASSERT_EQ(kProResDamagedSlices, result);
    auto code = [&](int32_t y, int sample) {
        uint32_t word;
        std::memcpy(&word, v210.data() + size_t(y) * 22 * 16 + size_t(sample / 3) * 4, 4);
        return int((word >> (10 * (sample % 3))) & 1023);
    };
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < slicePixels; ++x) {
            const int sample = (x / 6) * 12 + 2 * (x % 6); // the pair's Cb (or Cr), then Y
            ASSERT_EQ(64, code(y, sample + 1)) << "luma of pixel " << x << " line " << y;
            ASSERT_EQ(512, code(y, sample)) << "chroma of pixel " << x << " line " << y;
        }
    }

    decode(frame, kArgb, 128, 64, 128 * 4, 0, &result);
    ASSERT_GT(result, 0);
    const std::vector<uint8_t> argb = decode(damaged, kArgb, 128, 64, 128 * 4, 0, &result);
    ASSERT_EQ(kProResDamagedSlices, result);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < slicePixels; ++x) {
            const uint8_t* pixel = argb.data() + size_t(y) * 128 * 4 + size_t(x) * 4;
            ASSERT_TRUE(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 0)
                << "pixel " << x << " line " << y;
        }
    }
    // The other slices still decode.
    const auto line16 = argb.begin() + 16 * 128 * 4;
    EXPECT_TRUE(std::any_of(line16, line16 + 128 * 4, [](uint8_t b) { return b != 0 && b != 255; }));

    // Written directly: "2vuy" black is Cb 128, Y 16, Cr 128, Y 16 (the destination starts 0xAB).
    const std::vector<uint8_t> yuv = decode(damaged, k2vuy, 128, 64, 128 * 2, 0, &result);
    ASSERT_EQ(kProResDamagedSlices, result);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < slicePixels * 2; ++x)
            ASSERT_EQ(x % 2 ? 16 : 128, yuv[size_t(y) * 256 + size_t(x)]) << "byte " << x << " line " << y;
    }
}

// With alpha decoded, an undecodable slice is black and opaque.
TEST_F(ProResDecoderTest, UndecodableSliceWithAlphaIsOpaqueBlack)
{
    std::vector<uint8_t> damaged = alpha444_->frames[0];
    const size_t picture = 8 + 148;
    const size_t sliceCount = size_t(damaged[picture + 5]) << 8 | damaged[picture + 6];
    const int32_t slicePixels = std::min(64, 16 << (damaged[picture + 7] >> 4));
    damaged[picture + (damaged[picture] >> 3) + 2 * sliceCount] = 0; // the first slice's header size 0
    std::vector<uint8_t> y408(64 * 4 * 32, 0xAB);
    ProResPixelBuffer destination{y408.data(), 64 * 4, kY408, 64, 32};
    ASSERT_EQ(kProResDamagedSlices,
              decodeProResFrame(decoder_, damaged.data(), int32_t(damaged.size()), &destination, 0, 0));
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < slicePixels; ++x) {
            const uint8_t* p = y408.data() + size_t(y) * 256 + size_t(x) * 4;
            ASSERT_TRUE(p[0] == 255 && p[1] == 16 && p[2] == 128 && p[3] == 128) << "pixel " << x << " line " << y;
        }
    }
}

// The same for a 4:2:2 frame decoded to RGB through the row buffer: the damaged slice's alpha
// must not keep the transparent alpha the intact frame left in the worker's alpha plane.
TEST_F(ProResDecoderTest, Undecodable422SliceWithAlphaIsOpaqueBlack)
{
    const std::vector<uint8_t> intact = withTransparentAlpha(progressive_->frames[0]);
    std::vector<uint8_t> damaged = intact;
    const size_t picture = 8 + (size_t(damaged[8]) << 8 | damaged[9]);
    const size_t sliceCount = size_t(damaged[picture + 5]) << 8 | damaged[picture + 6];
    const int32_t slicePixels = std::min(128, 16 << (damaged[picture + 7] >> 4));
    damaged[picture + (damaged[picture] >> 3) + 2 * sliceCount] = 0; // the first slice's header size 0
    for (const auto& [simd, format] : {std::pair{false, kArgb}, std::pair{true, kArgb}, std::pair{false, kBgra},
                                       std::pair{true, kBgra}, std::pair{false, kB64a}, std::pair{true, kB64a}}) {
        SCOPED_TRACE(testing::Message() << (simd ? "vector " : "scalar ") << format);
        setProResScalarOnly(!simd);
        const int32_t bytes = format == kB64a ? 8 : 4;
        std::vector<uint8_t> rgb(size_t(128 * bytes) * 64, 0xAB);
        ProResPixelBuffer destination{rgb.data(), 128 * bytes, format, 128, 64};
        ASSERT_EQ(int32_t(intact.size()),
                  decodeProResFrame(decoder_, intact.data(), int32_t(intact.size()), &destination, 0, 0));
        const size_t alphaAt = format == kBgra ? 3 : 0;
        ASSERT_EQ(0, rgb[alphaAt]) << "the intact frame decodes transparent";
        ASSERT_EQ(kProResDamagedSlices,
                  decodeProResFrame(decoder_, damaged.data(), int32_t(damaged.size()), &destination, 0, 0));
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < slicePixels; ++x) {
                const uint8_t* p = rgb.data() + size_t(y) * size_t(128 * bytes) + size_t(x * bytes);
                for (int32_t b = 0; b < bytes; ++b) {
                    const bool alpha = format == kB64a ? b < 2 : size_t(b) == alphaAt;
                    ASSERT_EQ(alpha ? 255 : 0, p[b]) << "pixel " << x << " line " << y << " byte " << b;
                }
            }
        }
        const size_t nextSlice = slicePixels < 128 ? size_t(slicePixels * bytes) : size_t(16 * 128 * bytes);
        ASSERT_EQ(0, rgb[nextSlice + alphaAt]) << "the next slice keeps its alpha";
    }
    setProResScalarOnly(false);
}

// The compact frame header carries no matrices: such a frame decodes like the same pictures
// behind a full header that loads none.
TEST_F(ProResDecoderTest, CompactHeaderFrame)
{
    std::vector<uint8_t> full = progressive_->frames[0];
    full[27] = 0; // no matrices loaded
    const std::vector<uint8_t> pictures(full.begin() + 156, full.end());
    // The pictures after a 24-byte header (copied in: g++ 12 at -O2 takes an insert into a
    // vector this short for an overflow and warns).
    std::vector<uint8_t> compact(24 + pictures.size(), 0);
    std::copy(pictures.begin(), pictures.end(), compact.begin() + 24);
    compact[4] = 1;
    compact[5] = 18;
    compact[6] = full[16];
    compact[7] = full[17];
    compact[8] = full[18];
    compact[9] = full[19];
    compact[16] = 0; // progressive
    compact[17] = 0x80;
    setBe32(compact, 0, uint32_t(compact.size()));
    int32_t a = 0, b = 0;
    const auto expected = decode(full, kV216, 128, 64, 512, 0, &a);
    const auto actual = decode(compact, kV216, 128, 64, 512, 0, &b);
    EXPECT_EQ(int32_t(full.size()), a);
    EXPECT_EQ(int32_t(compact.size()), b);
    EXPECT_EQ(expected, actual);
}
