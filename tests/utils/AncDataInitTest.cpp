/*
 * Checks how an ancillary data record is prepared: the line layout follows from the resolution and
 * kind codes, and the buffer is then filled with black up to its length.
 */
#include "utils/AncDataInit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The members of the decoders' ancillary record that the initialisation touches.
struct AncRecord {
    uint8_t* buffer = nullptr;
    int32_t length = 0;
    // The code sets no field to -7, so a field that was left alone can be told from one set to 0.
    int32_t lineFormat = -7;
    int32_t lineCount = -7;
    int32_t lineBytes = -7;
};

} // namespace

TEST(AncDataInit, LayoutByResolutionAndKind)
{
    const struct {
        int resolution, kind;
        int32_t format, pitch;
    } rows[] = {{5, 2, 3, 5120}, {5, 1, 1, 3840}, {0, 2, 3, 1920}, {3, 2, 3, 3456}, {16, 2, 3, 10240},
                {9, 2, 3, 0},    {17, 2, 3, 0},   {7, 1, 1, 8192}};
    for (const auto& row : rows) {
        // The record has no buffer here, so the layout must be set without one.
        AncRecord record;
        EXPECT_EQ(initAncData(record, row.resolution, row.kind), 0);
        EXPECT_EQ(record.lineFormat, row.format) << row.resolution;
        EXPECT_EQ(record.lineBytes, row.pitch) << row.resolution;
        EXPECT_EQ(record.lineCount, 30);
    }
    // Kind 3 is not known: the call fails before it changes a field.
    AncRecord untouched;
    EXPECT_EQ(initAncData(untouched, 5, 3), -1);
    EXPECT_EQ(untouched.lineFormat, -7);
    EXPECT_EQ(untouched.lineBytes, -7);
}

TEST(AncDataInit, FillsBlackWithoutRunningPastTheData)
{
    uint8_t data[40];
    // 0xEE does not occur in the fill pattern, so a byte written past the length would show.
    std::fill(std::begin(data), std::end(data), 0xEE);
    AncRecord record;
    record.buffer = data;
    record.length = 34; // two v210 blocks and a cut third
    ASSERT_EQ(initAncData(record, 5, 2), 0);
    const uint8_t block[16] = {0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04,
                               0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04};
    EXPECT_TRUE(std::equal(block, block + 16, data));
    EXPECT_TRUE(std::equal(block, block + 16, data + 16));
    // 34 bytes are two blocks of 16 and the first two bytes of a third.
    EXPECT_TRUE(std::equal(block, block + 2, data + 32));
    EXPECT_EQ(data[34], 0xEE);

    // The bytes still hold the earlier pattern, so all eight have to be written anew.
    record.length = 8;
    ASSERT_EQ(initAncData(record, 4, 1), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 8), (std::vector<uint8_t>{0x80, 0x10, 0x80, 0x10, 0x80, 0x10, 0x80, 0x10}));
}
