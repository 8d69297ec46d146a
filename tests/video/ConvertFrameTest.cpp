// Frame conversion between video standards on synthetic frames with known results, run on a
// small thread pool (and without one) in stripes.

#include "VideoTestUtil.h"
#include "base/TSYThreadPoolImpl.h"
#include "utils/FrameGeometry.h"
#include "video/BilinearScalers.h"
#include "video/ConvertFrame.h"
#include "video/FrameHalver.h"
#include "video/VideoSimd.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vt;
using namespace TsyResolution;
using namespace TsyPixelFormat;

namespace {

// Lines lie pitch bytes apart in one block. line(y) does no range check, so y must stay below
// height.
struct Frame {
    int32_t width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bytes;
    uint8_t* line(int y) { return bytes.data() + size_t(y) * pitch; }
    const uint8_t* line(int y) const { return bytes.data() + size_t(y) * pitch; }
};

// The default fill of 0xA5 marks bytes that a conversion has not written, which later comparisons
// look for. The interlaced flag is fetched only because the geometry call returns it.
Frame frame(TessarayResolution_t resolution, TessarayPixelFormat_t format, uint8_t fill = 0xA5)
{
    Frame f;
    bool interlaced;
    getFrameGeometry(f.width, f.height, interlaced, resolution);
    f.pitch = getPitch(format, f.width);
    f.bytes.assign(size_t(f.pitch) * f.height, fill);
    return f;
}

// YUV8 frame of one colour per line, from colourOf(y) = {Cb, Y, Cr}.
template <typename Colour>
Frame yuv8Frame(TessarayResolution_t resolution, Colour colourOf)
{
    Frame f = frame(resolution, YUV8);
    for (int y = 0; y < f.height; ++y) {
        const auto c = colourOf(y);
        // Each step writes one 4-byte group, Cb Y Cr Y, for two pixels that share their chroma.
        // Bytes past the last pair keep the fill.
        for (int x = 0; x < f.width / 2; ++x) {
            uint8_t* p = f.line(y) + 4 * x;
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[1];
        }
    }
    return f;
}

using Colour = std::array<uint8_t, 3>;
constexpr Colour kBlack{128, 16, 128};

bool lineIs(const Frame& f, int y, int fromPixel, int toPixel, Colour c)
{
    for (int x = fromPixel; x < toPixel; ++x) {
        const uint8_t* p = f.line(y) + 2 * x;
        // An even pixel holds Cb and Y, an odd one Cr and Y, so the other chroma sample lies two
        // bytes ahead or behind. Pixel 3 starts at byte 6: its Cr is there, its Cb at byte 4.
        if (p[1] != c[1] || p[x % 2 ? -2 : 0] != c[0] || p[x % 2 ? 0 : 2] != c[2])
            return false;
    }
    return true;
}

// Installs the pool for each test and takes it out in TearDown, which runs before the pool member
// is destroyed, so the global setting does not outlive the pool.
class ConvertFrameTest : public ::testing::Test {
protected:
    void SetUp() override { setVideoThreadPool(&pool); }
    void TearDown() override { setVideoThreadPool(nullptr); }
    TSYThreadPoolImpl pool{4};
};

} // namespace

TEST_F(ConvertFrameTest, EqualGeometryCopiesWhateverTheAspectMode)
{
    // The codes differ within each pair but the frame sizes match, so a plain copy is expected:
    // random bytes must arrive unchanged, including the bits that v210 leaves unused.
    const struct {
        TessarayResolution_t from, to;
    } rows[] = {{HD1080i, HD1080p}, {NTSC, NTSCp}, {12, NTSC}, {PAL, 14}};
    for (const auto& row : rows)
        for (int aspect : {0, 2, 5}) {
            Frame src = frame(row.from, YUV10);
            src.bytes = randomBytes(src.bytes.size(), uint32_t(row.from));
            Frame dst = frame(row.to, YUV10);
            EXPECT_TRUE(canConvertFrame(YUV10, YUV10, row.from, row.to, aspect));
            EXPECT_TRUE(ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV10, YUV10, row.from, row.to, aspect, 4));
            EXPECT_EQ(dst.bytes, src.bytes) << row.from << "->" << row.to;
        }
}

TEST_F(ConvertFrameTest, UnsupportedCombinationsAreRefusedAndLeaveTheDestinationAlone)
{
    // A 4096-pixel v210 line takes 86 blocks of 128 bytes, 11008 in all, so 2160 such lines are
    // enough source for each row of the table.
    const auto src = randomBytes(size_t(11008) * 2160, 1);
    // Refusal can hang on the sizes, the aspect mode or the formats. HD1080i to HD1080p is refused
    // here for mixing YUV8 with YUV10; the test above accepts the same sizes with YUV10 on both
    // sides.
    const struct {
        TessarayResolution_t from, to;
        TessarayPixelFormat_t srcFormat, dstFormat;
        int aspect;
    } rows[] = {
        {DCI4K, HD1080p, YUV8, YUV8, 2},   {DCI4K, UHD, YUV8, YUV8, 3},      {DCI4K, UHD, YUV8, YUV8, 0},
        {DCI4K, HD720p, YUV8, YUV8, 1},    {HD1080i, NTSC, YUV8, YUV8, 3},   {HD1080i, NTSC, RGB10, RGB10, 5},
        {NTSC, HD1080i, YUV10, YUV10, 0},  {UHD, HD1080i, YUV8, YUV10, 0},   {HD1080i, HD1080p, YUV8, YUV10, 0},
        {UHD, HD720p, YUV8, YUV8, 0},      {DCI2K, DCI4K, YUV8, YUV8, 0},    {DCI4K, 17, YUV8, YUV8, 1},
    };
    for (const auto& row : rows) {
        Frame dst = frame(row.to, row.dstFormat);
        EXPECT_FALSE(canConvertFrame(row.srcFormat, row.dstFormat, row.from, row.to, row.aspect))
            << row.from << "->" << row.to;
        EXPECT_FALSE(
            ConvertFrame(src.data(), dst.bytes.data(), row.srcFormat, row.dstFormat, row.from, row.to, row.aspect, 4));
        EXPECT_EQ(dst.bytes, std::vector<uint8_t>(dst.bytes.size(), 0xA5)) << row.from << "->" << row.to;
    }
}

TEST_F(ConvertFrameTest, LetterboxTo1080SdHasBlackBarsAboveAndBelow)
{
    const Colour grey{128, 150, 128}; // neutral: the same under every matrix
    const Frame src = yuv8Frame(HD1080i, [&](int) { return grey; });
    // 720 pixels at 16:9 make 405 lines. NTSC has 486 - 405 = 81 left and PAL 576 - 405 = 171;
    // both are odd, and the extra line goes to the bottom bar.
    for (auto [to, top, bottom] : {std::tuple{NTSC, 40, 41}, std::tuple{PAL, 85, 86}}) {
        Frame dst = frame(to, YUV8);
        ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV8, YUV8, HD1080i, to, 5, 4);
        for (int y = 0; y < dst.height; ++y) {
            const bool bar = y < top || y >= dst.height - bottom;
            ASSERT_TRUE(lineIs(dst, y, 0, dst.width, bar ? kBlack : grey)) << to << " line " << y;
        }
        EXPECT_EQ(dst.height - top - bottom, 405);
    }
}

TEST_F(ConvertFrameTest, CentreCutTakesTheMiddleOf1080)
{
    // Columns outside the cut are dark; the picture must be all light grey (neutral greys are
    // the same under every matrix).
    const Colour grey{128, 150, 128}, red{128, 60, 128};
    // The NTSC cut is centred: (1920 - 1600) / 2 = 160. For PAL the same sum gives 285, and the
    // cut starts at 284, an even column where a chroma pair begins.
    for (auto [to, left, width] : {std::tuple{PAL, 284, 1350}, std::tuple{NTSC, 160, 1600}}) {
        Frame src = yuv8Frame(HD1080p, [&](int) { return red; });
        // Lightens the cut a pixel pair at a time, for PAL pairs 142 to 816. A filter that gave
        // weight to columns outside the cut would darken the edge pixels and fail lineIs.
        for (int y = 0; y < src.height; ++y)
            for (int x = left / 2; x < (left + width) / 2; ++x)
                std::copy_n(std::array<uint8_t, 4>{grey[0], grey[1], grey[2], grey[1]}.begin(), 4, src.line(y) + 4 * x);
        Frame dst = frame(to, YUV8);
        ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV8, YUV8, HD1080p, to, 4, 4);
        for (int y = 0; y < dst.height; ++y)
            ASSERT_TRUE(lineIs(dst, y, 0, dst.width, grey)) << to << " line " << y;
    }
}

TEST_F(ConvertFrameTest, V210To1080SdIsThe8BitConversionInTenBits)
{
    // A detailed 8-bit picture and the same in v210 (each sample times 4): the filtered
    // reduction of the 10-bit samples rounds to the 8-bit result times 4 within half an 8-bit
    // code, and the re-coding for the SD matrix rounds both alike within a code, so a cut that
    // started anywhere else than the 8-bit one, or a bar of the wrong height, shows.
    Frame src8 = frame(HD1080i, YUV8);
    src8.bytes = randomBytes(src8.bytes.size(), 16);
    Frame src10 = frame(HD1080i, YUV10);
    // Sample s counts Cb, Y, Cr, Y along the line in both layouts, so one index serves the YUV8
    // byte and the 10-bit v210 field.
    for (int y = 0; y < src8.height; ++y)
        for (int s = 0; s < 2 * src8.width; ++s)
            v210Put(src10.line(y), s, uint32_t(src8.line(y)[s]) * 4);
    const struct {
        TessarayResolution_t to;
        int aspect, top, bottom;
    } rows[] = {{NTSC, 5, 40, 41}, {PAL, 5, 85, 86}, {NTSCp, 4, 0, 0}, {PAL, 4, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "to " << row.to << ", aspect mode " << row.aspect);
        Frame dst8 = frame(row.to, YUV8);
        Frame dst10 = frame(row.to, YUV10);
        ConvertFrame(src8.bytes.data(), dst8.bytes.data(), YUV8, YUV8, HD1080i, row.to, row.aspect, 4);
        ConvertFrame(src10.bytes.data(), dst10.bytes.data(), YUV10, YUV10, HD1080i, row.to, row.aspect, 4);
        int blackTop = 0, blackBottom = 0;
        for (int y = 0; y < dst10.height; ++y) {
            bool black = true;
            for (int s = 0; s < dst10.pitch / 16 * 12; ++s) {
                const uint32_t v = v210Get(dst10.line(y), s);
                // Black in ten bits is the 8-bit value times 4: luma 16 becomes 64 on odd samples,
                // chroma 128 becomes 512 on even ones. One differing sample rules the line out as
                // bar.
                black = black && v == (s % 2 ? 64u : 512u);
                if (s < 2 * dst8.width) {
                    // For example, 603 / 4 = 150.75 rounds to 151, so an 8-bit result of 150, 151
                    // or 152 passes.
                    ASSERT_NEAR(int(std::lround(v / 4.0)), int(dst8.line(y)[s]), 1) << "line " << y << ", sample " << s;
                }
            }
            (y < dst10.height / 2 ? blackTop : blackBottom) += black;
        }
        // Bars are counted by the half of the frame they lie in, so a picture shifted up or down
        // fails even though its total of black lines is right.
        EXPECT_EQ(blackTop, row.top);
        EXPECT_EQ(blackBottom, row.bottom);
        Frame calling = frame(row.to, YUV10); // no stripes: all on the calling thread
        ConvertFrame(src10.bytes.data(), calling.bytes.data(), YUV10, YUV10, HD1080i, row.to, row.aspect, 0);
        EXPECT_EQ(calling.bytes, dst10.bytes);
    }
}

TEST_F(ConvertFrameTest, SdTo1080PillarboxesEachFieldApart)
{
    const Colour even{128, 60, 128}, odd{128, 200, 128}; // neutral: the same under every matrix
    const Frame src = yuv8Frame(NTSC, [&](int y) { return y % 2 ? odd : even; });
    Frame dst = frame(HD1080i, YUV8);
    ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV8, YUV8, NTSC, HD1080i, 0, 4);
    for (int y = 0; y < 1080; ++y) {
        // A 4:3 picture 1080 lines high is 1440 wide, which leaves (1920 - 1440) / 2 = 240 black
        // columns on each side.
        ASSERT_TRUE(lineIs(dst, y, 0, 240, kBlack)) << y;
        ASSERT_TRUE(lineIs(dst, y, 240, 1680, y % 2 ? odd : even)) << y; // field 1 from field 1 only
        ASSERT_TRUE(lineIs(dst, y, 1680, 1920, kBlack)) << y;
    }
    // NTSCp to 1080p: the whole frame, so the fields blend.
    Frame progressive = frame(HD1080p, YUV8);
    ConvertFrame(src.bytes.data(), progressive.bytes.data(), YUV8, YUV8, NTSCp, HD1080p, 0, 4);
    EXPECT_TRUE(lineIs(progressive, 0, 0, 240, kBlack));
    EXPECT_FALSE(lineIs(progressive, 1, 240, 1680, odd));
    // Code 13 to 1080i: stretched over the full width, field by field.
    Frame stretched = frame(HD1080i, YUV8);
    ConvertFrame(src.bytes.data(), stretched.bytes.data(), YUV8, YUV8, 13, HD1080i, 0, 4);
    // At the first and last lines a filter runs out of neighbours in its own field; reaching into
    // the other field instead would change the colour here.
    EXPECT_TRUE(lineIs(stretched, 0, 0, 1920, even));
    EXPECT_TRUE(lineIs(stretched, 1079, 0, 1920, odd));
}

TEST_F(ConvertFrameTest, StripeCountsGiveTheSameBytes)
{
    const Frame src = [] {
        Frame f = frame(HD1080p, YUV10);
        f.bytes = randomBytes(f.bytes.size(), 3);
        return f;
    }();
    std::vector<uint8_t> reference;
    // The first pass, with 0 stripes, sets the reference. The others go from one stripe to 100,
    // far more than the 4 the pool is built with.
    for (int stripes : {0, 1, 2, 4, 16, 64, 100}) {
        Frame dst = frame(NTSC, YUV10);
        scaleFrameStriped(src.bytes.data(), dst.bytes.data(), 1920, 1080, 720, 486, src.pitch, dst.pitch, kFamilyV210,
                          stripes);
        if (reference.empty())
            reference = dst.bytes;
        EXPECT_EQ(dst.bytes, reference) << stripes;
    }
    setVideoThreadPool(nullptr); // no pool: the calling thread does it all
    Frame dst = frame(NTSC, YUV10);
    scaleFrameStriped(src.bytes.data(), dst.bytes.data(), 1920, 1080, 720, 486, src.pitch, dst.pitch, kFamilyV210, 4);
    EXPECT_EQ(dst.bytes, reference);
}

TEST_F(ConvertFrameTest, HalvingTakesEvenLinesAndPixels)
{
    // UHD YUV8 to 1080: each line of the source is one value, so line y must come from line 2y.
    Frame src = frame(UHD, YUV8);
    for (int y = 0; y < src.height; ++y)
        std::fill_n(src.line(y), src.pitch, uint8_t(y * 7));
    Frame dst = frame(HD1080p, YUV8);
    ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV8, YUV8, UHD, HD1080p, 0, 4);
    for (int y = 0; y < 1080; ++y)
        ASSERT_EQ(std::vector<uint8_t>(dst.line(y), dst.line(y) + dst.pitch), std::vector<uint8_t>(dst.pitch, uint8_t(y * 14)));
    // Within a line: YUV8 pixel x from pixel 2x with the chroma of pixel 4k; RGB10 from 2x + 1.
    const auto yuv = randomBytes(64, 4);
    std::vector<uint8_t> half(32);
    halveLineYuv8(yuv.data(), half.data(), 32);
    // Byte 5 is the luma of the third pixel in the group of four. For i = 7 the index is 8 + 5 =
    // 13, the luma of source pixel 6.
    for (int i = 0; i < 32; ++i) // bytes 0, 1, 2 and 5 of every 8
        EXPECT_EQ(half[size_t(i)], yuv[size_t(i / 4 * 8 + (i % 4 == 3 ? 5 : i % 4))]) << i;
    const auto rgb = randomBytes(64, 5);
    halveLineRgb10(rgb.data(), half.data(), 16);
    // Whole 4-byte pixels are taken, the second of each pair: i = 5 reads byte 8 + 4 + 1 = 13,
    // which belongs to source pixel 3.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(half[size_t(i)], rgb[size_t(i / 4 * 8 + 4 + i % 4)]) << i;
}

TEST_F(ConvertFrameTest, V210HalvingOfA4096PixelLine)
{
    const auto src = randomV210(4096, 2, 6);
    std::vector<uint8_t> dst(size_t(v210Pitch(2048)) * 1, 0xA5);
    halveFrameStriped(src.data(), dst.data(), 4096, 2, v210Pitch(4096), v210Pitch(2048), kFamilyV210, 0);
    // Sample 2x + 1 is the luma of pixel x and comes from pixel 2x. Chroma is checked once per
    // pair: for x = 2, samples 4 and 6 come from 8 and 10, the Cb and Cr stored with source pixel
    // 4.
    for (int x = 0; x < 2048; ++x) {
        ASSERT_EQ(v210Get(dst.data(), 2 * x + 1), v210Get(src.data(), 4 * x + 1)) << x;
        if (x % 2 == 0) {
            ASSERT_EQ(v210Get(dst.data(), 2 * x), v210Get(src.data(), 4 * x)) << x;
            ASSERT_EQ(v210Get(dst.data(), 2 * x + 2), v210Get(src.data(), 4 * x + 2)) << x;
        }
    }
    // Past 2048 pixels the last group keeps its contents.
    EXPECT_EQ(v210Get(dst.data(), 2 * 2048), v210Get(std::vector<uint8_t>(16, 0xA5).data(), 1));
}

TEST_F(ConvertFrameTest, HalvingTwinsAgree)
{
    if (!videoSimdEnabled())
        GTEST_SKIP() << "no SSE4.1 on this processor";
    // 44 pixels do not fill whole v210 groups of six and 1926 do not fill whole 48-pixel blocks,
    // so leftovers are compared too. The v210 pitch exceeds the 2 bytes a pixel of YUV8, so one
    // buffer size serves both functions.
    for (int width : {3840, 4096, 1926, 44}) {
        const auto src = randomBytes(size_t(v210Pitch(width)), uint32_t(width));
        for (auto halve : {halveLineYuv8, halveLineV210}) {
            std::vector<uint8_t> vec(size_t(v210Pitch(width)), 0xA5), sca = vec;
            halve(src.data(), vec.data(), width);
            // The switch is global, so it goes back on before the comparison and a mismatch cannot
            // leave it off for later tests.
            setVideoSimdEnabled(false);
            halve(src.data(), sca.data(), width);
            setVideoSimdEnabled(true);
            EXPECT_EQ(vec, sca) << width;
        }
    }
}

TEST_F(ConvertFrameTest, CropsTakeTheCentre)
{
    // 4K to UHD in v210: 21 whole groups (336 bytes) in, the destination pitch copied.
    Frame src = frame(DCI4K, YUV10);
    src.bytes = randomBytes(src.bytes.size(), 7);
    Frame dst = frame(UHD, YUV10);
    ConvertFrame(src.bytes.data(), dst.bytes.data(), YUV10, YUV10, DCI4K, UHD, 1, 4);
    // The exact centre is 128 pixels in, which is no group boundary. 21 groups make 126 pixels,
    // the nearest boundary below, so bytes can be copied without repacking samples.
    for (int y = 0; y < 2160; y += 97)
        ASSERT_TRUE(std::equal(dst.line(y), dst.line(y) + dst.pitch, src.line(y) + 336)) << y;
    // 2K to 1080 in YUV8: 64 pixels in, 1920 pixels copied.
    Frame src2k = frame(DCI2K, YUV8);
    src2k.bytes = randomBytes(src2k.bytes.size(), 8);
    Frame dst1080 = frame(HD1080p, YUV8);
    ConvertFrame(src2k.bytes.data(), dst1080.bytes.data(), YUV8, YUV8, DCI2K, HD1080p, 0, 4);
    for (int y = 0; y < 1080; y += 53)
        ASSERT_TRUE(std::equal(dst1080.line(y), dst1080.line(y) + 3840, src2k.line(y) + 128)) << y;
}

TEST_F(ConvertFrameTest, FourKTo1080ByAspectMode)
{
    // This colour is not neutral, so finding it unchanged also shows that 4K to 1080 applies no
    // change of colour matrix.
    const Colour grey{90, 150, 200};
    const Frame src = yuv8Frame(DCI4K, [&](int) { return grey; });
    Frame letterboxed = frame(HD1080p, YUV8);
    ConvertFrame(src.bytes.data(), letterboxed.bytes.data(), YUV8, YUV8, DCI4K, HD1080p, 5, 4);
    for (int y = 0; y < 1080; ++y)
        ASSERT_TRUE(lineIs(letterboxed, y, 0, 1920, y < 34 || y >= 1046 ? kBlack : grey)) << y;
    // v210: the black lines fill the whole pitch.
    Frame srcV210 = frame(DCI4K, YUV10, 0);
    Frame v210 = frame(HD1080p, YUV10);
    letterbox4kTo1080V210(srcV210.bytes.data(), v210.bytes.data(), srcV210.pitch, v210.pitch, 4);
    for (int s = 0; s < v210.pitch / 16 * 12; ++s)
        ASSERT_EQ(v210Get(v210.line(1079), s), s % 2 ? 64u : 512u) << s;
    // Crop then halve: the centre 3840 columns, 128 pixels in.
    Frame ramp = frame(DCI4K, YUV8);
    // Luma rises by one every 16 columns, so a value tells which column it came from. Output pixel
    // 0 reads column 128 and expects 8; starting one column earlier would give 7.
    for (int y = 0; y < 2160; ++y)
        for (int x = 0; x < 4096; ++x)
            ramp.line(y)[2 * x + 1] = uint8_t(x / 16);
    Frame halved = frame(HD1080p, YUV8);
    ConvertFrame(ramp.bytes.data(), halved.bytes.data(), YUV8, YUV8, DCI4K, HD1080p, 4, 4);
    for (int x = 0; x < 1920; x += 61)
        EXPECT_EQ(halved.line(500)[2 * x + 1], uint8_t((128 + 2 * x) / 16)) << x;
}

TEST_F(ConvertFrameTest, QuadSplitHalvesEachSourceIntoItsQuadrant)
{
    const Colour colours[] = {{100, 50, 100}, {120, 80, 130}, {140, 110, 160}};
    const Frame a = yuv8Frame(HD1080i, [&](int) { return colours[0]; });
    const Frame b = yuv8Frame(HD1080i, [&](int) { return colours[1]; });
    const Frame c = yuv8Frame(HD1080i, [&](int) { return colours[2]; });
    Frame dst = frame(HD1080i, YUV8);
    composeQuadSplit(a.bytes.data(), b.bytes.data(), c.bytes.data(), nullptr, dst.bytes.data(), HD1080i, YUV8);
    for (int y = 0; y < 1080; y += 7) {
        ASSERT_TRUE(lineIs(dst, y, 0, 960, colours[y < 540 ? 0 : 2])) << y;
        if (y < 540)
            ASSERT_TRUE(lineIs(dst, y, 960, 1920, colours[1])) << y;
        else
            ASSERT_EQ(std::vector<uint8_t>(dst.line(y) + 1920, dst.line(y) + 3840), std::vector<uint8_t>(1920, 0xA5));
    }
    // RGB10 is not composed even with all four sources given.
    Frame untouched = frame(HD1080i, RGB10);
    composeQuadSplit(a.bytes.data(), a.bytes.data(), a.bytes.data(), a.bytes.data(), untouched.bytes.data(), HD1080i, RGB10);
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(untouched.bytes.size(), 0xA5));
}

TEST_F(ConvertFrameTest, PlaneScalersInStripesMatchOneCall)
{
    const int sw = 1920, sh = 1080, dw = 1280, dh = 720;
    const auto luma = randomBytes(size_t(sw) * sh, 9);
    std::vector<uint8_t> striped(size_t(dw) * dh), whole(striped.size());
    scaleLumaPlaneStriped(luma.data(), striped.data(), sw, sh, dw, dh, sw, dw);
    scalePlane8(luma.data(), whole.data(), sw, sh, dw, dh, sw, dw, 0, dh, 16, false);
    EXPECT_EQ(striped, whole);
    // Chroma: half the luma sizes, full-width pitches.
    scaleChromaPlaneStriped(luma.data(), striped.data(), sw / 2, sh / 2, dw / 2, dh / 2, sw, dw);
    scaleChromaPairs8(luma.data(), whole.data(), sw / 2, sh / 2, dw / 2, dh / 2, sw, dw, 0, dh / 2, false);
    // The chroma calls write 640 pairs, 1280 bytes, on 360 lines. The lower half of both buffers
    // still holds the luma result, found equal above, so whole buffers can be compared.
    EXPECT_EQ(striped, whole);
}
