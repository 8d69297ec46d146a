// Output packers against the placement tables and worked values of their formats, for the scalar
// references and the SSE4.1 twins alike.

#include "../support/SeededRandom.h"
#include "PackerTestSupport.h"
#include "prores/OutputPackers.h"

#include <gtest/gtest.h>

#include <algorithm>

using F = PackerFamily;

namespace {

// The byte arrangements modelPixel can produce. Aycc8 and Aycc8FromBlack share the order A Y Cb Cr
// and differ only in the luma offset, 128 against 112.
enum class Layout { To2vuy, Aycc8, Aycc8FromBlack, V408, W216, V216, Y416, R4fl };

// One packer family with what the model needs to predict its output. `alpha` decides whether
// kernel and model both receive the alpha plane or both go without; `everyScale` is false for
// families that are run at scale index 0 only.
struct FamilyCase {
    PackerFamily family;
    Layout layout;
    bool alpha;
    bool everyScale;
};

// Only 4:2:2 families belong here, because samplesOf assumes two chroma positions per macroblock.
// The 4:4:4 families have a different block order and get their own test below.
const FamilyCase k422Families[] = {
    {F::Pack422To2vuy, Layout::To2vuy, false, true},
    {F::Pack422AlphaToY408, Layout::Aycc8, true, true},
    {F::Pack422ToY408, Layout::Aycc8, false, true},
    {F::Pack422AlphaToR408, Layout::Aycc8FromBlack, true, true},
    {F::Pack422ToR408, Layout::Aycc8FromBlack, false, true},
    {F::Pack422AlphaToV408, Layout::V408, true, false},
    {F::Pack422ToV408, Layout::V408, false, false},
    {F::Pack422ToW216, Layout::W216, false, false},
    {F::Pack422ToV216, Layout::V216, false, false},
    {F::Pack422AlphaToY416, Layout::Y416, true, false},
    {F::Pack422ToY416, Layout::Y416, false, false},
    {F::Pack422AlphaToR4fl, Layout::R4fl, true, false},
    {F::Pack422ToR4fl, Layout::R4fl, false, false},
};

// W216 and V216 fall under the 4: a pair is four 16-bit words, 8 bytes for two pixels.
int bytesPerPixel(Layout l) { return l == Layout::To2vuy ? 2 : l == Layout::Y416 ? 8 : l == Layout::R4fl ? 16 : 4; }

// Samples that no format clamps, so that the model below needs only the offsets.
int unclampedLimit(Layout l)
{
    // With s the sample, W216 writes (s + 512) * 64, so 400 gives 58368 and -400 gives 7168, both
    // inside its range. The 3000 of the wider formats gives at most 7096 * 8 = 56768. The 8-bit
    // layouts stay between -100 + 112 = 12 and 100 + 128 = 228.
    return l == Layout::W216 ? 400 : l == Layout::V216 || l == Layout::Y416 || l == Layout::R4fl ? 3000 : 100;
}

// Looks the kernel up by family first and scale index second; `simd` only chooses the table, so
// the same expectations apply to both implementations.
ProResOutputKernel packer(PackerFamily f, int scale, bool simd)
{
    return (simd ? ssePackers() : scalarPackers())[size_t(f)][size_t(scale)].any;
}

// The samples of pixel (x, y) of a 4:2:2 macroblock at scale (h, v): luma from Y0/Y1 (upper
// rows) or Y2/Y3 (lower rows) by column, chroma of its pair k = x / 2 and of the next pair (the
// line's last pair for the last pixel pair) from Cb0/Cr0 or Cb1/Cr1.
struct PixelSamples {
    // cbNext and crNext matter only for odd pixels of Y416 and R4fl, the layouts whose chroma is
    // interpolated.
    int luma, cb, cr, cbNext, crNext;
};

PixelSamples samplesOf(const int16_t* mb, int h, int v, int x, int y)
{
    // Blocks shrink with the scale and stay packed without gaps, in the order Y0 Y1 Y2 Y3 Cb0 Cr0
    // Cb1 Cr1. At full size, pixel (13, 10) has lower = 1 and r = 2: luma is sample 3 * 64 + 16 +
    // 5 = 213, and its Cb row starts at 6 * 64 + 16 = 400 with k = 6.
    const int w = 8 >> h, bh = 8 >> v, block = w * bh, lower = y / bh, r = y % bh;
    // The limit w - 1 keeps the last pair from reading into the next chroma row: at full size
    // pixels 14 and 15 both have k = 7 and next = 7. With one-sample blocks both indices are 0.
    const int k = x / 2, next = std::min(k + 1, w - 1);
    const int16_t* cb = mb + (4 + 2 * lower) * block + r * w;
    const int16_t* cr = cb + block;
    return {mb[(2 * lower + x / w) * block + r * w + x % w], cb[k], cr[k], cb[next], cr[next]};
}

// Stores the low byte first whatever the host's byte order; v must lie in 0..65535, since higher
// bits are dropped.
void put16(uint8_t* p, int v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The bytes of pixel x of a line; for the layouts by pixel pair ("2vuy", "w216", "v216") `out`
// is the pair's first byte.
void modelPixel(Layout l, uint8_t* out, const PixelSamples& s, bool odd, const uint8_t* alphaLine, int column)
{
    // Chroma scaled to 16 bits as Y416 stores it: sample 0 becomes 32768.
    const int cb13 = (s.cb + 4096) * 8, cr13 = (s.cr + 4096) * 8;
    // Kept as a factor, not a division by 8160: R4fl results are compared byte for byte, and the
    // two can round differently.
    const float k = 1.0f / 8160.0f;
    switch (l) {
    case Layout::To2vuy:
        // The even pixel writes the chroma for the whole pair and the odd one adds only its luma,
        // so each byte of Cb Y0 Cr Y1 is set once.
        if (!odd)
            out[0] = uint8_t(s.cb + 128), out[2] = uint8_t(s.cr + 128);
        out[odd ? 3 : 1] = uint8_t(s.luma + 128);
        break;
    case Layout::Aycc8:
    case Layout::Aycc8FromBlack: {
        // Without an alpha plane the pixel is opaque, 255.
        out[0] = alphaLine ? alphaLine[column] : 255;
        // The offset 112 is 128 - 16, which moves video black to zero: sample -112 is 16 in Aycc8
        // and 0 in Aycc8FromBlack.
        out[1] = uint8_t(s.luma + (l == Layout::Aycc8 ? 128 : 112));
        out[2] = uint8_t(s.cb + 128), out[3] = uint8_t(s.cr + 128);
        break;
    }
    case Layout::V408:
        out[0] = uint8_t(s.cb + 128), out[1] = uint8_t(s.luma + 128), out[2] = uint8_t(s.cr + 128);
        // Here opaque is 235 and not 255, and alpha comes last instead of first.
        out[3] = alphaLine ? alphaLine[column] : 235;
        break;
    case Layout::W216:
    case Layout::V216: {
        // The two formats take samples of different scale to the same 16-bit codes: black is -448
        // in W216 and -3584 in V216, and both give 4096.
        auto word = [l](int s) { return l == Layout::W216 ? (s + 512) * 64 : (s + 4096) * 8; };
        if (!odd)
            put16(out, word(s.cb)), put16(out + 4, word(s.cr));
        put16(out + (odd ? 6 : 2), word(s.luma));
        break;
    }
    case Layout::Y416:
        // Alpha takes two bytes per full-size column, low byte first, and passes through unscaled;
        // without a plane it is 65535.
        put16(out, alphaLine ? alphaLine[2 * column] | alphaLine[2 * column + 1] << 8 : 65535);
        put16(out + 2, (s.luma + 4096) * 8);
        // The mean is taken after scaling, so half a sample survives: Cb 10 and 11 become 32848
        // and 32856, and the odd pixel gets 32852. For the last pair both inputs are the same,
        // which leaves its own chroma.
        put16(out + 4, odd ? (cb13 + (s.cbNext + 4096) * 8 + 1) / 2 : cb13);
        put16(out + 6, odd ? (cr13 + (s.crNext + 4096) * 8 + 1) / 2 : cr13);
        break;
    case Layout::R4fl: {
        // Order A Y Cb Cr. Luma is offset by 512 less than chroma, so that black, sample -3584,
        // becomes 0.0.
        float px[4] = {1.0f, float(s.luma + 3584) * k, float(s.cb + 4096) * k, float(s.cr + 4096) * k};
        // The plane holds ready floats here, four bytes per column. Copying the bytes keeps any
        // bit pattern of the random alpha intact and needs no alignment.
        if (alphaLine)
            std::memcpy(&px[0], alphaLine + 4 * column, 4);
        // Scale, add, then halve: the order of the float steps is part of the expectation, because
        // the comparison is exact.
        if (odd) {
            px[2] = (px[2] + float(s.cbNext + 4096) * k) * 0.5f;
            px[3] = (px[3] + float(s.crNext + 4096) * k) * 0.5f;
        }
        std::memcpy(out, px, sizeof px);
        break;
    }
    }
}

} // namespace

// Every 4:2:2 family at every scale it serves: each pixel from the place its format's table
// gives, rows below `rows` and bytes right of the macroblock untouched.
TEST(OutputPackers, PixelsComeFromTheirBlocksAtEveryScale)
{
    // One generator runs through all the cases, so each gets fresh samples, while the fixed seed
    // makes the whole sequence repeatable.
    SeededRandom rng(11);
    for (const bool simd : packerImplementations()) {
        for (const FamilyCase& fc : k422Families) {
            for (int scale = 0; scale < (fc.everyScale ? kPackerScaleCount : 1); ++scale) {
                const int h = kPackerScales[scale][0], v = kPackerScales[scale][1], maxRows = 16 >> v;
                const int pixels = 16 >> h, lineBytes = pixels * bytesPerPixel(fc.layout);
                ProResOutputKernel pack = packer(fc.family, scale, simd);
                ASSERT_NE(pack, nullptr);
                // One row, just past half and all rows. At full height that is 1, 9 and 16, where
                // row 8 is the first to come from the lower blocks.
                for (const int rows : {1, maxRows / 2 + 1, maxRows}) {
                    SCOPED_TRACE(testing::Message() << "family " << int(fc.family) << " scale " << h << "," << v
                                                    << " rows " << rows << " simd " << simd);
                    TestMacroblock mb;
                    TestAlpha alpha;
                    mb.randomise(rng, -unclampedLimit(fc.layout), unclampedLimit(fc.layout));
                    alpha.randomise(rng);
                    // Both images start from the same fill, and the 16 spare bytes per line as
                    // well as the lines below `rows` take part in the comparison, so a stray write
                    // shows up.
                    TestImage actual(lineBytes + 16, 16), expected(lineBytes + 16, 16);
                    pack(actual.data(), mb.s, actual.pitch(), rows, fc.alpha ? alpha.bytes : nullptr, TestAlpha::kPitch, 1);
                    for (int y = 0; y < rows; ++y) {
                        for (int x = 0; x < pixels; ++x) {
                            const bool pairs = fc.layout == Layout::To2vuy || fc.layout == Layout::W216 || fc.layout == Layout::V216;
                            // Pair layouts address both pixels from the pair's first byte: pixel 5
                            // in 2vuy starts at 4 * 2 = 8 and modelPixel adds the offset within
                            // the pair.
                            const int at = (pairs ? x & ~1 : x) * bytesPerPixel(fc.layout);
                            modelPixel(fc.layout, expected.line(y) + at, samplesOf(mb.s, h, v, x, y), x & 1,
                                       fc.alpha ? alpha.line(y << v) : nullptr, x << h);
                        }
                    }
                    ASSERT_EQ(actual.storage(), expected.storage());
                }
            }
        }
    }
}

namespace {

// One sample value with the codes expected when it is used as luma and as chroma. The two differ
// only for R408, whose luma has the smaller offset.
struct ValueCase {
    PackerFamily family;
    int sample;
    int luma;   // the byte or word written for a luma sample
    int chroma; // for a chroma sample
};

// Offsets of the first pixel's luma and Cb in each layout, and their size.
struct Places {
    // Both offsets are in bytes; `size` is 1 for byte formats and 2 for word formats and tells the
    // test how to read.
    int luma, cb, size;
};

// The default serves W216 and V216 from 4:2:2 and 4:4:4 streams alike, since the output layout
// does not depend on the stream.
Places placesOf(PackerFamily f)
{
    switch (f) {
    case F::Pack422To2vuy: return {1, 0, 1};
    case F::Pack422ToV408: return {1, 0, 1};
    case F::Pack422ToY416: return {2, 4, 2};
    case F::Pack422ToY408:
    case F::Pack422ToR408: return {1, 2, 1};
    default: return {2, 0, 2}; // Cb Y0 Cr Y1 words
    }
}

} // namespace

// Conversions and clamps of every integer format, luma and chroma.
TEST(OutputPackers, SampleValuesAreOffsetAndClampedToTheirFormat)
{
    // Values sit on and beside the clamp edges. W216 keeps codes 4..1019: -508 gives 4 * 64 = 256,
    // -507 gives 320, and 507 and above give 1019 * 64 = 65216. V216 uses its full range up to
    // 8191 * 8 = 65528. For R408, sample 300 gives luma 239 and not 255: it is limited to 127
    // before 112 is added.
    const ValueCase cases[] = {
        {F::Pack422To2vuy, -200, 1, 1},       {F::Pack422To2vuy, -128, 1, 1},       {F::Pack422To2vuy, -127, 1, 1},
        {F::Pack422To2vuy, -126, 2, 2},       {F::Pack422To2vuy, 0, 128, 128},      {F::Pack422To2vuy, 125, 253, 253},
        {F::Pack422To2vuy, 126, 254, 254},    {F::Pack422To2vuy, 300, 254, 254},    {F::Pack422ToY408, -200, 0, 0},
        {F::Pack422ToY408, -128, 0, 0},       {F::Pack422ToY408, 0, 128, 128},      {F::Pack422ToY408, 127, 255, 255},
        {F::Pack422ToY408, 300, 255, 255},    {F::Pack422ToR408, -200, 0, 0},       {F::Pack422ToR408, -112, 0, 16},
        {F::Pack422ToR408, -96, 16, 32},      {F::Pack422ToR408, 0, 112, 128},      {F::Pack422ToR408, 127, 239, 255},
        {F::Pack422ToR408, 300, 239, 255},    {F::Pack422ToV408, -200, 1, 1},       {F::Pack422ToV408, 0, 128, 128},
        {F::Pack422ToV408, 300, 254, 254},    {F::Pack422ToW216, -600, 256, 256},   {F::Pack422ToW216, -508, 256, 256},
        {F::Pack422ToW216, -507, 320, 320},   {F::Pack422ToW216, -448, 4096, 4096}, {F::Pack422ToW216, 0, 32768, 32768},
        {F::Pack422ToW216, 428, 60160, 60160}, {F::Pack422ToW216, 507, 65216, 65216}, {F::Pack422ToW216, 600, 65216, 65216},
        {F::Pack422ToV216, -5000, 0, 0},      {F::Pack422ToV216, -4096, 0, 0},      {F::Pack422ToV216, -4095, 8, 8},
        {F::Pack422ToV216, -3584, 4096, 4096}, {F::Pack422ToV216, 0, 32768, 32768}, {F::Pack422ToV216, 3424, 60160, 60160},
        {F::Pack422ToV216, 4095, 65528, 65528}, {F::Pack422ToV216, 5000, 65528, 65528}, {F::Pack422ToY416, -5000, 0, 0},
        {F::Pack422ToY416, 0, 32768, 32768},  {F::Pack422ToY416, 5000, 65528, 65528}, {F::Pack444ToW216, -448, 4096, 4096},
        {F::Pack444ToW216, 428, 60160, 60160}, {F::Pack444ToW216, 600, 65216, 65216}, {F::Pack444ToV216, -3584, 4096, 4096},
        {F::Pack444ToV216, 3424, 60160, 60160}, {F::Pack444ToV216, -4095, 8, 8},
    };
    for (const bool simd : packerImplementations()) {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " sample " << c.sample << " simd " << simd);
            TestMacroblock mb;
            // With every sample equal, the block order has no influence, so 4:2:2 and 4:4:4
            // families can share the same check.
            mb.fill(int16_t(c.sample));
            TestImage out(256, 16);
            packer(c.family, 0, simd)(out.data(), mb.s, out.pitch(), 16, nullptr, 0, 1);
            const Places p = placesOf(c.family);
            // The first and last line, one from the upper and one from the lower blocks.
            for (int y : {0, 15}) {
                EXPECT_EQ(p.size == 1 ? out.at(y, p.luma) : out.word(y, p.luma), c.luma);
                EXPECT_EQ(p.size == 1 ? out.at(y, p.cb) : out.word(y, p.cb), c.chroma);
            }
        }
    }
}

TEST(OutputPackers, R4flLumaCountsFromBlackAndChromaFromZero)
{
    const float k = 1.0f / 8160.0f;
    const struct {
        int sample;
        // Samples are limited to -4096..4064 before conversion: -5000 gives luma -4096 + 3584 =
        // -512, which stays negative, and chroma 0; 4095 gives luma 4064 + 3584 = 7648 and chroma
        // 8160.
        float luma, chroma;
    } cases[] = {{-5000, -512 * k, 0.0f}, {-3584, 0.0f, 512 * k}, {0, 3584 * k, 4096 * k}, {4095, 7648 * k, 8160 * k}};
    for (const bool simd : packerImplementations()) {
        for (const auto& c : cases) {
            TestMacroblock mb;
            mb.fill(int16_t(c.sample));
            TestImage out(256, 16);
            packer(F::Pack422ToR4fl, 0, simd)(out.data(), mb.s, out.pitch(), 16, nullptr, 0, 1);
            // Pixel 5 is odd and so goes through chroma interpolation; the mean of two equal
            // floats is exact, which allows an exact comparison.
            EXPECT_EQ(out.f32(3, 16 * 5), 1.0f);
            EXPECT_EQ(out.f32(3, 16 * 5 + 4), c.luma) << c.sample;
            EXPECT_EQ(out.f32(3, 16 * 5 + 8), c.chroma) << c.sample;
        }
    }
}

// The smallest macroblocks, written out: 2 x 2 pixels from one-sample blocks, and 4 x 2.
TEST(OutputPackers, SmallestScalesTo2vuy)
{
    for (const bool simd : packerImplementations()) {
        TestMacroblock mb;
        for (int i = 0; i < 8; ++i)
            mb.s[i] = int16_t(10 * (i + 1)); // Y0 Y1 Y2 Y3 Cb0 Cr0 Cb1 Cr1 = 10 .. 80
        TestImage out(16, 4);
        packer(F::Pack422To2vuy, 9, simd)(out.data(), mb.s, 16, 1, nullptr, 0, 1);
        // Cb0 Y0 Cr0 Y1 plus 128: 50, 10, 60 and 20 become 178, 138, 188 and 148.
        const uint8_t row0[] = {178, 138, 188, 148};
        EXPECT_TRUE(std::equal(row0, row0 + 4, out.line(0)));
        EXPECT_EQ(out.at(1, 0), 0xa5) << "rows = 1 writes row 0 only";
        packer(F::Pack422To2vuy, 9, simd)(out.data(), mb.s, 16, 2, nullptr, 0, 1);
        // Row 1 already comes from the lower blocks, because each block is one row high: Cb1 Y2
        // Cr1 Y3 = 70 30 80 40 plus 128.
        const uint8_t row1[] = {198, 158, 208, 168};
        EXPECT_TRUE(std::equal(row1, row1 + 4, out.line(1)));

        // (2, 3): blocks of 2 x 1; Y0 = 1 2, Y1 = 3 4, Y2 = 5 6, Y3 = 7 8, Cb0 = 9 10, Cr0 = 11 12 ...
        for (int i = 0; i < 16; ++i)
            mb.s[i] = int16_t(i + 1);
        packer(F::Pack422To2vuy, 7, simd)(out.data(), mb.s, 16, 2, nullptr, 0, 1);
        // Two pairs per row: the second takes the second sample of Cb0 and Cr0, 10 and 12, with
        // the luma 3 and 4 of Y1.
        const uint8_t wide0[] = {137, 129, 139, 130, 138, 131, 140, 132};
        const uint8_t wide1[] = {141, 133, 143, 134, 142, 135, 144, 136};
        EXPECT_TRUE(std::equal(wide0, wide0 + 8, out.line(0)));
        EXPECT_TRUE(std::equal(wide1, wide1 + 8, out.line(1)));
    }
}

// A decimated member takes the alpha of the top-left full-size pixel it stands for.
TEST(OutputPackers, DecimatedAlphaIsSubsampledNotFiltered)
{
    for (const bool simd : packerImplementations()) {
        TestMacroblock mb;
        TestAlpha alpha;
        alpha.bytes[4 * TestAlpha::kPitch + 6] = 77;
        TestImage out(64, 16);
        packer(F::Pack422AlphaToY408, 3, simd)(out.data(), mb.s, 64, 8, alpha.bytes, TestAlpha::kPitch, 1);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(out.at(y, 4 * x), x == 3 && y == 2 ? 77 : 0) << x << "," << y;
        }
        // Line and column of the four alpha values a 2 x 2 macroblock picks: each output pixel
        // stands for 8 x 8 full-size ones.
        const int positions[4][2] = {{0, 0}, {0, 8}, {8, 0}, {8, 8}};
        for (int i = 0; i < 4; ++i)
            alpha.bytes[positions[i][0] * TestAlpha::kPitch + positions[i][1]] = uint8_t(100 + i);
        packer(F::Pack422AlphaToR408, 9, simd)(out.data(), mb.s, 64, 2, alpha.bytes, TestAlpha::kPitch, 1);
        EXPECT_EQ(out.at(0, 0), 100);
        EXPECT_EQ(out.at(0, 4), 101);
        EXPECT_EQ(out.at(1, 0), 102);
        EXPECT_EQ(out.at(1, 4), 103);
    }
}

// Interpolated chroma of "y416" and "r4fl" stays inside the macroblock: pixel 15 repeats pixel
// 14, pixel 13 is the mean of pixels 12 and 14, uniform chroma stays uniform.
TEST(OutputPackers, InterpolatedChromaStaysInsideTheMacroblock)
{
    for (const bool simd : packerImplementations()) {
        TestMacroblock mb;
        mb.fill(1000);
        for (int k = 0; k < 8; ++k)
            mb.s[4 * 64 + k] = int16_t(300 * k - 1000); // Cb0, line 0
        TestImage y416(128, 16), r4fl(256, 16);
        packer(F::Pack422ToY416, 0, simd)(y416.data(), mb.s, 128, 16, nullptr, 0, 1);
        packer(F::Pack422ToR4fl, 0, simd)(r4fl.data(), mb.s, 256, 16, nullptr, 0, 1);
        // Cb is the third component in both formats: byte 4 of 8 in y416, byte 8 of 16 in r4fl.
        auto cb416 = [&](int line, int x) { return y416.word(line, 8 * x + 4); };
        auto cbFloat = [&](int line, int x) { return r4fl.f32(line, 16 * x + 8); };
        EXPECT_EQ(cb416(0, 15), cb416(0, 14));
        EXPECT_EQ(cb416(0, 13), (cb416(0, 12) + cb416(0, 14) + 1) / 2);
        EXPECT_EQ(cbFloat(0, 15), cbFloat(0, 14));
        EXPECT_EQ(cbFloat(0, 13), (cbFloat(0, 12) + cbFloat(0, 14)) * 0.5f);
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(cb416(1, x), (1000 + 4096) * 8) << x;
            EXPECT_EQ(cbFloat(1, x), cbFloat(1, 0)) << x;
        }
    }
}

// A 4:4:4 stream to 16-bit 4:2:2 keeps the chroma of the even columns only.
TEST(OutputPackers, From444OnlyEvenColumnChromaCounts)
{
    for (const bool simd : packerImplementations()) {
        for (const PackerFamily f : {F::Pack444ToV216, F::Pack444ToW216}) {
            SeededRandom rng(5);
            TestMacroblock mb;
            // At most 400 + 50 = 450 after the changes below, still under the limit of 507 in
            // W216, so no change is hidden by a clamp.
            mb.randomise(rng, -400, 400);
            TestImage before(64, 16), after(64, 16);
            packer(f, 0, simd)(before.data(), mb.s, 64, 16, nullptr, 0, 1);
            // Cb of the top-right position, line 2, column 3 (pixel 11), then column 4 (pixel 12).
            mb.s[8 * 64 + 2 * 8 + 3] += 50;
            packer(f, 0, simd)(after.data(), mb.s, 64, 16, nullptr, 0, 1);
            // Column 3 of the right half is pixel 11, an odd column, so its chroma must have no
            // effect at all.
            EXPECT_EQ(before.storage(), after.storage());
            mb.s[8 * 64 + 2 * 8 + 4] += 50;
            packer(f, 0, simd)(after.data(), mb.s, 64, 16, nullptr, 0, 1);
            for (int byte = 0; byte < 64; byte += 2)
                EXPECT_EQ(before.word(2, byte) == after.word(2, byte), byte != 48) << byte;
            // Line 10 takes its chroma from the bottom-left and bottom-right positions.
            mb.s[6 * 64 + 2 * 8 + 0] += 50;
            packer(f, 0, simd)(after.data(), mb.s, 64, 16, nullptr, 0, 1);
            EXPECT_NE(before.word(10, 0), after.word(10, 0));
            // No rows, a stop within the upper blocks and a stop within the lower ones. Written
            // words are multiples of 8 or 64, so none can equal the odd fill value 0xa5a5.
            for (const int rows : {0, 5, 12}) {
                TestImage part(64, 16);
                packer(f, 0, simd)(part.data(), mb.s, 64, rows, nullptr, 0, 1);
                for (int y = 0; y < 16; ++y)
                    EXPECT_EQ(part.word(y, 0) == 0xa5a5, y >= rows) << rows << " " << y;
            }
        }
    }
}
