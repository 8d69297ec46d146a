#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>

namespace {

struct Geometry {
    int32_t width;
    int32_t height;
    bool interlaced;
    bool operator==(const Geometry&) const = default;
};

Geometry geometryOf(TessarayResolution_t resolution)
{
    Geometry g{};
    getFrameGeometry(g.width, g.height, g.interlaced, resolution);
    return g;
}

Geometry geometryForRateOf(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    Geometry g{};
    getFrameGeometryForRate(rate, g.width, g.height, g.interlaced, resolution);
    return g;
}

std::ostream& operator<<(std::ostream& out, const Geometry& g)
{
    return out << g.width << "x" << g.height << (g.interlaced ? "i" : "p");
}

} // namespace

TEST(FrameGeometry, EveryResolutionCode)
{
    const Geometry expected[] = {
        {720, 486, true},    {720, 576, true},    {720, 486, false},   {1280, 720, false}, {1920, 1080, true},
        {1920, 1080, false}, {2048, 1080, false}, {4096, 2160, false}, {720, 576, false},  {0, 0, false},
        {0, 0, false},       {0, 0, false},       {720, 486, false},   {720, 486, true},   {720, 576, false},
        {720, 576, true},    {3840, 2160, false},
    };
    for (int32_t code = 0; code <= 16; ++code)
        EXPECT_EQ(geometryOf(code), expected[code]) << code;
    EXPECT_EQ(geometryOf(17), (Geometry{0, 0, false}));
    EXPECT_EQ(geometryOf(-1), (Geometry{0, 0, false}));
}

TEST(FrameGeometry, ForRateDiffersOnlyForNtscAndTheFurtherCodes)
{
    for (int32_t code : {1, 3, 4, 5, 6, 7, 8, 16})
        EXPECT_EQ(geometryForRateOf(code, 3), geometryOf(code)) << code;
    EXPECT_EQ(geometryForRateOf(0, 0), (Geometry{720, 486, false}));
    EXPECT_EQ(geometryForRateOf(0, 1), (Geometry{720, 486, false}));
    EXPECT_EQ(geometryForRateOf(0, 6), (Geometry{720, 486, true}));
    EXPECT_EQ(geometryForRateOf(2, 3), (Geometry{720, 480, false}));
    EXPECT_EQ(geometryOf(2).height, 486);
    for (int32_t code = 9; code <= 15; ++code)
        EXPECT_EQ(geometryForRateOf(code, 2), (Geometry{0, 0, false})) << code;
    EXPECT_EQ(geometryForRateOf(17, 2), (Geometry{0, 0, false}));
}

TEST(FrameGeometry, ResolutionCodeOfASize)
{
    // `holding`: the code of the smallest raster that holds an unlisted size; a listed size
    // keeps its own code, though its raster is another code's (2048 x 1152 is 2K).
    const struct {
        int32_t width;
        int32_t height;
        bool interlaced;
        TessarayResolution_t code;
        TessarayResolution_t holding;
    } rows[] = {
        {2048, 1080, false, 6, 6},    {2048, 1152, true, 6, 6},     {352, 240, true, 0, 0},
        {288, 496, false, 2, 2},      {720, 592, true, 1, 1},       {352, 288, false, 8, 8},
        {960, 720, true, 3, 3},       {1440, 1080, false, 5, 5},    {1280, 1080, true, 4, 4},
        {4096, 2160, true, 7, 7},     {3840, 2160, false, 16, 16},  {1920, 1152, false, -1, 16},
        {1440, 720, false, -1, 5},    {640, 480, false, -1, 2},     {0, 0, false, -1, -1},
        {1998, 1080, false, -1, 6},   {1916, 1080, false, -1, 5},   {1916, 1080, true, -1, 4},
        {704, 480, true, -1, 0},      {720, 500, true, -1, 1},      {1000, 700, true, -1, 3},
        {2100, 1080, false, -1, 16},  {3841, 16, false, -1, 7},     {4097, 16, false, -1, -1},
        {16, 2161, false, -1, -1},    {-4, 8, false, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + (row.interlaced ? "i" : "p"));
        EXPECT_EQ(getResolutionCode(row.width, row.height, row.interlaced), row.code);
        EXPECT_EQ(getHoldingResolutionCode(row.width, row.height, row.interlaced), row.holding);
    }
}

TEST(FrameGeometry, MainCodesRoundTripThroughTheirSize)
{
    for (int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 16}) {
        const Geometry g = geometryOf(code);
        EXPECT_EQ(getResolutionCode(g.width, g.height, g.interlaced), code) << code;
    }
}

TEST(FrameGeometry, InterlacedFormats)
{
    for (int32_t rate = 0; rate <= 7; ++rate) {
        EXPECT_EQ(isInterlacedFormat(0, rate), rate > 1) << rate;
        EXPECT_TRUE(isInterlacedFormat(1, rate));
        EXPECT_TRUE(isInterlacedFormat(4, rate));
        for (int32_t progressive : {2, 3, 5, 6, 7, 8, 13, 16})
            EXPECT_FALSE(isInterlacedFormat(progressive, rate)) << progressive;
    }
}

TEST(FrameGeometry, PitchOfOurPixelFormats)
{
    const struct {
        TessarayPixelFormat_t format;
        int32_t width;
        bool unpacked;
        int32_t pitch;
    } rows[] = {
        {2, 1920, false, 5120}, {2, 1280, false, 3456}, {2, 720, false, 1920}, {2, 1920, true, 5760},
        {1, 1920, false, 3840}, {3, 1920, false, 7680}, {7, 3840, false, 30720}, {6, 2880, false, 7680},
        {5, 1920, false, 3840}, {0, 100, false, 200},   {1, 1921, true, 3842},
    };
    for (const auto& row : rows)
        EXPECT_EQ(getPitch(row.format, row.width, row.unpacked), row.pitch) << row.format << " at " << row.width;
}

TEST(FrameGeometry, BytesPerPixelOfOurPixelFormats)
{
    const struct {
        TessarayPixelFormat_t format;
        int32_t bytes;
    } rows[] = {{1, 2}, {2, 3}, {3, 4}, {4, 4}, {5, 3}, {6, 3}, {7, 8}, {0, 0}, {8, 0}, {-1, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(getBytesPerPixel(row.format), row.bytes) << row.format;
}

TEST(FrameGeometry, PitchOfInterfacePixelFormats)
{
    const struct {
        const char code[5];
        int32_t cineForm;
        int32_t deckLink;
    } rows[] = {
        {"2vuy", 3840, 3840}, {"BYR2", 3840, 3840}, {"YUY2", 3840, 3840}, {"AB10", 7680, 3840},
        {"BGRA", 7680, 3840}, {"r210", 7680, 7680}, {"YU64", 7680, 3840}, {"RG48", 11520, 3840},
        {"WP13", 11520, 3840}, {"W13A", 15360, 3840}, {"b64a", 15360, 3840}, {"v210", 5120, 5120},
        {"xxxx", 0, 3840},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(getPitch(CineFormPixelFormat{fourCC(row.code)}, 1920), row.cineForm) << row.code;
        EXPECT_EQ(getPitch(DeckLinkPixelFormat{fourCC(row.code)}, 1920), row.deckLink) << row.code;
    }
}
