// Every vector kernel gives the same bytes as its scalar twin.

#include "CscTestUtil.h"
#include "SimdTwins.h"
#include "VideoTestUtil.h"
#include "video/RgbBufferFunctions.h"
#include "video/SplitV210To8Plus2.h"
#include "video/VideoSimd.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

class SimdTwins : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!videoSimdEnabled())
            GTEST_SKIP() << "no SSE4.1 on this processor";
    }
    void TearDown() override { setVideoSimdEnabled(true); }

    // The result of `run` with vector kernels on and off.
    template <typename Run>
    static std::pair<std::vector<uint8_t>, std::vector<uint8_t>> both(Run run)
    {
        setVideoSimdEnabled(true);
        auto vector = run();
        setVideoSimdEnabled(false);
        auto scalar = run();
        setVideoSimdEnabled(true);
        return {vector, scalar};
    }
};

} // namespace

TEST_F(SimdTwins, ConverterPairs)
{
    const struct {
        CscFormat from, to;
        int srcBytesPerPixel, dstBytesPerPixel; // 0: v210
    } rows[] = {
        {V210, Uyvy8, 0, 2},   {V210, Uyvy16, 0, 4}, {V210, Nv12, 0, 1},     {V210, TwoPlusEight, 0, 3},
        {Uyvy8, V210, 2, 0},   {Uyvy16, V210, 4, 0}, {Uyvy8, Nv12, 2, 1},    {Uyvy8, Uyvy16, 2, 4},
        {Uyvy16, Uyvy8, 4, 2}, {Uyvy8, Yuv422Planar16, 2, 4}, {R210, Rgb10Le, 4, 4}, {Rgb10Le, R210, 4, 4},
        {R210, Dpx10, 4, 4},   {Dpx10, R210, 4, 4},
        // Colour conversions both ways, through the vector stages.
        {V210, Bgra8, 0, 4},   {Uyvy8, Bgra8, 2, 4}, {V210, R210, 0, 4},     {Uyvy16, R210, 4, 4},
        {V210, Argb16, 0, 8},  {R210, V210, 4, 0},   {Bgra8, V210, 4, 0},    {R210, Uyvy8, 4, 2},
        {Argb16, V210, 8, 0},  {Bgra8, R210, 4, 4},  {R210, Bgra8, 4, 4},
    };
    for (const auto& row : rows)
        for (int width : {48, 96, 1280, 1296, 2048, 150})
            for (ColourMatrix matrix : {ColourMatrix::Bt601, ColourMatrix::Bt709, ColourMatrix::Bt2020}) {
                const int height = 4;
                const int srcPitch = row.srcBytesPerPixel ? width * row.srcBytesPerPixel : v210Pitch(width);
                const int dstPitch = row.dstBytesPerPixel ? width * row.dstBytesPerPixel + 16 : v210Pitch(width);
                const auto src = randomBytes(size_t(srcPitch) * height, uint32_t(width));
                const size_t dstSize = size_t(dstPitch) * height * 4;
                expectTwinsAgree(
                    [&] {
                        return convertPicture(row.from, row.to, width, height, src, srcPitch,
                                              row.to == TwoPlusEight ? 2 * width : dstPitch, dstSize, 0xA5, matrix);
                    },
                    std::to_string(row.from) + "->" + std::to_string(row.to) + " at " + std::to_string(width) +
                        " matrix " + std::to_string(int(matrix)));
            }
}

TEST_F(SimdTwins, WholeBufferFunctions)
{
    for (size_t bytes : {0, 4, 60, 64, 1000, 4096 + 12}) {
        const auto src = randomBytes(bytes, uint32_t(bytes));
        for (auto f : {convertRgb10LeToR210, convertDpx10ToR210, convertR210ToDpx10}) {
            auto [vec, sca] = both([&] {
                std::vector<uint8_t> dst(bytes + 8, 0xA5);
                f(src.data(), dst.data(), bytes);
                return dst;
            });
            EXPECT_EQ(vec, sca) << bytes;
        }
        auto [vec, sca] = both([&] {
            auto buffer = src;
            buffer.resize(bytes / 8 * 8 + 8, 0xA5);
            swapPixelBytes64(buffer.data(), int(bytes / 8), 1);
            return buffer;
        });
        EXPECT_EQ(vec, sca) << bytes;
    }
}

TEST_F(SimdTwins, TwoPlusEightSplit)
{
    for (int width : {12, 1280, 1920, 4096}) {
        const auto src = randomV210(width, 3, uint32_t(width));
        auto [vec, sca] = both([&] {
            std::vector<uint8_t> dst(size_t(width) * 3 * 5 / 2 + 16, 0xA5);
            splitV210To8Plus2Fast(src.data(), dst.data(), width, 3, v210Pitch(width));
            return dst;
        });
        EXPECT_EQ(vec, sca) << width;
    }
}
