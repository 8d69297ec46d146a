/*
 * Buffers blackened in several pixel formats, single YCbCr colours turned into ARGB, and shuttle
 * speeds read from a table are compared with fixed values. The buffers start out full of a marker
 * byte, so both what fillBlack writes and what it leaves alone can be seen.
 */
#include "utils/PixelValues.h"
#include "utils/ShuttleSpeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Must differ from every byte of the black patterns below, or an unwritten byte could pass for a
// written one.
constexpr uint8_t kUntouched = 0xAB;

std::vector<uint8_t> blackened(size_t length, TessarayPixelFormat_t format)
{
    std::vector<uint8_t> bytes(length, kUntouched);
    fillBlack(bytes.data(), bytes.size(), format);
    return bytes;
}

} // namespace

TEST(PixelValues, BlackYuv8FillsWholeWordsOnly)
{
    // Ten bytes hold two whole four-byte words, and the last two bytes stay as they were.
    const std::vector<uint8_t> expected = {0x80, 0x10, 0x80, 0x10, 0x80, 0x10, 0x80, 0x10, kUntouched, kUntouched};
    EXPECT_EQ(blackened(10, 1), expected);
}

TEST(PixelValues, BlackV210FillsWholeSixteenByteUnits)
{
    // 40 bytes give two units of 16, so bytes 0 to 31 are written and the last 8 keep the marker.
    const std::vector<uint8_t> bytes = blackened(40, 2);
    const uint8_t unit[16] = {0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04,
                              0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04};
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(bytes[i], unit[i % 16]) << i;
    for (size_t i = 32; i < 40; ++i)
        EXPECT_EQ(bytes[i], kUntouched) << i;
}

TEST(PixelValues, BlackRgbIsZeroAndOtherFormatsAreLeftAlone)
{
    EXPECT_EQ(blackened(13, 3), std::vector<uint8_t>(13, 0));
    EXPECT_EQ(blackened(13, 7), std::vector<uint8_t>(13, 0));
    // Sixteen bytes are enough for a whole word or unit, so an untouched buffer here is due to the
    // format and not to its length.
    for (TessarayPixelFormat_t other : {0, 5, 6, 8})
        EXPECT_EQ(blackened(16, other), std::vector<uint8_t>(16, kUntouched)) << other;
    // A null buffer with a length must be ignored; returning at all is the check.
    fillBlack(nullptr, 64, 1);
}

TEST(PixelValues, YuvToArgb)
{
    const struct {
        uint8_t y, cb, cr;
        uint32_t argb;
    } rows[] = {
        {16, 128, 128, 0xFF000000},  // black
        {235, 128, 128, 0xFFFFFFFF}, // white
        {63, 102, 240, 0xFFFF0000},  // BT.709 red
        {0, 128, 128, 0xFF000000},   // clamped below
        {255, 128, 128, 0xFFFFFFFF}, // clamped above
    };
    for (const auto& row : rows)
        EXPECT_EQ(yuvToArgb(row.y, row.cb, row.cr), row.argb) << int(row.y) << "," << int(row.cb) << "," << int(row.cr);
}

TEST(ShuttleSpeed, LogarithmicTableWithInterpolation)
{
    // Speed 32, 64 and 96 give 0.1, 1 and 10, a factor of ten every 32 steps. Speeds above 128
    // read like 128. The fraction counts in 256ths: {0, 128} lies halfway between 0 and 0.011, at
    // 0.0055.
    const struct {
        uint8_t speed;
        uint8_t fraction;
        float expected;
    } rows[] = {
        {0, 0, 0.0f},      {1, 0, 0.011f},    {32, 0, 0.1f},        {64, 0, 1.0f},       {96, 0, 10.0f},
        {128, 0, 100.0f},  {200, 0, 100.0f},  {64, 128, 1.0375f},   {200, 128, 96.5285f}, {128, 128, 96.5285f},
        {0, 128, 0.0055f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(shuttleSpeedFromData(row.speed, row.fraction), row.expected, 1e-5)
            << int(row.speed) << "/" << int(row.fraction);
}
