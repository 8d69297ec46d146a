// The encoder's row preparations: which sources are converted or filtered, the studio levels of
// the RGB converters, the "v210" unpacking, the chroma filters, that the caller's frame is left
// as it was, and the agreement of the SSE4.1 twins with their scalar references.

#include "../support/SeededRandom.h"
#include "UnpackTestSupport.h"
#include "prores/EncoderColourCoefficients.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"
#include "prores/SourceConversions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

namespace {

using namespace ProResPixelFormat;
using C = SourceConversionId;

ProResRowConversion scalar(SourceConversionId id) { return scalarSourceConversions()[size_t(id)]; }

struct ConversionInfo {
    SourceConversionId id;
    uint32_t fourcc;
    int32_t sourceBytesPerPixel; // 0 for "v210"
};

constexpr ConversionInfo kConversions[] = {
    {C::ConvertArgbTo422, kArgb, 4},      {C::ConvertR10kTo422, kR10k, 4},    {C::ConvertR210To422, kR210, 4},
    {C::ConvertB64aTo422, kB64a, 8},      {C::ConvertV210To422, kV210, 0},    {C::PrefilterChroma408, kY408, 4},
    {C::PrefilterChromaV408, kV408, 4},   {C::PrefilterChroma416, kY416, 8},  {C::PrefilterChromaFloat, kR4fl, 16},
};

int32_t sourcePitch(const ConversionInfo& c, int32_t width)
{
    return c.sourceBytesPerPixel ? width * c.sourceBytesPerPixel : (width + 5) / 6 * 16;
}

// Pair k of a converted "v216" line: Cb, Y'0, Cr, Y'1.
struct Pair {
    uint16_t cb, y0, cr, y1;
};
Pair pairAt(const uint8_t* line, int k)
{
    const auto w = [&](int i) { return uint16_t(line[8 * k + 2 * i] | line[8 * k + 2 * i + 1] << 8); };
    return {w(0), w(1), w(2), w(3)};
}

// One line of `width` ARGB pixels all of one colour, converted with a matrix.
std::vector<Pair> convertArgbLine(int width, uint8_t r, uint8_t g, uint8_t b, int32_t matrix,
                                  ProResRowConversion convert = scalar(C::ConvertArgbTo422))
{
    AlignedPicture src(width * 4, 1), dst(sourceConversionPitch({nullptr, kV216, 4}, width), 1);
    for (int x = 0; x < width; ++x) {
        uint8_t* p = src.line(0) + 4 * x;
        p[0] = 255;
        p[1] = r;
        p[2] = g;
        p[3] = b;
    }
    convert(src.data(), src.pitch(), dst.data(), dst.pitch(), width, 1, matrix);
    std::vector<Pair> pairs;
    for (int k = 0; k < (width + 1) / 2; ++k)
        pairs.push_back(pairAt(dst.line(0), k));
    return pairs;
}

} // namespace

TEST(SourceConversion, PreparesRgbV210AndFullChromaSourcesOnlyWhereTheStreamNeedsIt)
{
    setProResScalarOnly(true);
    const struct {
        uint32_t fourcc;
        int32_t chroma;
        ProResRowConversion expected;
        uint32_t unpackFourcc;
    } cases[] = {
        {kV210, 2, scalar(C::ConvertV210To422), kV216},     {kArgb, 2, scalar(C::ConvertArgbTo422), kV216},
        {kR10k, 2, scalar(C::ConvertR10kTo422), kV216},     {kR210, 2, scalar(C::ConvertR210To422), kV216},
        {kB64a, 2, scalar(C::ConvertB64aTo422), kV216},     {kY408, 2, scalar(C::PrefilterChroma408), kY408},
        {kR408, 2, scalar(C::PrefilterChroma408), kR408},   {kV408, 2, scalar(C::PrefilterChromaV408), kV408},
        {kY416, 2, scalar(C::PrefilterChroma416), kY416},   {kR4fl, 2, scalar(C::PrefilterChromaFloat), kR4fl},
        {kArgb, 3, nullptr, kArgb},                          {kR10k, 3, nullptr, kR10k},
        {kY408, 3, nullptr, kY408},                          {kR4fl, 3, nullptr, kR4fl},
        {k2vuy, 2, nullptr, k2vuy},                          {kV216, 2, nullptr, kV216},
        {kN302, 2, nullptr, kN302},                          {kBgra, 2, nullptr, kBgra},
    };
    for (const auto& c : cases) {
        const SourceConversion s = selectSourceConversion(c.fourcc, c.chroma);
        EXPECT_EQ(s.convert, c.expected) << std::hex << c.fourcc << " chroma " << c.chroma;
        EXPECT_EQ(s.unpackFourcc, c.unpackFourcc) << std::hex << c.fourcc << " chroma " << c.chroma;
    }
    setProResScalarOnly(false);
    EXPECT_EQ(sourceConversionPitch(selectSourceConversion(kV210, 2), 1920), 7680);
    EXPECT_EQ(sourceConversionPitch(selectSourceConversion(kArgb, 2), 1), 16);
    EXPECT_EQ(sourceConversionPitch(selectSourceConversion(kR4fl, 2), 7), 128);
}

TEST(SourceConversion, RgbRowsLandOnStudioLevels)
{
    const struct {
        uint8_t r, g, b;
        int32_t matrix;
        Pair expected;
    } cases[] = {
        {0, 0, 0, 1, {32768, 4096, 32768, 4096}},         {0, 0, 0, 6, {32768, 4096, 32768, 4096}},
        {255, 255, 255, 1, {32768, 60160, 32768, 60160}}, {255, 255, 255, 6, {32768, 60160, 32768, 60160}},
        {255, 0, 0, 1, {26198, 16015, 61440, 16015}},     {0, 0, 255, 1, {61440, 8144, 30139, 8144}},
    };
    for (const auto& c : cases) {
        for (const int width : {1, 2, 5, 16}) {
            SCOPED_TRACE(testing::Message() << "rgb " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " matrix "
                                            << c.matrix << " width " << width);
            for (const Pair& p : convertArgbLine(width, c.r, c.g, c.b, c.matrix)) {
                EXPECT_EQ(p.cb, c.expected.cb);
                EXPECT_EQ(p.y0, c.expected.y0);
                EXPECT_EQ(p.cr, c.expected.cr);
                EXPECT_EQ(p.y1, c.expected.y1);
            }
        }
    }
}

// A coefficient is the single-precision value printed: the nearest float to the printed digits,
// or one that rounds to them (six decimals).
#define EXPECT_PRINTED(value, printed)                                                                        \
    EXPECT_TRUE((value) == float(printed) || std::abs(double(value) - (printed)) <= 5e-7) << #value << " " << (value)

TEST(SourceConversion, RowCoefficientsAreTheStoredSinglePrecisionValues)
{
    const RgbToYcc bt709 = rowCoefficients(1, 255), bt601 = rowCoefficients(6, 255);
    EXPECT_PRINTED(bt709.y.r, 46.741985);
    EXPECT_PRINTED(bt709.y.g, 157.243027);
    EXPECT_PRINTED(bt709.y.b, 15.873807);
    EXPECT_PRINTED(bt709.cb.r, -6.441199);
    EXPECT_PRINTED(bt709.cb.g, -21.668606);
    EXPECT_PRINTED(bt709.cb.b, 28.109804);
    EXPECT_PRINTED(bt709.cr.g, -25.532299);
    EXPECT_PRINTED(bt709.cr.b, -2.577506);
    EXPECT_PRINTED(bt601.y.r, 65.737785);
    EXPECT_PRINTED(bt601.y.g, 129.057129);
    EXPECT_PRINTED(bt601.y.b, 25.063906);
    EXPECT_PRINTED(bt601.cb.r, -9.486265);
    EXPECT_PRINTED(bt601.cb.g, -18.623539);
    EXPECT_PRINTED(bt601.cr.r, 28.109804);
    EXPECT_PRINTED(bt601.cr.g, -23.538452);
    EXPECT_PRINTED(bt601.cr.b, -4.571352);
    EXPECT_PRINTED(rowCoefficients(1, 1023).y.r, 11.651228);
    EXPECT_PRINTED(rowCoefficients(1, 65535).y.g, 0.611841);
}

TEST(SourceConversion, RgbChromaIsFilteredAroundTheEvenPixel)
{
    // Pixels 0..3 with Cb weights b0..b3 (blue only, so the Cb of a pixel is proportional to its
    // blue code): pair 0 takes 3 x b0 + b1 (the left edge stands in for itself), pair 1
    // b1 + 2 x b2 + b3.
    AlignedPicture src(16, 1), dst(16, 1);
    const uint8_t blue[4] = {0, 255, 255, 0};
    for (int x = 0; x < 4; ++x) {
        src.line(0)[4 * x + 3] = blue[x];
        src.line(0)[4 * x] = 255;
    }
    scalar(C::ConvertArgbTo422)(src.data(), 16, dst.data(), 16, 4, 1, 1);
    const float quarter = rowCoefficients(1, 255).cb.b * 255.0f; // a quarter of full blue's Cb
    EXPECT_EQ(pairAt(dst.line(0), 0).cb, uint16_t(32768 + std::lrint(quarter)));
    EXPECT_EQ(pairAt(dst.line(0), 1).cb, uint16_t(32768 + std::lrint(3 * quarter)));
}

TEST(SourceConversion, RgbConvertersRoundToNearestWhateverTheCallersMode)
{
    // Red's luma, 46.741985 x 255 - 28672 = -16752.8, would round up to -16752.
    std::vector<ProResRowConversion> routines = {scalar(C::ConvertArgbTo422)};
    if (proResSimdAvailable())
        routines.push_back(sseSourceConversions()[size_t(C::ConvertArgbTo422)]);
    for (const ProResRowConversion convert : routines) {
        std::fesetround(FE_UPWARD);
        const std::vector<Pair> up = convertArgbLine(10, 255, 0, 0, 1, convert);
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
        std::fesetround(FE_TONEAREST);
        for (const Pair& p : up) {
            EXPECT_EQ(p.y0, 16015);
            EXPECT_EQ(p.y1, 16015);
        }
    }
}

TEST(SourceConversion, V210RowsBecomeSixteenBitPairs)
{
    // Width 8: one whole group of six pixels and two pixels of a second group. Sample i of the
    // line is 4 x i + 1 (10 bits).
    AlignedPicture src(32, 1), dst(48, 1);
    std::memset(dst.data(), 0xee, dst.size());
    for (int w = 0; w < 8; ++w) {
        uint32_t word = 0;
        for (int s = 0; s < 3; ++s)
            word |= uint32_t(4 * (3 * w + s) + 1) << (10 * s);
        putLe32(src.line(0) + 4 * w, word);
    }
    scalar(C::ConvertV210To422)(src.data(), 32, dst.data(), 48, 8, 1, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dst.line(0)[2 * i] | dst.line(0)[2 * i + 1] << 8, (4 * i + 1) << 6) << "sample " << i;
    for (int b = 32; b < 48; ++b)
        EXPECT_EQ(dst.line(0)[b], 0xee) << "nothing past the line's four pairs";
}

TEST(SourceConversion, V210WithTooSmallAPitchIsNotRead)
{
    AlignedPicture src(16, 2), dst(48, 2);
    std::memset(dst.data(), 0xee, dst.size());
    scalar(C::ConvertV210To422)(src.data(), 16, dst.data(), 48, 8, 2, 0);
    EXPECT_EQ(dst.bytes(), std::vector<uint8_t>(dst.size(), 0xee));
}

TEST(SourceConversion, ChromaFiltersSmoothEvenPixelsIntoTheRowBufferAndLeaveTheFrame)
{
    // "y408" line of five pixels, Cb 10, 50, 90, 30, 200 and Cr 100 - Cb.
    AlignedPicture src(20, 1), dst(32, 1);
    const uint8_t cb[5] = {10, 50, 90, 30, 200};
    for (int x = 0; x < 5; ++x) {
        uint8_t* p = src.line(0) + 4 * x;
        p[0] = uint8_t(x);
        p[1] = uint8_t(16 + x);
        p[2] = cb[x];
        p[3] = uint8_t(100 + cb[x] / 2);
    }
    const std::vector<uint8_t> before = src.bytes();
    scalar(C::PrefilterChroma408)(src.data(), 20, dst.data(), 32, 5, 1, 0);
    EXPECT_EQ(src.bytes(), before) << "the caller's frame is not changed";
    const uint8_t filteredCb[5] = {uint8_t((3 * 10 + 50 + 2) >> 2), 50, uint8_t((50 + 180 + 30 + 2) >> 2), 30,
                                   uint8_t((30 + 600 + 2) >> 2)};
    for (int x = 0; x < 5; ++x) {
        const uint8_t* p = dst.line(0) + 4 * x;
        EXPECT_EQ(p[0], x);
        EXPECT_EQ(p[1], 16 + x);
        EXPECT_EQ(p[2], filteredCb[x]) << "pixel " << x;
    }
    EXPECT_EQ(dst.line(0)[4 * 2 + 3], (125 + 2 * 145 + 115 + 2) >> 2);

    // One pixel: its own chroma.
    AlignedPicture one(4, 1), oneOut(16, 1);
    one.data()[2] = 77;
    one.data()[3] = 201;
    scalar(C::PrefilterChroma408)(one.data(), 4, oneOut.data(), 16, 1, 1, 0);
    EXPECT_EQ(oneOut.data()[2], 77);
    EXPECT_EQ(oneOut.data()[3], 201);
}

TEST(SourceConversion, FloatChromaFilterUsesDoublePrecisionWithoutRoundingOffset)
{
    AlignedPicture src(48, 1), dst(48, 1);
    const float cb[3] = {0.1f, 0.7f, 0.3f};
    for (int x = 0; x < 3; ++x) {
        putF32(src.line(0) + 16 * x + 8, cb[x]);
        putF32(src.line(0) + 16 * x + 12, 1.0f - cb[x]);
    }
    scalar(C::PrefilterChromaFloat)(src.data(), 48, dst.data(), 48, 3, 1, 0);
    float out[3];
    for (int x = 0; x < 3; ++x)
        std::memcpy(&out[x], dst.line(0) + 16 * x + 8, 4);
    EXPECT_EQ(out[0], float((3.0 * double(0.1f) + double(0.7f)) * 0.25));
    EXPECT_EQ(out[1], 0.7f);
    EXPECT_EQ(out[2], float((double(0.7f) + 3.0 * double(0.3f)) * 0.25));
}

TEST(SourceConversion, EveryVectorRoutineWritesTheRowsOfItsScalarReference)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom rng(3144);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> value(-0.1f, 1.1f);
    for (const ConversionInfo& c : kConversions) {
        const ProResRowConversion sse = sseSourceConversions()[size_t(c.id)];
        ASSERT_NE(sse, nullptr);
        for (const int width : {1, 2, 3, 7, 8, 13, 37, 64}) {
            for (const int misalign : {0, 3}) {
                SCOPED_TRACE(testing::Message() << "routine " << int(c.id) << " width " << width << " misalign " << misalign);
                const int lines = 3;
                AlignedPicture src(sourcePitch(c, width), lines, misalign);
                for (size_t i = 0; i < src.size(); ++i)
                    src.data()[i] = uint8_t(byte(rng));
                if (c.fourcc == kR4fl)
                    for (size_t i = 0; i < src.size(); i += 4)
                        putF32(src.data() + i, value(rng));
                const std::vector<uint8_t> before = src.bytes();
                const int32_t pitch = sourceConversionPitch({nullptr, 0, c.sourceBytesPerPixel ? c.sourceBytesPerPixel : 4}, width);
                for (const int32_t matrix : {1, 6}) {
                    AlignedPicture expected(pitch, lines), actual(pitch, lines, misalign);
                    std::memset(expected.data(), 0xcd, expected.size());
                    std::memset(actual.data(), 0xcd, actual.size());
                    scalar(c.id)(src.data(), src.pitch(), expected.data(), pitch, width, lines, matrix);
                    sse(src.data(), src.pitch(), actual.data(), pitch, width, lines, matrix);
                    ASSERT_EQ(actual.bytes(), expected.bytes()) << "matrix " << matrix;
                }
                ASSERT_EQ(src.bytes(), before) << "the caller's frame is not changed";
            }
        }
    }
}
