// Conversions that lose nothing give back what they started from.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

// Bytes per line of a layout at a width, for the layouts these tests pass through.
int linePitch(CscFormat format, int width)
{
    switch (format) {
    case V210: return v210Pitch(width);
    case Uyvy8: return 2 * width;
    case Uyvy16: case R210: case Rgb10Le: case Dpx10: case Bgra8: return 4 * width;
    default: return 8 * width; // Argb16, Rgb12, Argb16Be
    }
}

std::vector<uint8_t> roundTrip(CscFormat start, CscFormat middle, int width, int height, const std::vector<uint8_t>& pic)
{
    const size_t middleSize = middle == TwoPlusEight ? size_t(width) * height * 5 / 2
                                                     : size_t(linePitch(middle, width)) * height;
    const int middlePitch = middle == TwoPlusEight ? 2 * width : linePitch(middle, width);
    const auto mid = convertPicture(start, middle, width, height, pic, linePitch(start, width), middlePitch, middleSize);
    return convertPicture(middle, start, width, height, mid, middlePitch, linePitch(start, width), pic.size(), 0);
}

// Random pictures whose every value the start layout can hold and carry through the middle.
std::vector<uint8_t> randomPicture(CscFormat format, int width, int height, uint32_t seed)
{
    if (format == V210)
        return randomV210(width, height, seed);
    auto pic = randomBytes(size_t(linePitch(format, width)) * height, seed);
    if (format == R210)
        for (size_t i = 0; i < pic.size(); i += 4)
            pic[i] &= 0x3F; // two unused top bits
    return pic;
}

// Equal in every sample of the picture; v210 groups past the last pixel are not compared.
bool samePicture(CscFormat format, int width, int height, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (format != V210)
        return a == b;
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s)
            if (v210Get(&a[size_t(y) * v210Pitch(width)], s) != v210Get(&b[size_t(y) * v210Pitch(width)], s))
                return false;
    return true;
}

} // namespace

TEST(CscRoundTrip, LosslessPairsGiveBackTheirSource)
{
    const struct {
        CscFormat start, middle;
    } rows[] = {{V210, Uyvy16}, {V210, TwoPlusEight}, {Uyvy8, V210},    {Uyvy8, Uyvy16}, {R210, Rgb10Le},
                {R210, Dpx10},  {R210, Argb16},       {Argb16, Argb16Be}, {Argb16Be, Argb16}, {Bgra8, Rgb12}};
    for (const auto& row : rows)
        for (int width : {12, 48, 96, 1280, 1926}) {
            const int height = 3;
            const auto pic = randomPicture(row.start, width, height, uint32_t(width + row.middle));
            const auto back = roundTrip(row.start, row.middle, width, height, pic);
            EXPECT_TRUE(samePicture(row.start, width, height, back, pic))
                << row.start << " via " << row.middle << " at " << width;
        }
}

TEST(CscRoundTrip, EightBitRgbSurvivesTenBits)
{
    // Bgra8 through R210: alpha is not carried, colour is.
    auto pic = randomPicture(Bgra8, 24, 2, 4);
    for (size_t i = 3; i < pic.size(); i += 4)
        pic[i] = 0;
    EXPECT_EQ(roundTrip(Bgra8, R210, 24, 2, pic), pic);
}
