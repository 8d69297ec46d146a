// The converter against FFmpeg as the independent reference: its v210 and r210/r10k coders and
// its rawvideo formats. Lossless conversions must match exactly; where one side rounds and the
// other truncates, results agree within one code. RGB to 4:2:2 is checked on pictures whose
// pixel pairs share a colour (FFmpeg averages a pair's chroma, the converter takes the first
// pixel's), and 4:2:2 to RGB with FFmpeg told that the samples are full range (the converter
// adds chroma to luma without rescaling luma).

#include "CscTestUtil.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vt;

namespace {

constexpr int kHeight = 4;

std::string size(int width) { return std::to_string(width) + "x" + std::to_string(kHeight); }

// Converts `in` with ffmpeg from one rawvideo format (or coder) to another; empty on failure.
std::vector<uint8_t> ffmpegConvert(const TempFolder& dir, const std::vector<uint8_t>& in, const std::string& input,
                                   int width, const std::string& output, const std::string& filter = "")
{
    writeFileBytes(dir / "in.raw", in);
    const std::string args = input + " -s " + size(width) + " -i " + (dir / "in.raw") +
                             (filter.empty() ? "" : " -vf " + filter) + " " + output + " -f rawvideo " +
                             (dir / "out.raw");
    return ffmpeg(args) ? readFileBytes(dir / "out.raw") : std::vector<uint8_t>{};
}

// Inputs: v210 through its own demuxer, r210 in packets of four bytes a pixel.
const std::string kV210 = "-f v210";
const std::string kR210 = "-f rawvideo -pixel_format rgba -c:v r210";
std::string raw(const std::string& pixelFormat) { return "-f rawvideo -pixel_format " + pixelFormat; }

const std::string kExactScale = "scale=flags=neighbor+accurate_rnd+full_chroma_int+bitexact";

// Planar 16-bit little-endian 4:2:2 (yuv422p10le or yuv422p16le) from 4:2:2 samples in line
// order (Cb Y Cr Y ...), each shifted right by `shift`.
std::vector<uint8_t> toPlanar(const std::vector<uint16_t>& samples, int width, int shift)
{
    std::vector<uint8_t> out(size_t(width) * kHeight * 4);
    const size_t pixels = size_t(width) * kHeight;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t line = i / width, x = i % width, pair = line * width + x / 2 * 2;
        putLe16(&out[2 * i], samples[2 * i + 1] >> shift);
        if (x % 2 == 0) {
            putLe16(&out[2 * pixels + (i / 2) * 2], samples[2 * pair] >> shift);
            putLe16(&out[3 * pixels + (i / 2) * 2], samples[2 * pair + 2] >> shift);
        }
    }
    return out;
}

// 4:2:2 samples in line order from a v210 picture.
std::vector<uint16_t> v210Samples(const std::vector<uint8_t>& pic, int width)
{
    std::vector<uint16_t> s;
    for (int y = 0; y < kHeight; ++y)
        for (int i = 0; i < 2 * width; ++i)
            s.push_back(static_cast<uint16_t>(v210Get(&pic[size_t(y) * v210Pitch(width)], i)));
    return s;
}

int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int step = 1, int skip = -1)
{
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (skip < 0 || int(i % step) != skip)
            worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

int maxDifference16(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

std::vector<uint16_t> le16Values(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> v(bytes.size() / 2);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = le16(&bytes[2 * i]);
    return v;
}

// Random R210 words (top bits clear) whose pixel pairs share a colour when `pairs` is set.
std::vector<uint8_t> randomR210(int width, uint32_t seed, bool pairs)
{
    auto pic = randomBytes(size_t(width) * kHeight * 4, seed);
    for (size_t i = 0; i < pic.size(); i += 4) {
        pic[i] &= 0x3F;
        if (pairs && (i / 4) % 2)
            std::copy(&pic[i - 4], &pic[i], &pic[i]);
    }
    return pic;
}

// Each matrix of the converter with FFmpeg's name for it.
const struct {
    ColourMatrix matrix;
    const char* name;
} kMatrices[] = {{ColourMatrix::Bt601, "bt601"}, {ColourMatrix::Bt709, "bt709"}, {ColourMatrix::Bt2020, "bt2020"}};

class CscFfmpeg : public ::testing::Test {
protected:
    TempFolder dir;
};

} // namespace

TEST_F(CscFfmpeg, PackingV210MatchesTheV210Encoder)
{
    for (int width : {96, 20}) {
        const auto ref = randomV210(width, kHeight, 1);
        auto samples = v210Samples(ref, width);
        for (auto& s : samples) // the encoder keeps samples within 4..1019, the codes SDI allows
            s = static_cast<uint16_t>(std::clamp<int>(s, 4, 1019));
        const auto theirs = ffmpegConvert(dir, toPlanar(samples, width, 0), raw("yuv422p10le"), width, "-c:v v210");
        // From 16-bit and from two-plus-eight pictures of the same samples.
        std::vector<uint8_t> uyvy16(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            putLe16(&uyvy16[2 * i], samples[i] << 6);
        const auto ours = convertPicture(Uyvy16, V210, width, kHeight, uyvy16, 4 * width, v210Pitch(width), ref.size());
        ASSERT_EQ(theirs.size(), ref.size()) << width;
        EXPECT_EQ(v210Samples(ours, width), v210Samples(theirs, width)) << width;
        if (width % 48 == 0) {
            EXPECT_EQ(ours, theirs);
        }
        std::vector<uint8_t> split(size_t(width) * kHeight * 5 / 2);
        TessarayCSC toSplit(width, kHeight, false, V210, TwoPlusEight);
        toSplit.setDestination(split.data(), 2 * width);
        toSplit.convert(theirs.data(), v210Pitch(width));
        const auto joined = convertPicture(TwoPlusEight, V210, width, kHeight, split, 0, v210Pitch(width), ref.size());
        EXPECT_EQ(v210Samples(joined, width), samples) << width;
    }
}

TEST_F(CscFfmpeg, UnpackingV210MatchesTheV210Decoder)
{
    const int width = 96;
    const auto pic = randomV210(width, kHeight, 2);
    const auto theirs10 = ffmpegConvert(dir, pic, kV210, width, "-pix_fmt yuv422p10le");
    const auto theirs8 = ffmpegConvert(dir, pic, kV210, width, "-pix_fmt uyvy422", kExactScale);
    ASSERT_FALSE(theirs10.empty());
    ASSERT_FALSE(theirs8.empty());
    const auto ours16 = convertPicture(V210, Uyvy16, width, kHeight, pic, v210Pitch(width), 4 * width, size_t(width) * 4 * kHeight);
    EXPECT_EQ(toPlanar(le16Values(ours16), width, 6), theirs10); // lossless
    const auto ours8 = convertPicture(V210, Uyvy8, width, kHeight, pic, v210Pitch(width), 2 * width, size_t(width) * 2 * kHeight);
    EXPECT_LE(maxDifference(ours8, theirs8), 1); // truncation against rounding
}

TEST_F(CscFfmpeg, WideningUyvyMatchesFfmpegInEveryEightBitCode)
{
    const int width = 96;
    const auto uyvy = randomBytes(size_t(width) * 2 * kHeight, 3);
    const auto theirs = ffmpegConvert(dir, uyvy, raw("uyvy422"), width, "-pix_fmt yuv422p16le", kExactScale);
    ASSERT_FALSE(theirs.empty());
    for (CscFormat wide : {V210, Uyvy16}) {
        const int pitch = wide == V210 ? v210Pitch(width) : 4 * width;
        const auto ours = convertPicture(Uyvy8, wide, width, kHeight, uyvy, 2 * width, pitch, size_t(pitch) * kHeight);
        std::vector<uint16_t> samples;
        if (wide == V210) {
            for (uint16_t s : v210Samples(ours, width))
                samples.push_back(static_cast<uint16_t>(s << 6));
        } else {
            samples = le16Values(ours);
        }
        const auto planar = le16Values(toPlanar(samples, width, 0));
        auto high = [](std::vector<uint16_t> v) {
            for (auto& s : v)
                s >>= 8;
            return v;
        };
        EXPECT_EQ(high(planar), high(le16Values(theirs))) << wide;
    }
}

TEST_F(CscFfmpeg, TenBitRgbRepackingMatchesTheR210AndR10kCoders)
{
    const int width = 64;
    const auto r210 = randomR210(width, 4, false);
    const auto dpx10 = ffmpegConvert(dir, r210, kR210, width, "-c:v r10k");
    const auto bgra = ffmpegConvert(dir, r210, kR210, width, "-pix_fmt bgra", kExactScale);
    const auto rgba64 = ffmpegConvert(dir, r210, kR210, width, "-pix_fmt rgba64le", kExactScale);
    ASSERT_FALSE(dpx10.empty() || bgra.empty() || rgba64.empty());
    const size_t pixels = size_t(width) * kHeight;
    EXPECT_EQ(convertPicture(R210, Dpx10, width, kHeight, r210, 4 * width, 4 * width, pixels * 4), dpx10);
    EXPECT_EQ(convertPicture(Dpx10, R210, width, kHeight, dpx10, 4 * width, 4 * width, pixels * 4), r210);
    const auto ours8 = convertPicture(R210, Bgra8, width, kHeight, r210, 4 * width, 4 * width, pixels * 4);
    EXPECT_LE(maxDifference(ours8, bgra, 4, 3), 1); // alpha aside
    const auto ours16 = convertPicture(R210, Argb16, width, kHeight, r210, 4 * width, 8 * width, pixels * 8);
    for (size_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c) // ARGB against RGBA, compared at 10 bits
            ASSERT_EQ(le16(&ours16[8 * p + 2 + 2 * c]) >> 6, le16(&rgba64[8 * p + 2 * c]) >> 6) << p;
    // Sixteen-bit RGB to BGRA, as a snapshot of an RGB12 frame.
    const auto snapshot = convertPicture(Rgb12, Bgra8, width, kHeight, ours16, 8 * width, 4 * width, pixels * 4);
    EXPECT_LE(maxDifference(snapshot, bgra, 4, 3), 1);
}

TEST_F(CscFfmpeg, RgbToYcbcrMatchesEachMatrixInStudioRange)
{
    const int width = 192; // r210 lines are whole multiples of 64 pixels
    const size_t pixels = size_t(width) * kHeight;
    const auto r210 = randomR210(width, 5, true);
    std::vector<uint8_t> bgra(pixels * 4);
    for (size_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c) // 8-bit picture of the same colours: B, G, R from bits 0, 10, 20
            bgra[4 * p + c] = static_cast<uint8_t>(be32(&r210[4 * p]) >> (10 * c + 2));
    const struct {
        CscFormat from;
        const std::vector<uint8_t>* src;
        std::string input;
    } sources[] = {{R210, &r210, kR210}, {Bgra8, &bgra, raw("bgra")}};
    for (const auto& m : kMatrices)
        for (const auto& s : sources) {
            const std::string scale = kExactScale + ":out_color_matrix=" + m.name;
            const auto theirs8 = ffmpegConvert(dir, *s.src, s.input, width, "-pix_fmt uyvy422", scale);
            const auto theirs10 = ffmpegConvert(dir, *s.src, s.input, width, "-c:v v210", scale);
            ASSERT_FALSE(theirs8.empty() || theirs10.empty());
            const int pitch = int(s.src->size()) / kHeight;
            const auto ours8 =
                convertPicture(s.from, Uyvy8, width, kHeight, *s.src, pitch, 2 * width, pixels * 2, 0xA5, m.matrix);
            const auto ours10 = convertPicture(s.from, V210, width, kHeight, *s.src, pitch, v210Pitch(width),
                                               theirs10.size(), 0xA5, m.matrix);
            EXPECT_LE(maxDifference(ours8, theirs8), 1) << s.input << " " << m.name;
            // The 8-bit integer weights, used at 10 bits, stay within one 8-bit code of the exact matrix.
            EXPECT_LE(maxDifference16(v210Samples(ours10, width), v210Samples(theirs10, width)), 4)
                << s.input << " " << m.name;
        }
}

TEST_F(CscFfmpeg, YcbcrToRgbMatchesTheMatrixWithinOneCode)
{
    const int width = 192; // r210 lines are whole multiples of 64 pixels
    const size_t pixels = size_t(width) * kHeight;
    auto uyvy = randomBytes(pixels * 2, 6);
    for (size_t i = 0; i < uyvy.size(); ++i) // studio range: luma 16-235, chroma 16-240
        uyvy[i] = static_cast<uint8_t>(16 + uyvy[i] % (i % 2 ? 220 : 225));
    const auto v210 = convertPicture(Uyvy8, V210, width, kHeight, uyvy, 2 * width, v210Pitch(width), size_t(v210Pitch(width)) * kHeight);
    for (const auto& m : kMatrices) {
        const std::string fullRange = kExactScale + ":in_range=pc:out_range=pc:in_color_matrix=" + m.name;
        const auto theirs = ffmpegConvert(dir, uyvy, raw("uyvy422"), width, "-pix_fmt bgra", fullRange);
        ASSERT_FALSE(theirs.empty());
        const auto ours =
            convertPicture(Uyvy8, Bgra8, width, kHeight, uyvy, 2 * width, 4 * width, pixels * 4, 0xA5, m.matrix);
        EXPECT_LE(maxDifference(ours, theirs), 1) << m.name;
        // Deeper samples through the fixed-point form: V210 to R210.
        const auto theirs10 = ffmpegConvert(dir, v210, kV210, width, "-c:v r210", fullRange);
        ASSERT_FALSE(theirs10.empty());
        const auto ours10 = convertPicture(V210, R210, width, kHeight, v210, v210Pitch(width), 4 * width, pixels * 4,
                                           0xA5, m.matrix);
        int worst = 0;
        for (size_t p = 0; p < pixels; ++p)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(be32(&ours10[4 * p]) >> (10 * c) & 0x3FF) -
                                                 int(be32(&theirs10[4 * p]) >> (10 * c) & 0x3FF)));
        // The matrix's own factors (1.4065, 1.779 ...) stay within one 8-bit code of the exact ones at 10 bits.
        EXPECT_LE(worst, 4) << m.name;
    }
}
