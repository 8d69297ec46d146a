// Pictures scaled between SD and HD take the colour matrix of the raster they are scaled to:
// known colours re-coded against the matrices' formulas, and through the frame conversions.

#include "SimdTwins.h"
#include "VideoTestUtil.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "video/YcbcrMatrixChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace vt;

namespace {

// 75% bars and the extremes, as 8-bit R'G'B'.
const std::array<int, 3> kColours[] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                       {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {255, 0, 0},
                                       {0, 255, 255},   {0, 0, 0},     {255, 255, 255}};

// Studio-range {Cb, Y, Cr} of a colour by the matrix's formula at `bits` precision.
std::array<double, 3> studio(ColourMatrix matrix, const std::array<int, 3>& rgb, int bits)
{
    const LumaWeights w = lumaWeights(matrix);
    const double scale = (1 << (bits - 8)) / 255.0;
    const double y = w.kr * rgb[0] + (1 - w.kr - w.kb) * rgb[1] + w.kb * rgb[2];
    return {(128 + 224 * (rgb[2] - y) / (2 * (1 - w.kb)) / 255) * (1 << (bits - 8)), (16 * 255 + 219 * y) * scale,
            (128 + 224 * (rgb[0] - y) / (2 * (1 - w.kr)) / 255) * (1 << (bits - 8))};
}

// A picture of `width` x `height` in YUV8 or v210, every pixel {Cb, Y, Cr} (8-bit or 10-bit codes).
std::vector<uint8_t> picture(TessarayPixelFormat_t format, int width, int height, const std::array<int, 3>& c)
{
    const int pitch = getPitch(format, width);
    std::vector<uint8_t> bytes(size_t(pitch) * height);
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s) {
            const int v = s % 2 ? c[1] : c[s % 4 ? 2 : 0];
            if (format == TsyPixelFormat::YUV8)
                bytes[size_t(y) * pitch + s] = uint8_t(v);
            else
                v210Put(&bytes[size_t(y) * pitch], s, uint32_t(v));
        }
    return bytes;
}

// {Cb, Y, Cr} of pixel x (even) of line y.
std::array<int, 3> pixelAt(TessarayPixelFormat_t format, const std::vector<uint8_t>& bytes, int width, int x, int y)
{
    const uint8_t* line = bytes.data() + size_t(getPitch(format, width)) * y;
    const auto sample = [&](int s) { return format == TsyPixelFormat::YUV8 ? int(line[s]) : int(v210Get(line, s)); };
    return {sample(2 * x), sample(2 * x + 1), sample(2 * x + 2)};
}

std::array<int, 3> rounded(const std::array<double, 3>& c)
{
    return {int(std::lround(c[0])), int(std::lround(c[1])), int(std::lround(c[2]))};
}

} // namespace

TEST(YcbcrMatrixChange, KnownColoursMoveToTheOtherMatrixFormula)
{
    const struct {
        ColourMatrix from, to;
    } pairs[] = {{ColourMatrix::Bt601, ColourMatrix::Bt709}, {ColourMatrix::Bt709, ColourMatrix::Bt601}};
    for (const auto& pair : pairs)
        for (auto [format, bits] : {std::pair{TsyPixelFormat::YUV8, 8}, std::pair{TsyPixelFormat::YUV10, 10}})
            for (const auto& rgb : kColours) {
                SCOPED_TRACE(testing::Message() << int(pair.from) << " to " << int(pair.to) << ", " << bits
                                                << " bits, RGB " << rgb[0] << " " << rgb[1] << " " << rgb[2]);
                auto bytes = picture(format, 12, 2, rounded(studio(pair.from, rgb, bits)));
                changeYcbcrMatrix(bytes.data(), 12, 2, getPitch(format, 12), format, pair.from, pair.to, 2);
                const auto want = studio(pair.to, rgb, bits);
                const double tolerance = bits == 8 ? 1.0 : 2.0; // the rounding of the source codes, carried
                const int low = bits == 8 ? 1 : 4, high = bits == 8 ? 254 : 1019;
                for (int x : {0, 6, 10}) {
                    const auto got = pixelAt(format, bytes, 12, x, 1);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_NEAR(got[k], std::clamp(want[k], double(low), double(high)), tolerance)
                            << "component " << k << ", pixel " << x;
                }
            }
}

TEST(YcbcrMatrixChange, ConversionsBetweenSdAndHdTakeTheDestinationMatrix)
{
    const std::array<int, 3> red{191, 0, 0};
    const struct {
        TessarayResolution_t from, to;
        TessarayPixelFormat_t format;
        int aspect;
        ColourMatrix fromMatrix, toMatrix;
    } rows[] = {
        {TsyResolution::HD1080i, TsyResolution::PAL, TsyPixelFormat::YUV8, 5, ColourMatrix::Bt709, ColourMatrix::Bt601},
        {TsyResolution::HD1080p, TsyResolution::NTSCp, TsyPixelFormat::YUV10, 4, ColourMatrix::Bt709,
         ColourMatrix::Bt601},
        {TsyResolution::PAL, TsyResolution::HD1080i, TsyPixelFormat::YUV8, 0, ColourMatrix::Bt601, ColourMatrix::Bt709},
        {TsyResolution::DCI4K, TsyResolution::HD1080p, TsyPixelFormat::YUV8, 3, ColourMatrix::Bt709,
         ColourMatrix::Bt709},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to);
        const int bits = row.format == TsyPixelFormat::YUV8 ? 8 : 10;
        int32_t sw = 0, sh = 0, dw = 0, dh = 0;
        bool interlaced = false;
        getFrameGeometry(sw, sh, interlaced, row.from);
        getFrameGeometry(dw, dh, interlaced, row.to);
        const auto source = picture(row.format, sw, sh, rounded(studio(row.fromMatrix, red, bits)));
        std::vector<uint8_t> destination(size_t(getPitch(row.format, dw)) * dh);
        ConvertFrame(source.data(), destination.data(), row.format, row.format, row.from, row.to, row.aspect, 4);
        const auto got = pixelAt(row.format, destination, dw, dw / 2, dh / 2);
        const auto want = studio(row.toMatrix, red, bits);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], want[k], bits == 8 ? 1.0 : 2.0) << "component " << k;
    }
}

TEST(YcbcrMatrixChange, VectorFormGivesTheScalarBytesForEveryWidth)
{
    // Random codes over the whole byte range, so that the clamps at both ends and the rounding
    // of negative terms are met; widths that end inside and on a vector block, and after an odd
    // block past the pairs of blocks that AVX2 takes at once.
    std::mt19937 noise(79);
    for (const int width : {2, 6, 8, 10, 16, 22, 24, 40, 720, 1922})
        for (const auto& matrices : {std::pair{ColourMatrix::Bt709, ColourMatrix::Bt601},
                                     std::pair{ColourMatrix::Bt601, ColourMatrix::Bt709}}) {
            const int pitch = getPitch(TsyPixelFormat::YUV8, width) + 32;
            std::vector<uint8_t> source(size_t(pitch) * 3);
            for (uint8_t& byte : source)
                byte = uint8_t(noise());
            expectTwinsAgree(
                [&] {
                    auto bytes = source;
                    changeYcbcrMatrix(bytes.data(), width, 3, pitch, TsyPixelFormat::YUV8, matrices.first,
                                      matrices.second, 0);
                    return bytes;
                },
                "width " + std::to_string(width));
        }
}
