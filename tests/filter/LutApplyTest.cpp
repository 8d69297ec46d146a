// Recolouring pictures with 3D LUTs in each pixel layout: an identity LUT changes nothing, a LUT
// made from a known transform gives that transform's pixels within one code (FFmpeg's lut3d as
// the reference for 10-bit RGB), and striped work equals the whole picture done at once.

#include "filter/LUTProcessor.h"
#include "FilterTestSupport.h"
#include "LutTestSupport.h"
#include "../support/RunTool.h"
#include "../video/SimdTwins.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int32_t kCube = 1;

uint32_t loadBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void storeBe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A channel-mixing, non-linear transform: what a LUT, and nothing simpler, can do.
Rgb mixing(const Rgb& c) { return {c[1] * c[1], 1 - c[2], 0.25 + 0.5 * c[0]}; }

std::shared_ptr<LUTProcessor> loadCube(const TempFolder& folder, const std::string& text, LutProcessingType type,
                                       ColourMatrix matrix = ColourMatrix::Bt601,
                                       LutInterpolation interpolation = LutInterpolation::Trilinear)
{
    LogCapture quiet;
    return CreateLut(writeText(folder, "look.cube", text), kCube, type, matrix, interpolation);
}

constexpr LutInterpolation kInterpolations[] = {LutInterpolation::Trilinear, LutInterpolation::Tetrahedral};

const char* nameOf(LutInterpolation interpolation)
{
    return interpolation == LutInterpolation::Tetrahedral ? "tetrahedral" : "trilinear";
}

// r210 pixels: the corners and edges of the cube, then random colours.
std::vector<uint8_t> rgb10Picture(int width, int height)
{
    std::vector<uint8_t> picture(size_t(width) * height * 4);
    std::mt19937 random(1);
    const uint32_t edges[] = {0, 1, 2, 511, 512, 1021, 1022, 1023};
    for (size_t i = 0; i < picture.size() / 4; ++i) {
        uint32_t c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = i < 512 ? edges[(i >> (3 * k)) & 7] : random() % 1024;
        storeBe32(&picture[4 * i], 0xC0000000u | c[0] << 20 | c[1] << 10 | c[2]);
    }
    return picture;
}

class Rgb10Identity : public ::testing::TestWithParam<int> {};

TEST_P(Rgb10Identity, ChangesNothing)
{
    TempFolder folder;
    for (LutInterpolation interpolation : kInterpolations) {
        auto lut = loadCube(folder, cubeText(GetParam(), identity), LutRgb10, ColourMatrix::Bt601, interpolation);
        const auto in = rgb10Picture(256, 16);
        std::vector<uint8_t> out(in.size());
        ASSERT_TRUE(lut->apply({in.data(), out.data(), 256, 16, 1024}, 4));
        EXPECT_EQ(out, in) << nameOf(interpolation);
    }
}

INSTANTIATE_TEST_SUITE_P(GridSizes, Rgb10Identity, ::testing::Values(2, 17, 32, 33, 65));

TEST(LutApply, Rgb10KnownTransformWithinOneCode)
{
    TempFolder folder;
    auto lut = loadCube(folder, cubeText(33, mixing), LutRgb10);
    const auto in = rgb10Picture(256, 16);
    std::vector<uint8_t> out(in.size());
    ASSERT_TRUE(lut->apply({in.data(), out.data(), 256, 16, 1024}, 3));
    int worst = 0;
    for (size_t i = 0; i < in.size(); i += 4) {
        const uint32_t word = loadBe32(&in[i]);
        const Rgb expected = mixing({((word >> 20) & 1023) / 1023.0, ((word >> 10) & 1023) / 1023.0, (word & 1023) / 1023.0});
        const uint32_t got = loadBe32(&out[i]);
        ASSERT_EQ(got >> 30, 3u);
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int((got >> (20 - 10 * k)) & 1023) - int(std::lround(expected[k] * 1023))));
    }
    EXPECT_LE(worst, 1);
}

// FFmpeg's lut3d, each interpolation against its namesake.
TEST(LutApply, Rgb10AgreesWithFfmpegLut3d)
{
    TempFolder folder;
    const std::string cube = writeText(folder, "look.cube", cubeText(17, mixing));
    const auto in = rgb10Picture(128, 8);
    writeFileBytes(folder / "in.raw", in);
    for (LutInterpolation interpolation : kInterpolations) {
        int status = -1;
        runTool("ffmpeg -nostdin -hide_banner -v error -y -f rawvideo -pixel_format rgba -c:v r210 -s 128x8 -i " +
                    shellQuote(folder / "in.raw") + " -vf lut3d=file=" + shellQuote(cube) + ":interp=" +
                    nameOf(interpolation) + " -c:v r210 -f rawvideo " + shellQuote(folder / "out.raw"),
                &status);
        ASSERT_EQ(status, 0);
        const auto theirs = readFileBytes(folder / "out.raw");
        ASSERT_EQ(theirs.size(), in.size());

        LogCapture quiet;
        auto lut = CreateLut(cube, kCube, LutRgb10, ColourMatrix::Bt601, interpolation);
        std::vector<uint8_t> ours(in.size());
        ASSERT_TRUE(lut->apply({in.data(), ours.data(), 128, 8, 512}, 2));
        int worst = 0;
        for (size_t i = 0; i < in.size(); i += 4) {
            const uint32_t a = loadBe32(&ours[i]), b = loadBe32(&theirs[i]);
            for (int shift : {20, 10, 0})
                worst = std::max(worst, std::abs(int((a >> shift) & 1023) - int((b >> shift) & 1023)));
        }
        EXPECT_LE(worst, 1) << nameOf(interpolation);
    }
}

} // namespace

namespace {

Rgb invert(const Rgb& c) { return {1 - c[0], 1 - c[1], 1 - c[2]}; }

// A random RGB colour with `levels` levels a component, the cube's corners first.
Rgb colourAt(size_t index, std::mt19937& random, int levels)
{
    if (index < 8)
        return {double(index & 1), double((index >> 1) & 1), double((index >> 2) & 1)};
    return {double(random() % levels) / (levels - 1), double(random() % levels) / (levels - 1),
            double(random() % levels) / (levels - 1)};
}

// 8-bit 4:2:2 pixel pairs of one colour each, so that their shared chroma is the pixels' own.
std::vector<uint8_t> yuv8Picture(size_t pairs, ColourMatrix matrix)
{
    std::vector<uint8_t> picture(pairs * 4);
    std::mt19937 random(2);
    for (size_t pair = 0; pair < pairs; ++pair) {
        const auto yuv = rgbToYuv(colourAt(pair, random, 256), matrix);
        uint8_t* p = &picture[4 * pair];
        p[0] = static_cast<uint8_t>(std::lround(yuv[1]));
        p[1] = p[3] = static_cast<uint8_t>(std::lround(yuv[0]));
        p[2] = static_cast<uint8_t>(std::lround(yuv[2]));
    }
    return picture;
}

uint32_t loadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void storeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// v210 pictures as their samples in stream order (Cb Y Cr Y of each pixel pair, groups of six
// pixels packed three samples a word), and back.
std::vector<uint32_t> v210Samples(const std::vector<uint8_t>& picture)
{
    std::vector<uint32_t> samples;
    for (size_t i = 0; i < picture.size(); i += 4)
        for (int s = 0; s < 3; ++s)
            samples.push_back((loadLe32(&picture[i]) >> (10 * s)) & 1023);
    return samples;
}

std::vector<uint8_t> yuv10Picture(size_t groups, ColourMatrix matrix)
{
    std::vector<uint32_t> samples;
    std::mt19937 random(3);
    for (size_t pair = 0; pair < groups * 3; ++pair) {
        const auto yuv = rgbToYuv(colourAt(pair, random, 1024), matrix);
        const auto y = uint32_t(std::lround(4 * yuv[0]));
        samples.insert(samples.end(), {uint32_t(std::lround(4 * yuv[1])), y, uint32_t(std::lround(4 * yuv[2])), y});
    }
    std::vector<uint8_t> picture(samples.size() / 3 * 4);
    for (size_t w = 0; w < picture.size() / 4; ++w)
        storeLe32(&picture[4 * w], samples[3 * w] | samples[3 * w + 1] << 10 | samples[3 * w + 2] << 20);
    return picture;
}

// The worst distance of `out` from the transform of `in`, both as Cb Y Cr Y samples of `scale`
// times the 8-bit codes in the colour matrix `matrix`.
int worstDistance(const std::vector<uint32_t>& in, const std::vector<uint32_t>& out, const ColourTransform& transform,
                  double scale, ColourMatrix matrix)
{
    double worst = 0;
    for (size_t i = 0; i + 3 < in.size(); i += 4) {
        const Rgb rgb = yuvToRgb(in[i + 1] / scale, in[i] / scale, in[i + 2] / scale, matrix);
        const auto e = rgbToYuv(transform(rgb), matrix);
        const double want[4] = {e[1], e[0], e[2], e[0]};
        for (int k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(out[i + k] - std::round(scale * want[k])));
    }
    return static_cast<int>(worst);
}

struct Transform {
    const char* name;
    ColourTransform transform;
};

// The pictures' matrix is that of their raster: a LUT gives the same transform in SD and HD.
class YuvLut : public ::testing::TestWithParam<std::tuple<Transform, ColourMatrix>> {};

TEST_P(YuvLut, Yuv8GivesTheTransformWithinOneCode)
{
    const auto& [transform, matrix] = GetParam();
    TempFolder folder;
    auto lut = loadCube(folder, cubeText(33, transform.transform), LutYuv8, matrix);
    const auto in = yuv8Picture(360 * 8, matrix);
    std::vector<uint8_t> out(in.size());
    ASSERT_TRUE(lut->apply({in.data(), out.data(), 720, 8, 1440}, 2));
    EXPECT_LE(worstDistance({in.begin(), in.end()}, {out.begin(), out.end()}, transform.transform, 1, matrix), 1);
}

TEST_P(YuvLut, Yuv10GivesTheTransformWithinOneCode)
{
    const auto& [transform, matrix] = GetParam();
    TempFolder folder;
    auto lut = loadCube(folder, cubeText(33, transform.transform), LutYuv10, matrix);
    const auto in = yuv10Picture(120 * 4, matrix);
    std::vector<uint8_t> out(in.size());
    ASSERT_TRUE(lut->apply({in.data(), out.data(), 720, 4, 1920}, 2));
    EXPECT_LE(worstDistance(v210Samples(in), v210Samples(out), transform.transform, 4, matrix), 1);
}

INSTANTIATE_TEST_SUITE_P(Transforms, YuvLut,
                         ::testing::Combine(::testing::Values(Transform{"Identity", identity},
                                                              Transform{"Mixing", mixing}, Transform{"Invert", invert}),
                                            ::testing::Values(ColourMatrix::Bt601, ColourMatrix::Bt709)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == ColourMatrix::Bt601 ? "Bt601" : "Bt709");
                         });

uint16_t loadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void storeLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// 12-bit RGB takes the nearest grid point: colours on the grid come out as the transform of that
// point, colours between grid points as the transform of the nearest one; alpha is kept.
TEST(LutApply, Rgb12TakesTheNearestGridPoint)
{
    constexpr int kGrid = 33;
    TempFolder folder;
    auto lut = loadCube(folder, cubeText(kGrid, mixing), LutRgb12);
    std::mt19937 random(4);
    std::vector<uint8_t> in(8 * 512), out(in.size());
    std::vector<std::array<int, 3>> nearest;
    for (size_t x = 0; x < 512; ++x) {
        std::array<int, 3> point;
        storeLe16(&in[8 * x], uint32_t(random() % 65536)); // alpha
        for (int c = 0; c < 3; ++c) {
            point[c] = x == 0 ? kGrid - 1 : int(random() % kGrid);
            const int onGrid = int(std::lround(4095.0 * point[c] / (kGrid - 1)));
            // On the grid, or up to just under half a grid step away from it.
            const int offset = x % 2 ? 0 : int(random() % 127) - 63;
            const int code = x == 0 ? 4095 : std::clamp(onGrid + offset, 0, 4095);
            storeLe16(&in[8 * x + 2 + 2 * c], uint32_t(code) << 4 | (random() % 16));
        }
        nearest.push_back(point);
    }
    ASSERT_TRUE(lut->apply({in.data(), out.data(), 512, 1, 4096}, 0));
    for (size_t x = 0; x < 512; ++x) {
        EXPECT_EQ(loadLe16(&out[8 * x]), loadLe16(&in[8 * x]));
        const Rgb want = mixing({nearest[x][0] / double(kGrid - 1), nearest[x][1] / double(kGrid - 1),
                                 nearest[x][2] / double(kGrid - 1)});
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(loadLe16(&out[8 * x + 2 + 2 * c]), std::lround(4095 * want[c]) << 4) << "pixel " << x;
    }
}

// 486 lines in 8 stripes (seven of 60 lines, the last of 66): the same picture as in one piece,
// also when the picture is recoloured in place.
TEST(LutApply, StripesGiveTheWholePicture)
{
    TempFolder folder;
    auto lut = loadCube(folder, cubeText(17, mixing), LutYuv8);
    const auto in = yuv8Picture(360 * 486, ColourMatrix::Bt601);
    std::vector<uint8_t> whole(in.size()), striped(in.size()), inPlace = in;
    ASSERT_TRUE(lut->apply({in.data(), whole.data(), 720, 486, 1440}, 0));
    ASSERT_TRUE(lut->apply({in.data(), striped.data(), 720, 486, 1440}, 8));
    ASSERT_TRUE(lut->apply({inPlace.data(), inPlace.data(), 720, 486, 1440}, 8));
    EXPECT_EQ(striped, whole);
    EXPECT_EQ(inPlace, whole);
    EXPECT_NE(whole, in);
}

// The vector kernels give the bytes of the scalar ones in every layout they serve, with either
// interpolation, grid sizes of 2, 33 and 65, an odd width and random pictures (top bits
// included); in r210, the first pixels also have components in common (fractions that tie).
TEST(LutApply, VectorKernelsMatchTheScalarOnes)
{
    TempFolder folder;
    for (LutInterpolation interpolation : kInterpolations) {
        for (int n : {2, 33, 65}) {
            for (LutProcessingType type : {LutYuv8, LutYuv10, LutRgb10}) {
                auto lut = loadCube(folder, cubeText(n, mixing), type, ColourMatrix::Bt601, interpolation);
                const int32_t width = 199, height = 3, pitch = 1024;
                std::vector<uint8_t> in(size_t(pitch) * height);
                std::mt19937 random(uint32_t(n * 10 + type));
                for (auto& byte : in)
                    byte = static_cast<uint8_t>(random());
                if (type == LutRgb10) {
                    for (uint32_t x = 0; x < 64; ++x) {
                        const uint32_t code = x * 16, other = random() % 1024;
                        storeBe32(&in[4 * x], code << 20 | (x % 2 ? code : other) << 10 | (x % 3 ? code : other));
                    }
                }
                vt::expectTwinsAgree(
                    [&] {
                        std::vector<uint8_t> out(in.size(), 0xA5);
                        EXPECT_TRUE(lut->apply({in.data(), out.data(), width, height, pitch}, 0));
                        return out;
                    },
                    std::string(nameOf(interpolation)) + ", grid " + std::to_string(n) + ", type " +
                        std::to_string(type));
            }
        }
    }
}

} // namespace
