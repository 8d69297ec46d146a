// The converter codes colours with the matrix of its raster: known colours through each colour
// step, at the sizes of SD, HD and UHD pictures, against the formulas of BT.601, BT.709 and
// BT.2020.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace vt;

namespace {

struct Raster {
    const char* name;
    int lines;
    bool wideColour; // the picture is given the wide-colour matrix
    ColourMatrix expected;
};

const Raster kRasters[] = {
    {"Sd486", 486, false, ColourMatrix::Bt601},       {"Sd576", 576, false, ColourMatrix::Bt601},
    {"Hd720", 720, false, ColourMatrix::Bt709},       {"Hd1080", 1080, false, ColourMatrix::Bt709},
    {"Uhd2160", 2160, false, ColourMatrix::Bt709},    {"Uhd2160WideColour", 2160, true, ColourMatrix::Bt2020},
};

struct NamedColour {
    const char* name;
    int r, g, b;
};

const NamedColour kColours[] = {{"black", 0, 0, 0},      {"white", 255, 255, 255}, {"grey75", 191, 191, 191},
                           {"red", 255, 0, 0},      {"green", 0, 255, 0},     {"blue", 0, 0, 255},
                           {"yellow", 255, 255, 0}, {"cyan", 0, 255, 255},    {"magenta", 255, 0, 255}};

// Six pixels a line: one v210 group, three pixel pairs.
constexpr int kWidth = 6;

// Studio-range Y'CbCr of 8-bit full-range R'G'B' by the matrix's formula, at 8-bit scale.
struct Ycbcr {
    double y, cb, cr;
};

Ycbcr formula(ColourMatrix matrix, const NamedColour& c)
{
    const LumaWeights w = lumaWeights(matrix);
    const double luma = w.kr * c.r + (1 - w.kr - w.kb) * c.g + w.kb * c.b;
    return {16 + 219 * luma / 255, 128 + 224 * (c.b - luma) / (2 * (1 - w.kb)) / 255,
            128 + 224 * (c.r - luma) / (2 * (1 - w.kr)) / 255};
}

// R'G'B' back from 8-bit Y'CbCr codes with the luma scale kept (the converter's way back).
std::array<double, 3> inverseFormula(ColourMatrix matrix, double y, double cb, double cr)
{
    const LumaWeights w = lumaWeights(matrix);
    const double kg = 1 - w.kr - w.kb, u = cb - 128, v = cr - 128;
    return {y + 2 * (1 - w.kr) * v, y - (2 * w.kb * (1 - w.kb) * u + 2 * w.kr * (1 - w.kr) * v) / kg,
            y + 2 * (1 - w.kb) * u};
}

TessarayCSC converter(const Raster& raster, CscFormat from, CscFormat to)
{
    TessarayCSC csc(kWidth, raster.lines, false, from, to);
    if (raster.wideColour)
        csc.setMatrix(colourMatrixOfRaster(raster.lines, true));
    return csc;
}

// Converts a picture of the raster's height and returns its last line.
std::vector<uint8_t> lastLine(const Raster& raster, CscFormat from, CscFormat to, const std::vector<uint8_t>& picture,
                              int sourcePitch, int destinationPitch)
{
    std::vector<uint8_t> destination(size_t(destinationPitch) * raster.lines);
    TessarayCSC csc = converter(raster, from, to);
    csc.setDestination(destination.data(), destinationPitch);
    csc.convert(picture.data(), sourcePitch);
    return {destination.end() - destinationPitch, destination.end()};
}

class CscMatrix : public ::testing::TestWithParam<Raster> {};

} // namespace

TEST_P(CscMatrix, TheRasterPicksTheMatrix)
{
    const Raster& raster = GetParam();
    EXPECT_EQ(converter(raster, Bgra8, Uyvy8).matrix(), raster.expected);
}

TEST_P(CscMatrix, RgbBecomesYcbcrByTheMatrixFormula)
{
    const Raster& raster = GetParam();
    for (const NamedColour& c : kColours) {
        SCOPED_TRACE(c.name);
        const Ycbcr want = formula(raster.expected, c);
        std::vector<uint8_t> bgra, r210;
        for (int x = 0; x < kWidth * raster.lines; ++x) {
            bgra.insert(bgra.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 255});
            const uint32_t word = uint32_t(c.r * 4 + c.r / 64) << 20 | uint32_t(c.g * 4 + c.g / 64) << 10 |
                                  uint32_t(c.b * 4 + c.b / 64);
            r210.resize(r210.size() + 4);
            writeBe32(&r210[r210.size() - 4], word);
        }
        const auto uyvy = lastLine(raster, Bgra8, Uyvy8, bgra, 4 * kWidth, 2 * kWidth);
        EXPECT_NEAR(uyvy[0], want.cb, 1.0);
        EXPECT_NEAR(uyvy[1], want.y, 1.0);
        EXPECT_NEAR(uyvy[2], want.cr, 1.0);
        EXPECT_EQ(uyvy[3], uyvy[1]);
        // At 10 bits, from 8- and 10-bit RGB: the 8-bit weights keep within one 8-bit code.
        for (const auto& [from, picture] : {std::pair{Bgra8, &bgra}, std::pair{R210, &r210}}) {
            const auto v210 = lastLine(raster, from, V210, *picture, 4 * kWidth, v210Pitch(kWidth));
            EXPECT_NEAR(v210Get(v210.data(), 0), 4 * want.cb, 4.0) << from;
            EXPECT_NEAR(v210Get(v210.data(), 1), 4 * want.y, 4.0) << from;
            EXPECT_NEAR(v210Get(v210.data(), 2), 4 * want.cr, 4.0) << from;
        }
    }
}

TEST_P(CscMatrix, YcbcrBecomesRgbByTheMatrixFormula)
{
    const Raster& raster = GetParam();
    for (const NamedColour& c : kColours) {
        SCOPED_TRACE(c.name);
        const Ycbcr studio = formula(raster.expected, c);
        const uint8_t y = uint8_t(std::lround(studio.y)), cb = uint8_t(std::lround(studio.cb)),
                      cr = uint8_t(std::lround(studio.cr));
        const auto rgb = inverseFormula(raster.expected, y, cb, cr);
        std::vector<uint8_t> uyvy;
        for (int x = 0; x < kWidth / 2 * raster.lines; ++x)
            uyvy.insert(uyvy.end(), {cb, y, cr, y});
        // 8 bits through the floating-point form.
        const auto bgra = lastLine(raster, Uyvy8, Bgra8, uyvy, 2 * kWidth, 4 * kWidth);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(bgra[2 - k], std::clamp(rgb[k], 0.0, 255.0), 1.5) << "component " << k;
        // 10 bits through the fixed-point form.
        std::vector<uint8_t> v210Picture;
        for (int line = 0; line < raster.lines; ++line) {
            std::vector<uint8_t> v210(size_t(v210Pitch(kWidth)));
            for (int s = 0; s < 2 * kWidth; ++s)
                v210Put(v210.data(), s, 4u * (s % 2 ? y : s % 4 ? cr : cb));
            v210Picture.insert(v210Picture.end(), v210.begin(), v210.end());
        }
        const auto r210 = lastLine(raster, V210, R210, v210Picture, v210Pitch(kWidth), 4 * kWidth);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(double(be32(r210.data()) >> (20 - 10 * k) & 0x3FF), std::clamp(4 * rgb[k], 0.0, 1023.0), 5.0)
                << "component " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Rasters, CscMatrix, ::testing::ValuesIn(kRasters),
                         [](const ::testing::TestParamInfo<Raster>& info) { return info.param.name; });
