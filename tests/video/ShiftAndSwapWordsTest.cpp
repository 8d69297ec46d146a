// Avid 10-bit RGB words to the system's: each word two bits down, its bytes reversed, a partial
// word at the end left alone.

#include "video/ShiftAndSwapWords.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ShiftAndSwapWords, ShiftsEachWordAndReversesItsBytes)
{
    // Words as they lie in memory (little-endian here): 0xC0000004, 0x00000FFC, 0x12345678.
    const std::vector<uint8_t> source = {0x04, 0x00, 0x00, 0xc0, 0xfc, 0x0f, 0x00, 0x00,
                                         0x78, 0x56, 0x34, 0x12, 0xaa, 0xbb};
    std::vector<uint8_t> out(source.size(), 0xee);
    shiftAndSwapWords(source.data(), out.data(), source.size());
    // 0x30000001, 0x000003FF and 0x048D159E, stored most significant byte first.
    const std::vector<uint8_t> expected = {0x30, 0x00, 0x00, 0x01, 0x00, 0x00, 0x03, 0xff,
                                           0x04, 0x8d, 0x15, 0x9e, 0xee, 0xee};
    EXPECT_EQ(out, expected);
}
