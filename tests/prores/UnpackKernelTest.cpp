// The encoder's unpack kernels: which kernel serves which source, the sample scale of every
// format, the colour conversion of the RGB kernels, the block layout, the staging of macroblocks
// at the picture's edges, and the agreement of every SSE4.1 twin with its scalar reference.

#include "../support/SeededRandom.h"
#include "UnpackTestSupport.h"
#include "prores/EncoderColourCoefficients.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"
#include "prores/UnpackKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <vector>

namespace {

using namespace ProResPixelFormat;
using K = UnpackKernelId;

// `chroma` is 2 for the kernels that write 4:2:2 blocks and 3 for those that write 4:4:4.
// `pixelBytes` is an average for the formats marked `pairs`: a "2vuy" pair takes 4 bytes and
// shares one Cb and one Cr, so it counts as 2 bytes per pixel, but the pair can't be split.
struct KernelInfo {
    UnpackKernelId id;
    uint32_t fourcc;
    int32_t chroma;
    int32_t pixelBytes;
    bool pairs;
};

// The rows must stand in the numeric order of UnpackKernelId, because info() uses the id as an
// index and does no search. A row put in the wrong place would pair a kernel with another format's
// pixel size and chroma.
constexpr KernelInfo kKernels[] = {
    {K::Unpack2vuyTo422, k2vuy, 2, 2, true},   {K::UnpackV216To422, kV216, 2, 4, true},
    {K::UnpackY408To422, kY408, 2, 4, false},  {K::UnpackR408To422, kR408, 2, 4, false},
    {K::UnpackV408To422, kV408, 2, 4, false},  {K::UnpackY416To422, kY416, 2, 8, false},
    {K::UnpackR4flTo422, kR4fl, 2, 16, false}, {K::UnpackY408To444, kY408, 3, 4, false},
    {K::UnpackR408To444, kR408, 3, 4, false},  {K::UnpackV408To444, kV408, 3, 4, false},
    {K::UnpackY416To444, kY416, 3, 8, false},  {K::UnpackR4flTo444, kR4fl, 3, 16, false},
    {K::ConvertArgbTo444, kArgb, 3, 4, false}, {K::ConvertN302To444, kN302, 3, 4, false},
    {K::ConvertR10kTo444, kR10k, 3, 4, false}, {K::ConvertR210To444, kR210, 3, 4, false},
    {K::ConvertB64aTo444, kB64a, 3, 8, false},
};

const KernelInfo& info(UnpackKernelId id) { return kKernels[size_t(id)]; }
// The scalar table is indexed by the same id as kKernels, and so is the SSE table in the tests
// below.
ProResUnpackKernel scalar(UnpackKernelId id) { return scalarUnpackKernels()[size_t(id)]; }

// A whole aligned macroblock of which every pixel (every pair for "2vuy" and "v216") holds
// `unit`, unpacked by the scalar kernel.
TestBlocks unpackUniform(UnpackKernelId id, const std::vector<uint8_t>& unit, int32_t matrix = 1)
{
    const KernelInfo& k = info(id);
    AlignedPicture picture(16 * k.pixelBytes, 16);
    // The length of `unit` has to divide the line of 16 x pixelBytes bytes, or the last copy would
    // run past the line. A "2vuy" pair of 4 bytes goes 8 times into 32; a "v216" pair of 8 bytes
    // goes 8 times into 64.
    for (int l = 0; l < 16; ++l)
        for (int b = 0; b < 16 * k.pixelBytes; b += int(unit.size()))
            std::memcpy(picture.line(l) + b, unit.data(), unit.size());
    TestBlocks blocks;
    // The two 16s are the rows and then the columns that lie inside the picture. A full macroblock
    // needs no edge repetition, so a wrong sample here comes from the scale or the conversion.
    scalar(id)(picture.data(), blocks.s, 16, 16, picture.pitch(), matrix);
    return blocks;
}

// Every luma sample of the blocks is y, every Cb sample cb and every Cr sample cr.
void expectUniform(const TestBlocks& blocks, int chroma, int16_t y, int16_t cb, int16_t cr)
{
    // 4:4:4 fills 12 blocks: four of luma, four of Cb and four of Cr. 4:2:2 has half the chroma
    // columns and fills 8.
    const int count = chroma == 3 ? 12 : 8;
    for (int b = 0; b < count; ++b) {
        // Blocks 0 to 3 are luma. From block 4 on, Cb and Cr alternate, so even numbers hold Cb
        // and odd ones Cr in both chroma formats.
        const int16_t expected = b < 4 ? y : b % 2 == 0 ? cb : cr;
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(blocks.s[b * 64 + i], expected) << "block " << b << " sample " << i;
    }
}

// Writes each word low byte first whatever the host's byte order; bits above the lowest 16 are
// dropped.
std::vector<uint8_t> le16s(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words) {
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

// Unlike le16s(), this keeps the host's byte order, since putF32() copies the float's bytes as
// they lie in memory.
std::vector<uint8_t> floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> out(values.size() * 4);
    size_t i = 0;
    for (float v : values)
        putF32(out.data() + 4 * i++, v);
    return out;
}

} // namespace

TEST(UnpackerSelection, ChoosesTheKernelOfEachSourceAndChromaFormat)
{
    // With the vector kernels switched off, the selection can be compared with the scalar table on
    // any machine. The switch outlives the selection calls, so it is turned back at the end. The
    // checks in the loop are EXPECT and not ASSERT, because an early return would leave later
    // tests in scalar-only mode.
    setProResScalarOnly(true);
    for (const KernelInfo& k : kKernels) {
        const UnpackerSelection s = selectUnpacker(k.fourcc, k.chroma, 6);
        EXPECT_EQ(s.kernel, scalar(k.id)) << std::hex << k.fourcc << " chroma " << k.chroma;
        // The matrix code comes back with the kernel, also for the Y'CbCr sources, whose samples
        // need no colour conversion.
        EXPECT_EQ(s.matrix, 6);
    }
    setProResScalarOnly(false);
}

TEST(UnpackerSelection, RefusesPairsWithoutKernel)
{
    // Covers formats with a kernel for the other chroma format only, formats with none for either,
    // chroma codes other than 2 and 3, and a zero fourcc. Refusal shows as a null kernel, so a
    // caller has to test the pointer before calling it.
    const struct {
        uint32_t fourcc;
        int32_t chroma;
    } refused[] = {{k2vuy, 3}, {kV216, 3}, {kBgra, 2}, {kBgra, 3}, {kL302, 3}, {kN302, 2}, {kArgb, 2},
                   {kV210, 2}, {kV210, 3}, {kY408, 1}, {kY408, 4}, {0, 2},     {kW216, 2}};
    for (const auto& r : refused)
        EXPECT_EQ(selectUnpacker(r.fourcc, r.chroma, 1).kernel, nullptr) << std::hex << r.fourcc << " " << r.chroma;
}

TEST(UnpackKernels, YccSamplesLandOnTheCommonScale)
{
    // The common scale is a 12-bit code less 2048. An 8-bit code v gives (v - 128) x 16, so 235
    // gives 1712 and 16 gives -1792. A 16-bit code is divided by 16 with rounding and capped at
    // 4095: 65511 gives 4094, hence 2046, while 65512 and 65535 both give 2047. "r408" luma has
    // black at 0, so 16 is added first: 219 gives 1712, and 250 stops at 255, which is 2032.
    // "r4fl" values are multiplied by 4080, luma then loses 1792 and chroma 2048, and results are
    // held within -2048 and 2032.
    const struct {
        UnpackKernelId id;
        std::vector<uint8_t> unit;
        int16_t y, cb, cr;
    } cases[] = {
        {K::Unpack2vuyTo422, {128, 128, 128, 128}, 0, 0, 0},
        {K::Unpack2vuyTo422, {128, 16, 128, 16}, -1792, 0, 0},
        {K::Unpack2vuyTo422, {16, 235, 240, 235}, 1712, -1792, 1792},
        {K::UnpackV216To422, le16s({0, 32768, 65535, 32768}), 0, -2048, 2047},
        {K::UnpackV216To422, le16s({65511, 65512, 8, 65512}), 2047, 2046, -2047},
        {K::UnpackY408To422, {0, 250, 16, 240}, 1952, -1792, 1792},
        {K::UnpackY408To444, {255, 16, 128, 128}, -1792, 0, 0},
        {K::UnpackR408To422, {0, 0, 128, 128}, -1792, 0, 0},
        {K::UnpackR408To444, {0, 250, 128, 128}, 2032, 0, 0},
        {K::UnpackR408To444, {0, 219, 128, 128}, 1712, 0, 0},
        {K::UnpackV408To422, {16, 235, 240, 0}, 1712, -1792, 1792},
        {K::UnpackV408To444, {240, 16, 16, 77}, -1792, 1792, -1792},
        {K::UnpackY416To422, le16s({0, 0, 32768, 65535}), -2048, 0, 2047},
        {K::UnpackY416To444, le16s({0, 65511, 65512, 8}), 2046, 2047, -2047},
        {K::UnpackR4flTo422, floats({1.0f, 1.0f, 0.0f, 128.0f / 255.0f}), 2032, -2048, 0},
        {K::UnpackR4flTo444, floats({0.0f, -0.5f, 2.0f, -1.0f}), -2048, 2032, -2048},
        {K::UnpackR4flTo444, floats({0.0f, 0.0f, 0.5f, 0.5f}), -1792, -8, -8},
        {K::UnpackR4flTo444, floats({0.0f, 219.0f / 255.0f, 16.0f / 255.0f, 240.0f / 255.0f}), 1712, -1792, 1792},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kernel " << int(c.id));
        // The chroma format comes from the kernel table, so a case lists only its source unit and
        // the three expected samples.
        expectUniform(unpackUniform(c.id, c.unit), info(c.id).chroma, c.y, c.cb, c.cr);
    }
}

TEST(UnpackKernels, FloatSamplesRoundToNearestEvenWhateverTheCallersMode)
{
    // 0.30f x 4080 and 0.55f x 4080 lie a little above whole numbers: upward rounding, had it
    // leaked into the kernel, would give the next integers. Red 200 of an ARGB pixel gives a
    // luma of 584.27 (BT.709) before the black offset.
    std::vector<std::pair<UnpackKernelId, ProResUnpackKernel>> kernels = {{K::UnpackR4flTo444, scalar(K::UnpackR4flTo444)},
                                                                          {K::ConvertArgbTo444, scalar(K::ConvertArgbTo444)}};
    // The SSE kernels join the list only where they can run; on other machines the scalar pair is
    // still tested.
    if (proResSimdAvailable()) {
        kernels.push_back({K::UnpackR4flTo444, sseUnpackKernels()[size_t(K::UnpackR4flTo444)]});
        kernels.push_back({K::ConvertArgbTo444, sseUnpackKernels()[size_t(K::ConvertArgbTo444)]});
    }
    for (const auto& [id, kernel] : kernels) {
        const std::vector<uint8_t> pixel =
            id == K::UnpackR4flTo444 ? floats({0.0f, 0.30f, 0.55f, 0.45f}) : std::vector<uint8_t>{0, 200, 0, 0};
        AlignedPicture picture(16 * info(id).pixelBytes, 16);
        for (int l = 0; l < 16; ++l)
            for (int x = 0; x < 16; ++x)
                std::memcpy(picture.line(l) + x * info(id).pixelBytes, pixel.data(), pixel.size());
        TestBlocks up;
        // The caller's mode is changed only around the kernel call. The kernel has to round to
        // nearest whatever it finds and leave the mode as it found it, which the check after the
        // call confirms. Nearest is then restored before the samples are compared, so a mismatch
        // can't pass the upward mode on to other tests.
        std::fesetround(FE_UPWARD);
        kernel(picture.data(), up.s, 16, 16, picture.pitch(), 1);
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
        std::fesetround(FE_TONEAREST);
        if (id == K::UnpackR4flTo444) {
            // The products are 0.30 x 4080 = 1224, 0.55 x 4080 = 2244 and 0.45 x 4080 = 1836. Luma
            // then loses 1792 and chroma 2048.
            expectUniform(up, 3, 1224 - 1792, 2244 - 2048, 1836 - 2048);
        } else {
            // 200 x 2.921374 is 584.27, which rounds to 584; upward rounding would give 585. One
            // luma sample is enough to tell the two apart.
            EXPECT_EQ(up.s[0], 584 - 1792);
        }
    }
}

TEST(UnpackKernels, AlphaHasNoInfluence)
{
    // Each pair of units differs in the alpha sample alone. Its place depends on the format: first
    // in most of these, last in "v408", and two bytes wide in "y416" and "b64a".
    const struct {
        UnpackKernelId id;
        std::vector<uint8_t> opaque, clear;
    } cases[] = {
        {K::UnpackY408To444, {255, 90, 100, 110}, {0, 90, 100, 110}},
        {K::UnpackV408To422, {100, 90, 110, 235}, {100, 90, 110, 16}},
        {K::UnpackY416To444, le16s({65535, 9000, 20000, 40000}), le16s({0, 9000, 20000, 40000})},
        {K::UnpackR4flTo444, floats({1.0f, 0.2f, 0.3f, 0.4f}), floats({0.0f, 0.2f, 0.3f, 0.4f})},
        {K::ConvertArgbTo444, {255, 10, 200, 30}, {0, 10, 200, 30}},
        {K::ConvertB64aTo444, {255, 255, 1, 2, 3, 4, 5, 6}, {0, 0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        const TestBlocks a = unpackUniform(c.id, c.opaque), b = unpackUniform(c.id, c.clear);
        EXPECT_EQ(std::memcmp(a.s, b.s, sizeof a.s), 0) << "kernel " << int(c.id);
    }
}

namespace {

// `pixel` packs one pixel from three codes between 0 and `maxCode`. It is a plain function
// pointer, so the lambdas in the table can't capture anything.
struct RgbFormat {
    UnpackKernelId id;
    uint32_t maxCode;
    std::vector<uint8_t> (*pixel)(uint32_t r, uint32_t g, uint32_t b);
};

const RgbFormat kRgbFormats[] = {
    {K::ConvertArgbTo444, 255, [](uint32_t r, uint32_t g, uint32_t b) { return std::vector<uint8_t>{255, uint8_t(r), uint8_t(g), uint8_t(b)}; }},
    {K::ConvertN302To444, 1023, [](uint32_t r, uint32_t g, uint32_t b) {
         std::vector<uint8_t> p(4);
         // The fields are 10 bits wide and start at bits 22, 12 and 2. The "r10k" entry packs the
         // same word but stores it big-endian, so the two differ in byte order alone.
         putLe32(p.data(), r << 22 | g << 12 | b << 2 | 3); // the spare bits are not read
         return p;
     }},
    {K::ConvertR10kTo444, 1023, [](uint32_t r, uint32_t g, uint32_t b) {
         std::vector<uint8_t> p(4);
         writeBe32(p.data(), r << 22 | g << 12 | b << 2 | 3);
         return p;
     }},
    {K::ConvertR210To444, 1023, [](uint32_t r, uint32_t g, uint32_t b) {
         std::vector<uint8_t> p(4);
         // Here the two spare bits are at the top and the colours start at bits 20, 10 and 0. The
         // spare bits are set, so a kernel that failed to mask them would read red wrongly.
         writeBe32(p.data(), 3u << 30 | r << 20 | g << 10 | b);
         return p;
     }},
    {K::ConvertB64aTo444, 65535, [](uint32_t r, uint32_t g, uint32_t b) {
         std::vector<uint8_t> p(8);
         // An arbitrary alpha that differs from both 0 and the maximum, so it would show if it
         // were taken for a colour.
         writeBe16(p.data(), 0x1234);
         writeBe16(p.data() + 2, r);
         writeBe16(p.data() + 4, g);
         writeBe16(p.data() + 6, b);
         return p;
     }},
};

} // namespace

TEST(UnpackKernels, RgbConvertsToVideoRangeWithEitherMatrix)
{
    // Colours as fractions of the maximum code (0 or 1), matrix code, expected Y', Cb, Cr.
    const struct {
        // Full red with matrix 1 and 8-bit codes gives 255 x 2.921374 = 744.95, rounded to 745,
        // and less 1792 that is -1047. Its Cb is 255 x -1.6102997 = -410.6, hence -411, and its Cr
        // is 1792. Matrix codes 0 and 2 are expected to give the same results as 6.
        int r, g, b;
        int32_t matrix;
        int16_t y, cb, cr;
    } cases[] = {
        {0, 0, 0, 1, -1792, 0, 0},     {0, 0, 0, 6, -1792, 0, 0},       {1, 1, 1, 1, 1712, 0, 0},
        {1, 1, 1, 6, 1712, 0, 0},      {1, 0, 0, 1, -1047, -411, 1792}, {1, 0, 0, 6, -744, -605, 1792},
        {1, 0, 0, 2, -744, -605, 1792}, {1, 0, 0, 0, -744, -605, 1792}, {0, 0, 1, 1, -1539, 1792, -164},
        {0, 0, 1, 6, -1393, 1792, -291}, {0, 1, 0, 1, 714, -1381, -1628},
    };
    for (const RgbFormat& f : kRgbFormats) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kernel " << int(f.id) << " rgb " << c.r << c.g << c.b << " matrix "
                                            << c.matrix);
            // The fractions are scaled by the format's own maximum, and the coefficients are
            // divided by that same maximum, so one set of expected samples holds for 8, 10 and 16
            // bits.
            const TestBlocks blocks = unpackUniform(f.id, f.pixel(c.r * f.maxCode, c.g * f.maxCode, c.b * f.maxCode), c.matrix);
            expectUniform(blocks, 3, c.y, c.cb, c.cr);
        }
    }
}

TEST(UnpackKernels, RgbCoefficientsAreTheStoredSinglePrecisionValues)
{
    // The rows can be checked by their sums. The luma weights add up to 3504 / maxCode, so white
    // reaches 3504 - 1792 = 1712. The weights of Cb and of Cr add up to zero, apart from
    // single-precision rounding, so greys have no colour. The largest chroma weight is 1792 /
    // maxCode, for example 7.027451 for 255, with either matrix.
    const struct {
        int32_t matrix;
        double maxCode;
        float y[3], cb[3], cr[3];
    } cases[] = {
        {1, 255, {2.921374f, 9.827689f, 0.99211293f}, {-1.6102997f, -5.4171515f, 7.027451f}, {7.027451f, -6.3830748f, -0.6443764f}},
        {1, 1023, {0.72820175f, 2.4497173f, 0.24730088f}, {-0.40139437f, -1.3503163f, 1.7517107f}, {1.7517107f, -1.591089f, -0.16062167f}},
        {1, 65535, {0.011367215f, 0.038240038f, 0.0038603616f}, {-0.0062657576f, -0.02107841f, 0.027344167f}, {0.027344167f, -0.024836866f, -0.002507301f}},
        {6, 255, {4.1086116f, 8.066071f, 1.5664941f}, {-2.3715663f, -4.6558847f, 7.027451f}, {7.027451f, -5.884613f, -1.142838f}},
        {6, 1023, {1.0241407f, 2.0106041f, 0.39047506f}, {-0.5911529f, -1.1605577f, 1.7517107f}, {1.7517107f, -1.4668391f, -0.28487164f}},
        {6, 65535, {0.015986817f, 0.03138549f, 0.006095308f}, {-0.009227885f, -0.018116282f, 0.027344167f}, {0.027344167f, -0.022897327f, -0.0044468404f}},
    };
    for (const auto& c : cases) {
        const RgbToYcc k = blockCoefficients(c.matrix, c.maxCode);
        SCOPED_TRACE(testing::Message() << "matrix " << c.matrix << " max " << c.maxCode);
        // The comparison is exact, without a tolerance: a change in the last bit of a coefficient
        // can move a product across a rounding boundary and so change a sample.
        EXPECT_EQ(k.y.r, c.y[0]);
        EXPECT_EQ(k.y.g, c.y[1]);
        EXPECT_EQ(k.y.b, c.y[2]);
        EXPECT_EQ(k.cb.r, c.cb[0]);
        EXPECT_EQ(k.cb.g, c.cb[1]);
        EXPECT_EQ(k.cb.b, c.cb[2]);
        EXPECT_EQ(k.cr.r, c.cr[0]);
        EXPECT_EQ(k.cr.g, c.cr[1]);
        EXPECT_EQ(k.cr.b, c.cr[2]);
    }
}

TEST(UnpackKernels, BlocksFollowTheLayoutOfTheChromaFormat)
{
    // "y408" pixel (x, line): Y' = 16 + line x 13 + x (distinct), Cb = 20 + x + line, Cr = 200 - x - line.
    AlignedPicture picture(64, 16);
    for (int l = 0; l < 16; ++l)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = picture.line(l) + 4 * x;
            p[0] = 0;
            // The largest luma code is 16 + 15 x 13 + 15 = 226, Cb stays within 20 to 50 and Cr
            // within 170 to 200, so nothing wraps in a byte.
            p[1] = uint8_t(16 + l * 13 + x);
            p[2] = uint8_t(20 + x + l);
            p[3] = uint8_t(200 - x - l);
        }
    // Expected sample of an 8-bit code on the common scale; 39, for example, gives -1424.
    const auto e8 = [](int v) { return int16_t((v - 128) * 16); };
    TestBlocks b444, b422;
    scalar(K::UnpackY408To444)(picture.data(), b444.s, 16, 16, 64, 1);
    scalar(K::UnpackY408To422)(picture.data(), b422.s, 16, 16, 64, 1);
    for (int l = 0; l < 16; ++l)
        for (int x = 0; x < 16; ++x) {
            // Each 16x16 macroblock splits into quadrants of 8x8: `half` picks the upper or lower
            // one, `right` the left or right one, and `row` and `col` give the place inside it.
            const int half = l / 8, right = x / 8, row = l % 8, col = x % 8;
            ASSERT_EQ(b444.at(2 * half + right, row, col), e8(16 + l * 13 + x));
            ASSERT_EQ(b422.at(2 * half + right, row, col), e8(16 + l * 13 + x));
            ASSERT_EQ(b444.at(4 + 2 * half + 4 * right, row, col), e8(20 + x + l));
            ASSERT_EQ(b444.at(5 + 2 * half + 4 * right, row, col), e8(200 - x - l));
            if (x % 2 == 0) {
                // 4:2:2 has one chroma block per half, 8 samples wide. Column x / 2 takes the
                // chroma of even pixel x as it is; an average with the odd neighbour would give a
                // different value here.
                ASSERT_EQ(b422.at(4 + 2 * half, row, x / 2), e8(20 + x + l)) << "even pixels give the chroma";
                ASSERT_EQ(b422.at(5 + 2 * half, row, x / 2), e8(200 - x - l));
            }
        }
}

namespace {

// A picture of a kernel's source format with random content: bytes for the integer formats,
// for "r4fl" mostly floats around the nominal range (and a little beyond), and every eighth
// float any bit pattern (huge values, infinities, NaN). Lines hold whole pixel
// pairs for "2vuy" and "v216", and the picture owns no byte beyond its last line.
AlignedPicture randomPicture(const KernelInfo& k, int width, int height, int misalign, int extraPitch,
                          std::mt19937& rng)
{
    // A pair format stores whole pairs, so an odd width is rounded up: 37 pixels take 38, or 19
    // pairs. The other formats keep the exact width.
    const int pixels = k.pairs ? (width + 1) / 2 * 2 : width;
    AlignedPicture picture(pixels * k.pixelBytes + extraPitch, height, misalign);
    // The distribution is over int because the standard doesn't allow it for 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> value(-0.1f, 1.1f);
    for (size_t i = 0; i < picture.size(); ++i)
        picture.data()[i] = uint8_t(byte(rng));
    if (k.fourcc == kR4fl) {
        for (size_t i = 0; i + 4 <= picture.size(); i += 4) {
            // `i` counts bytes, so the floats at 0, 32, 64 and so on keep their random bits.
            if (i % 32 != 0)
                putF32(picture.data() + i, value(rng));
        }
    }
    return picture;
}

// The 16x16 area a kernel must see for the macroblock at (mx, my): lines past the picture
// repeat its last line, pixels past it its last pixel, or its last pair for the pair formats.
AlignedPicture paddedMacroblock(const KernelInfo& k, const AlignedPicture& picture, int width, int height, int mx, int my)
{
    AlignedPicture padded(16 * k.pixelBytes, 16);
    // What is left of the picture from this macroblock on, at most 16 each way. Both are at least
    // 1 as long as (mx, my) lies inside the picture.
    const int rows = std::min(16, height - 16 * my), cols = std::min(16, width - 16 * mx);
    const int unit = k.pairs ? 2 * k.pixelBytes : k.pixelBytes;
    // Counts the units that are really stored, with an odd last pixel counted as a whole pair. In
    // a 37-pixel "2vuy" picture, macroblock column 2 has 5 columns, so 3 pairs; pairs 3 to 7 then
    // repeat pair 2.
    const int units = k.pairs ? (cols + 1) / 2 : cols;
    for (int l = 0; l < 16; ++l) {
        const uint8_t* line = picture.data() + ptrdiff_t(16 * my + std::min(l, rows - 1)) * picture.pitch() + 16 * mx * k.pixelBytes;
        for (int u = 0; u < 16 * k.pixelBytes / unit; ++u)
            std::memcpy(padded.line(l) + u * unit, line + std::min(u, units - 1) * unit, size_t(unit));
    }
    return padded;
}

// Width and height are in pixels; `misalign` and `extraPitch` are in bytes.
struct Geometry {
    int width, height, misalign, extraPitch;
};

// Picture sizes that are not whole macroblocks (down to one pixel and one line in the last
// macroblock), whole ones, and unaligned addresses and pitches.
constexpr Geometry kGeometries[] = {{37, 19, 0, 0}, {17, 17, 3, 0}, {32, 32, 0, 0}, {32, 16, 5, 0}, {48, 16, 0, 4}, {30, 33, 8, 7}};

// Goes row by row and hands over the size of the part inside the picture. A 37x19 picture gives 3
// x 2 macroblocks, of which the last has 5 columns and 3 rows.
template <class Visit> void forEachMacroblock(const Geometry& g, Visit visit)
{
    for (int my = 0; my * 16 < g.height; ++my)
        for (int mx = 0; mx * 16 < g.width; ++mx)
            visit(mx, my, std::min(16, g.width - 16 * mx), std::min(16, g.height - 16 * my));
}

const uint8_t* macroblockAt(const KernelInfo& k, const AlignedPicture& p, int mx, int my)
{
    // The average pixel size is exact here even for pair formats, because 16 pixels are always 8
    // whole pairs.
    return p.data() + ptrdiff_t(16 * my) * p.pitch() + 16 * mx * k.pixelBytes;
}

} // namespace

TEST(UnpackKernels, EdgeAndUnalignedMacroblocksReadAsTheirPaddedWholeArea)
{
    // One generator runs through all kernels and geometries, so adding or moving a table row
    // changes the random pictures of every case after it.
    SeededRandom rng(1417);
    for (const KernelInfo& k : kKernels) {
        for (const Geometry& g : kGeometries) {
            SCOPED_TRACE(testing::Message() << "kernel " << int(k.id) << " picture " << g.width << "x" << g.height
                                            << " misalign " << g.misalign << " extra pitch " << g.extraPitch);
            const AlignedPicture picture = randomPicture(k, g.width, g.height, g.misalign, g.extraPitch, rng);
            forEachMacroblock(g, [&](int mx, int my, int cols, int rows) {
                const AlignedPicture padded = paddedMacroblock(k, picture, g.width, g.height, mx, my);
                TestBlocks actual, expected;
                // The picture owns no bytes after its last line, so a kernel that read a full
                // 16x16 area here would leave the buffer at the bottom edge. The second call gets
                // the same content already padded, and so needs no edge handling.
                scalar(k.id)(macroblockAt(k, picture, mx, my), actual.s, rows, cols, picture.pitch(), 1);
                scalar(k.id)(padded.data(), expected.s, 16, 16, padded.pitch(), 1);
                // Compares 8 or 12 blocks, as many as the kernel's chroma format has. The ASSERT
                // leaves only the lambda, so the remaining macroblocks are still visited.
                ASSERT_EQ(std::memcmp(actual.s, expected.s, sizeof(int16_t) * 64 * (k.chroma == 3 ? 12 : 8)), 0)
                    << "macroblock " << mx << "," << my;
            });
        }
    }
}

TEST(UnpackKernels, EveryVectorKernelGivesTheBlocksOfItsScalarReference)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom rng(20261217);
    for (const KernelInfo& k : kKernels) {
        // The vector table has to hold a kernel for every id; a null entry ends the test before it
        // could be called.
        const ProResUnpackKernel sse = sseUnpackKernels()[size_t(k.id)];
        ASSERT_NE(sse, nullptr);
        for (const Geometry& g : kGeometries) {
            SCOPED_TRACE(testing::Message() << "kernel " << int(k.id) << " picture " << g.width << "x" << g.height
                                            << " misalign " << g.misalign);
            const AlignedPicture picture = randomPicture(k, g.width, g.height, g.misalign, g.extraPitch, rng);
            for (const int32_t matrix : {1, 6}) {
                forEachMacroblock(g, [&](int mx, int my, int cols, int rows) {
                    TestBlocks expected, actual;
                    // The fill gives samples of 0x5a5a, or 23130, far outside the -2048 to 2047 of
                    // real ones, so a sample the vector kernel forgets to write can't match by
                    // chance.
                    std::memset(actual.s, 0x5a, sizeof actual.s);
                    scalar(k.id)(macroblockAt(k, picture, mx, my), expected.s, rows, cols, picture.pitch(), matrix);
                    sse(macroblockAt(k, picture, mx, my), actual.s, rows, cols, picture.pitch(), matrix);
                    ASSERT_EQ(std::memcmp(actual.s, expected.s, sizeof(int16_t) * 64 * (k.chroma == 3 ? 12 : 8)), 0)
                        << "macroblock " << mx << "," << my << " matrix " << matrix;
                });
            }
        }
    }
}

TEST(UnpackKernels, EdgeMacroblocksRepeatTheLastLineAndPixel)
{
    // "2vuy" line l, pair k: Cb = 20 + k, Y'0 = 40 + 2k + l, Cr = 100 + k, Y'1 = 41 + 2k + l; 12
    // pixels and 8 lines inside the picture (a 1916 x 1080 frame's last macroblock).
    AlignedPicture picture(24, 8);
    for (int l = 0; l < 8; ++l)
        for (int k = 0; k < 6; ++k) {
            uint8_t* p = picture.line(l) + 4 * k;
            p[0] = uint8_t(20 + k);
            p[1] = uint8_t(40 + 2 * k + l);
            p[2] = uint8_t(100 + k);
            p[3] = uint8_t(41 + 2 * k + l);
        }
    TestBlocks b;
    // The order is rows, then columns: 8 lines and 12 pixels.
    scalar(K::Unpack2vuyTo422)(picture.data(), b.s, 8, 12, picture.pitch(), 1);
    const auto e8 = [](int v) { return int16_t((v - 128) * 16); };
    for (int l = 0; l < 16; ++l) {
        const int source = std::min(l, 7), half = l / 8, row = l % 8;
        for (int x = 0; x < 16; ++x) {
            const int px = x < 12 ? x : 10 + x % 2; // past the edge: the last pair, 10 and 11, again
            // Pixels 12 to 15 have to read 10, 11, 10, 11. Repeating the last pixel alone would
            // give 11 four times.
            ASSERT_EQ(b.at(2 * half + x / 8, row, x % 8), e8(40 + px + source)) << "line " << l << " pixel " << x;
        }
        for (int k = 0; k < 8; ++k) {
            // Chroma has one sample per pair, so the repeated pair shows as columns 6 and 7 equal
            // to column 5.
            ASSERT_EQ(b.at(4 + 2 * half, row, k), e8(20 + std::min(k, 5)));
            ASSERT_EQ(b.at(5 + 2 * half, row, k), e8(100 + std::min(k, 5)));
        }
    }

    // One pixel and one line of a "y408" picture fill the whole macroblock.
    AlignedPicture one(4, 1);
    const uint8_t pixel[4] = {0, 60, 70, 80};
    std::memcpy(one.data(), pixel, 4);
    TestBlocks single;
    // With one row and one column, the kernel may read just these 4 bytes, which are all that the
    // picture owns.
    scalar(K::UnpackY408To444)(one.data(), single.s, 1, 1, 4, 1);
    expectUniform(single, 3, e8(60), e8(70), e8(80));
}
