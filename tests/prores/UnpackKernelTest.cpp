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

struct KernelInfo {
    UnpackKernelId id;
    uint32_t fourcc;
    int32_t chroma;
    int32_t pixelBytes;
    bool pairs;
};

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
ProResUnpackKernel scalar(UnpackKernelId id) { return scalarUnpackKernels()[size_t(id)]; }

// A whole aligned macroblock of which every pixel (every pair for "2vuy" and "v216") holds
// `unit`, unpacked by the scalar kernel.
TestBlocks unpackUniform(UnpackKernelId id, const std::vector<uint8_t>& unit, int32_t matrix = 1)
{
    const KernelInfo& k = info(id);
    TestPicture picture(16 * k.pixelBytes, 16);
    for (int l = 0; l < 16; ++l)
        for (int b = 0; b < 16 * k.pixelBytes; b += int(unit.size()))
            std::memcpy(picture.line(l) + b, unit.data(), unit.size());
    TestBlocks blocks;
    scalar(id)(picture.data(), blocks.s, 16, 16, picture.pitch(), matrix);
    return blocks;
}

// Every luma sample of the blocks is y, every Cb sample cb and every Cr sample cr.
void expectUniform(const TestBlocks& blocks, int chroma, int16_t y, int16_t cb, int16_t cr)
{
    const int count = chroma == 3 ? 12 : 8;
    for (int b = 0; b < count; ++b) {
        const int16_t expected = b < 4 ? y : b % 2 == 0 ? cb : cr;
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(blocks.s[b * 64 + i], expected) << "block " << b << " sample " << i;
    }
}

std::vector<uint8_t> le16s(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words) {
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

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
    setProResScalarOnly(true);
    for (const KernelInfo& k : kKernels) {
        const UnpackerSelection s = selectUnpacker(k.fourcc, k.chroma, 6);
        EXPECT_EQ(s.kernel, scalar(k.id)) << std::hex << k.fourcc << " chroma " << k.chroma;
        EXPECT_EQ(s.matrix, 6);
    }
    setProResScalarOnly(false);
}

TEST(UnpackerSelection, RefusesPairsWithoutKernel)
{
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
        expectUniform(unpackUniform(c.id, c.unit), info(c.id).chroma, c.y, c.cb, c.cr);
    }
}

TEST(UnpackKernels, FloatSamplesRoundToNearestEvenWhateverTheCallersMode)
{
    // 0.30f x 4080 and 0.55f x 4080 lie a little above whole numbers: upward rounding, had it
    // leaked into the kernel, would give the next integers.
    std::fesetround(FE_UPWARD);
    const TestBlocks up = unpackUniform(K::UnpackR4flTo444, floats({0.0f, 0.30f, 0.55f, 0.45f}));
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
    const TestBlocks nearest = unpackUniform(K::UnpackR4flTo444, floats({0.0f, 0.30f, 0.55f, 0.45f}));
    EXPECT_EQ(std::memcmp(up.s, nearest.s, sizeof up.s), 0);
    EXPECT_EQ(nearest.s[0], 1224 - 1792);
    EXPECT_EQ(nearest.s[4 * 64], 2244 - 2048);
    EXPECT_EQ(nearest.s[5 * 64], 1836 - 2048);
}

TEST(UnpackKernels, AlphaHasNoInfluence)
{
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
