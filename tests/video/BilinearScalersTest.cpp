// The bilinear scalers on small synthetic pictures with known results. Source buffers are
// exactly as large as the picture, so that AddressSanitizer catches any read outside it.

#include "SimdTwins.h"
#include "VideoTestUtil.h"
#include "video/BilinearScalers.h"
#include "video/VideoSimd.h"

#include <gtest/gtest.h>

#include <random>

using namespace vt;

namespace {

std::vector<uint8_t> plane8(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh, bool field = false)
{
    std::vector<uint8_t> dst(size_t(dw) * dh, 0xA5);
    scalePlane8(src.data(), dst.data(), sw, sh, dw, dh, sw, dw, 0, dh, 16, field);
    return dst;
}

std::vector<uint8_t> uyvyRows(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh, int first, int end,
                              std::vector<uint8_t> dst = {})
{
    if (dst.empty())
        dst.assign(size_t(dw) * 2 * dh, 0xA5);
    scaleUyvyRows(src.data(), dst.data(), sw, sh, dw, dh, sw * 2, dw * 2, first, end);
    return dst;
}

// A v210 picture holding the samples of a UYVY picture (8-bit values as they are).
std::vector<uint8_t> v210FromUyvy(const std::vector<uint8_t>& uyvy, int width, int height)
{
    std::vector<uint8_t> pic(size_t(v210Pitch(width)) * height);
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s)
            v210Put(&pic[size_t(y) * v210Pitch(width)], s, uyvy[size_t(y) * 2 * width + s]);
    return pic;
}

std::vector<uint8_t> samplesOfV210(const std::vector<uint8_t>& pic, int width, int height)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s)
            out.push_back(static_cast<uint8_t>(v210Get(&pic[size_t(y) * v210Pitch(width)], s)));
    return out;
}

} // namespace

TEST(BilinearScalers, HalfwayPositionsBlendEqually)
{
    // Two samples onto three: step 32768, the middle sample halfway between them.
    EXPECT_EQ(plane8({0, 128}, 2, 1, 3, 1), (std::vector<uint8_t>{0, 64, 128}));
    EXPECT_EQ(plane8({0, 128}, 1, 2, 1, 3), (std::vector<uint8_t>{0, 64, 128}));
    // Four onto seven: every odd output is the mean of its neighbours, read from both lines.
    EXPECT_EQ(plane8({0, 100, 200, 40, 0, 100, 200, 40}, 4, 2, 7, 2),
              (std::vector<uint8_t>{0, 50, 100, 150, 200, 120, 40, 0, 50, 100, 150, 200, 120, 40}));
}

TEST(BilinearScalers, EqualSizesReproduceTheSource)
{
    const int w = 30, h = 5;
    const auto p = randomBytes(size_t(w) * h, 1);
    EXPECT_EQ(plane8(p, w, h, w, h), p);
    const auto u = randomBytes(size_t(w) * 2 * h, 2);
    EXPECT_EQ(uyvyRows(u, w, h, w, h, 0, h), u);
    std::vector<uint8_t> pairs(u.size());
    scaleChromaPairs8(u.data(), pairs.data(), w, h, w, h, 2 * w, 2 * w, 0, h, false);
    EXPECT_EQ(pairs, u);
    const auto v = randomV210(w, h, 3);
    std::vector<uint8_t> out(v.size());
    scaleV210Rows(v.data(), out.data(), w, h, w, h, v210Pitch(w), v210Pitch(w), 0, h);
    EXPECT_EQ(out, v);
}

TEST(BilinearScalers, FieldModeReadsOnlyTheFirstField)
{
    std::vector<uint8_t> src(size_t(8) * 1080);
    for (int y = 0; y < 1080; ++y)
        std::fill_n(&src[size_t(8) * y], 8, y % 2 ? 200 : 10);
    // 1080 lines onto 486: automatic (1080 >= 972); onto 600 only with the flag.
    EXPECT_EQ(plane8(src, 8, 1080, 8, 486), std::vector<uint8_t>(8 * 486, 10));
    EXPECT_EQ(plane8(src, 8, 1080, 8, 600, true), std::vector<uint8_t>(8 * 600, 10));
    EXPECT_NE(plane8(src, 8, 1080, 8, 600), std::vector<uint8_t>(8 * 600, 10));
}

TEST(BilinearScalers, ChromaPairsScaleAsTwoPlanes)
{
    const int sw = 13, sh = 7, dw = 20, dh = 5;
    const auto src = randomBytes(size_t(sw) * 2 * sh, 4);
    std::vector<uint8_t> dst(size_t(dw) * 2 * dh);
    scaleChromaPairs8(src.data(), dst.data(), sw, sh, dw, dh, 2 * sw, 2 * dw, 0, dh, false);
    for (int c = 0; c < 2; ++c) {
        std::vector<uint8_t> plane;
        for (size_t i = c; i < src.size(); i += 2)
            plane.push_back(src[i]);
        const auto scaled = plane8(plane, sw, sh, dw, dh);
        for (size_t i = 0; i < scaled.size(); ++i)
            ASSERT_EQ(dst[2 * i + c], scaled[i]) << c << " " << i;
    }
}

TEST(BilinearScalers, V210AndDv100RowsMatchTheUyvyScaler)
{
    // The same samples scaled as UYVY bytes, as v210 and as DV100 planes give the same values.
    // They lie in 40..200, where no reduction's overshoot meets the 8-bit clamp that the 10-bit
    // layouts do not have.
    const struct {
        int sw, sh, dw, dh;
    } rows[] = {{1920, 4, 1280, 3}, {1280, 3, 1920, 5}, {24, 6, 14, 4}, {20, 2, 20, 2}};
    for (const auto& r : rows) {
        auto uyvy = randomBytes(size_t(r.sw) * 2 * r.sh, uint32_t(r.sw));
        for (auto& b : uyvy)
            b = uint8_t(40 + b % 161);
        const auto expected = uyvyRows(uyvy, r.sw, r.sh, r.dw, r.dh, 0, r.dh);
        const auto v210 = v210FromUyvy(uyvy, r.sw, r.sh);
        std::vector<uint8_t> out(size_t(v210Pitch(r.dw)) * r.dh);
        scaleV210Rows(v210.data(), out.data(), r.sw, r.sh, r.dw, r.dh, v210Pitch(r.sw), v210Pitch(r.dw), 0, r.dh);
        EXPECT_EQ(samplesOfV210(out, r.dw, r.dh), expected) << r.sw << "->" << r.dw;

        std::vector<int16_t> luma, cr, cb;
        for (size_t i = 0; i < uyvy.size(); i += 4)
            cb.push_back(uyvy[i]), luma.push_back(uyvy[i + 1]), cr.push_back(uyvy[i + 2]), luma.push_back(uyvy[i + 3]);
        std::fill(out.begin(), out.end(), 0);
        scaleDv100ToV210(luma.data(), cr.data(), cb.data(), out.data(), r.sw, r.sh, r.dw, r.dh, 2 * r.sw, r.sw,
                         v210Pitch(r.dw));
        EXPECT_EQ(samplesOfV210(out, r.dw, r.dh), expected) << r.sw << "->" << r.dw;
    }
}

TEST(BilinearScalers, V210KeepsTheTopBitsOfSharedWordsOnly)
{
    const auto v = randomV210(6, 1, 5);
    std::vector<uint8_t> out(128, 0xFF);
    scaleV210Rows(v.data(), out.data(), 6, 1, 6, 1, 128, 128, 0, 1);
    EXPECT_EQ(le32(&out[0]) >> 30, 0u); // word 0 belongs to pair 0 alone
    EXPECT_EQ(le32(&out[4]) >> 30, 3u); // words 1 and 2 are shared by two pairs
    EXPECT_EQ(le32(&out[8]) >> 30, 3u);
    EXPECT_EQ(le32(&out[12]) >> 30, 0u);
    EXPECT_EQ(out[16], 0xFF);
}

TEST(BilinearScalers, Dv100ResultsAreClampedToTenBits)
{
    const std::vector<int16_t> luma = {1030, -5}, cr = {512}, cb = {-40};
    std::vector<uint8_t> out(128);
    scaleDv100ToV210(luma.data(), cr.data(), cb.data(), out.data(), 2, 1, 2, 1, 4, 2, 128);
    EXPECT_EQ(v210Get(out.data(), 0), 0u);   // Cb -40
    EXPECT_EQ(v210Get(out.data(), 1), 1023u);
    EXPECT_EQ(v210Get(out.data(), 2), 512u);
    EXPECT_EQ(v210Get(out.data(), 3), 0u);
}

TEST(BilinearScalers, UyvyToPlanar444BlendsEveryPixelWithItsRightNeighbour)
{
    // Four pixels onto seven: output 3 sits halfway between pixels 1 and 2.
    const std::vector<uint8_t> src = {100, 0, 60, 100, 200, 200, 160, 40}; // Cb Y Cr Y | Cb Y Cr Y
    std::vector<uint8_t> y(7), cb(7), cr(7);
    scaleUyvyToPlanar444(src.data(), y.data(), cb.data(), cr.data(), 4, 1, 7, 1, 8, 7);
    EXPECT_EQ(y, (std::vector<uint8_t>{0, 50, 100, 150, 200, 120, 40}));
    EXPECT_EQ(cb[3], 150); // pixel 1's group and pixel 2's group, halfway
    EXPECT_EQ(cr[3], 110);
    EXPECT_EQ(cb[0], 100); // pixel 0 with pixel 1: the same group
}

TEST(BilinearScalers, BandsWriteOnlyTheirLinesAndAddUpToTheWhole)
{
    const int sw = 64, sh = 40, dw = 48, dh = 27;
    const auto src = randomBytes(size_t(sw) * 2 * sh, 6);
    const auto whole = uyvyRows(src, sw, sh, dw, dh, 0, dh);
    auto banded = uyvyRows(src, sw, sh, dw, dh, 10, 20);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw * 2; ++x)
            ASSERT_EQ(banded[size_t(y) * dw * 2 + x], y >= 10 && y < 20 ? whole[size_t(y) * dw * 2 + x] : 0xA5);
    banded = uyvyRows(src, sw, sh, dw, dh, 0, 10, banded);
    banded = uyvyRows(src, sw, sh, dw, dh, 20, dh, banded);
    EXPECT_EQ(banded, whole);
}

TEST(BilinearScalers, DegenerateSizesNeverReadOutside)
{
    const auto src = randomBytes(16 * 2 * 4, 7);
    EXPECT_EQ(plane8(src, 16, 4, 1, 1).size(), 1u);
    EXPECT_EQ(plane8(std::vector<uint8_t>(16 * 4, 77), 16, 4, 1, 1), std::vector<uint8_t>{77});
    EXPECT_EQ(plane8(src, 16, 4, 0, 3), std::vector<uint8_t>{});
    std::vector<uint8_t> dst(64, 0xA5);
    scaleUyvyRows(src.data(), dst.data(), 16, 4, -2, 4, 32, 32, 0, 4);
    scaleV210Rows(src.data(), dst.data(), 1, 4, 6, 1, 128, 128, 0, 1);
    EXPECT_EQ(dst, std::vector<uint8_t>(64, 0xA5));
}

TEST(BilinearScalers, UyvyTwinsAgree)
{
    // 1920 -> 720 and 80 -> 30 reduce with 16 horizontal taps (the latter leaving positions past
    // the vector forms' groups of eight); 10 -> 2 leaves samples past their vertical blocks.
    const struct {
        int sw, sh, dw, dh;
    } rows[] = {{1920, 8, 1280, 5}, {720, 6, 1920, 9}, {64, 3, 64, 3},
                {10, 4, 2, 2},      {3840, 5, 1920, 3}, {6, 3, 38, 4},  {1920, 7, 720, 4},
                {80, 6, 30, 2}};
    for (const auto& r : rows) {
        const auto src = randomBytes(size_t(r.sw) * 2 * r.sh, uint32_t(r.sw));
        // Two bands, as striped callers run them.
        expectTwinsAgree(
            [&] {
                const auto top = uyvyRows(src, r.sw, r.sh, r.dw, r.dh, 0, r.dh / 2);
                return uyvyRows(src, r.sw, r.sh, r.dw, r.dh, r.dh / 2, r.dh, top);
            },
            std::to_string(r.sw) + "->" + std::to_string(r.dw));
    }
}

// The destination starts with random bytes, so that the top bits of the words two output pairs
// share are kept alike; widths that leave one or two pairs of a last group take the scalar end.
TEST(BilinearScalers, V210TwinsAgree)
{
    const struct {
        int sw, sh, dw, dh;
    } rows[] = {{1920, 6, 3840, 11}, {3840, 9, 1920, 4}, {1280, 5, 1920, 7}, {720, 4, 718, 4},
                {14, 3, 20, 5},      {12, 2, 2, 1},      {6, 2, 4, 3}};
    for (const auto& r : rows) {
        const auto src = randomV210(r.sw, r.sh, uint32_t(r.sw + r.dw));
        const auto start = randomBytes(size_t(v210Pitch(r.dw)) * r.dh, uint32_t(r.dh));
        expectTwinsAgree(
            [&] {
                auto dst = start;
                // Two bands, as striped callers run them.
                for (auto [first, end] : {std::pair{0, r.dh / 2}, std::pair{r.dh / 2, r.dh}})
                    scaleV210Rows(src.data(), dst.data(), r.sw, r.sh, r.dw, r.dh, v210Pitch(r.sw), v210Pitch(r.dw),
                                  first, end);
                return dst;
            },
            std::to_string(r.sw) + "x" + std::to_string(r.sh) + "->" + std::to_string(r.dw) + "x" +
                std::to_string(r.dh));
    }
}

// Planes and Cb Cr pairs, whole and in field mode, with widths that end inside a vector block.
TEST(BilinearScalers, PlaneAndChromaPairTwinsAgree)
{
    const struct {
        int sw, sh, dw, dh;
        bool field;
    } rows[] = {{1920, 12, 960, 6, false}, {1920, 8, 1280, 5, false}, {720, 6, 1921, 9, false},
                {13, 5, 7, 3, true},       {3840, 6, 960, 3, true},   {5, 3, 38, 4, false}};
    for (const auto& r : rows) {
        const auto src = randomBytes(size_t(r.sw) * 2 * r.sh, uint32_t(r.sw + r.dw));
        expectTwinsAgree([&] { return plane8(src, r.sw, r.sh, r.dw, r.dh, r.field); },
                         "plane " + std::to_string(r.sw) + "->" + std::to_string(r.dw));
        expectTwinsAgree(
            [&] {
                std::vector<uint8_t> dst(size_t(r.dw) * 2 * r.dh, 0xA5);
                // Two bands, as striped callers run them.
                for (auto [first, end] : {std::pair{0, r.dh / 2}, std::pair{r.dh / 2, r.dh}})
                    scaleChromaPairs8(src.data(), dst.data(), r.sw, r.sh, r.dw, r.dh, r.sw * 2, r.dw * 2, first, end,
                                      r.field);
                return dst;
            },
            "pairs " + std::to_string(r.sw) + "->" + std::to_string(r.dw));
    }
}

// The DV 100 Mb/s planes at the coded sizes the decoder meets (1280, 1440 and 960 wide) onto
// destination widths that end inside a group or on an odd pixel, at equal heights (no vertical
// blend) and across heights; samples reach past the 10-bit range, as damaged blocks give, so
// that both clamps are taken. The destination starts with random bytes, whose top bits of the
// shared words must be kept alike.
TEST(BilinearScalers, Dv100TwinsAgree)
{
    const struct {
        int sw, sh, dw, dh;
    } rows[] = {{1280, 6, 1920, 6}, {1440, 5, 1920, 5}, {960, 4, 1280, 6},  {960, 7, 1920, 11}, {1280, 5, 1921, 5},
                {1440, 4, 1918, 3}, {1280, 3, 1280, 3}, {14, 3, 20, 5},     {6, 2, 4, 3},       {4, 2, 2, 2}};
    for (const auto& r : rows) {
        std::mt19937 rng(uint32_t(r.sw + r.dw + r.dh));
        auto samples = [&](int width) {
            std::vector<int16_t> plane(size_t(width) * r.sh);
            for (auto& s : plane)
                s = int16_t(int(rng() % 1600) - 300);
            return plane;
        };
        const auto luma = samples(r.sw), cr = samples(r.sw / 2), cb = samples(r.sw / 2);
        const auto start = randomBytes(size_t(v210Pitch(r.dw)) * r.dh, uint32_t(r.dh));
        expectTwinsAgree(
            [&] {
                auto dst = start;
                scaleDv100ToV210(luma.data(), cr.data(), cb.data(), dst.data(), r.sw, r.sh, r.dw, r.dh, 2 * r.sw,
                                 r.sw, v210Pitch(r.dw));
                return dst;
            },
            std::to_string(r.sw) + "x" + std::to_string(r.sh) + "->" + std::to_string(r.dw) + "x" +
                std::to_string(r.dh));
    }
}
