/*
 * Feeds hand-made words, counts and sample bytes to the functions that turn captured raw values
 * into timecode, drop counts, audio and VBI luma, and compares the results with values worked out
 * by hand. No board or input source takes part, and the tests share nothing but the marker for an
 * absent timecode word. Most tests walk a table of rows, so a new case is usually one more row.
 * The timecode test gets its input from packRP188Timecode, so it checks packing and decoding
 * against each other.
 */
#include "input/BluefishFrameAssembly.h"

#include "videoio/BluefishRP188.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kNone = kNoTimecodeWord;

struct WordChoice {
    std::array<uint64_t, 3> words;
    bool force;
    uint64_t expected;
};

} // namespace

TEST(BluefishFrameAssembly, TheSdiWordFallsBackPastEmptyWords)
{
    const WordChoice rows[] = {
        {{1, 2, 3}, false, 1},        // word 0 when present
        {{kNone, 2, 3}, false, 2},    // else word 1
        {{kNone, kNone, 3}, false, 3}, // else word 2
        {{1, 2, 3}, true, 2},         // forcing RP188 skips word 0
        {{1, kNone, 3}, true, 3},
    };
    for (const WordChoice& row : rows)
        EXPECT_EQ(chooseSdiTimecodeWord(row.words, row.force), row.expected) << row.words[0] << " " << row.force;
}

TEST(BluefishFrameAssembly, TimecodeWordsKeepTheDropFlagOnlyAtDropFrameBases)
{
    // Frame 28 lies beyond what bases 24 and 25 can count, yet the rows below expect it back
    // unchanged: decoding neither clamps nor wraps the frame number to the base.
    TessarayTimecode drop(12, 34, 56, 28, true, 30);
    uint64_t word = packRP188Timecode(drop);
    // The nibble goes into the top four bits, and decoding must hand it back as plain 0x9 without
    // letting it leak into the time digits.
    word |= uint64_t(0x9) << 60; // the frame's user bits

    struct Row {
        int32_t base;
        bool dropFrame;
    };
    for (const Row row : {Row{30, true}, Row{25, false}, Row{24, false}}) {
        uint32_t userBits = 0;
        const TessarayTimecode decoded = decodeTimecodeWord(word, row.base, userBits);
        EXPECT_EQ(decoded.hours, 12) << row.base;
        EXPECT_EQ(decoded.minutes, 34);
        EXPECT_EQ(decoded.seconds, 56);
        EXPECT_EQ(decoded.frames, 28);
        EXPECT_EQ(decoded.dropFrame, row.dropFrame) << row.base;
        EXPECT_EQ(decoded.tcBase, row.base);
        EXPECT_EQ(userBits, 0x9u);
    }
}

TEST(BluefishFrameAssembly, AWordWithoutTimecodeGivesZeroAtTheBase)
{
    // Starting from 7 shows that the decoder writes the user bits even when there is no timecode,
    // so a caller never keeps those of an earlier frame.
    uint32_t userBits = 7;
    const TessarayTimecode decoded = decodeTimecodeWord(kNone, 25, userBits);
    EXPECT_EQ(decoded.toFrames(), 0u);
    EXPECT_EQ(decoded.tcBase, 25);
    EXPECT_EQ(userBits, 0u);
}

TEST(BluefishFrameAssembly, ReaderTimeSnapsToTheNearerFrameBoundary)
{
    struct Row {
        int32_t ms;
        uint32_t frameMs;
        int32_t seconds;
        int32_t snapped;
    };
    const Row rows[] = {
        {25, 40, 10, 40}, // up by 15
        {15, 40, 10, 0},  // down by 15
        {20, 40, 10, 40}, // a tie goes up
        {990, 40, 11, 0}, // up across the second
        {33, 33, 10, 33}, // on a boundary already
    };
    for (const Row& row : rows) {
        TessarayTimecode time;
        time.setIrigDateTime(26, 100, 9, 59, 10, row.ms);
        snapToFrame(time, row.frameMs);
        EXPECT_EQ(time.milliseconds, row.snapped) << row.ms;
        EXPECT_EQ(time.seconds, row.seconds) << row.ms;
    }
    // This time holds a frame number and no date or milliseconds, and snapping has to leave its
    // frame number alone.
    TessarayTimecode plain(1, 2, 3, 4, false, 25);
    snapToFrame(plain, 40);
    EXPECT_EQ(plain.frames, 4);
}

TEST(BluefishFrameAssembly, FrameStoreDropsComeFromFieldCountJumps)
{
    struct Row {
        uint32_t previous;
        uint32_t now;
        uint32_t drops;
    };
    // The field count moves by 2 per frame, so the drops are half the jump, rounded down, less
    // one: 10 to 16 is 6 / 2 - 1 = 2, and the odd jump to 13 gives 3 / 2 - 1 = 0. The last row has
    // counts above the signed 32-bit range.
    const Row rows[] = {{10, 12, 0}, {10, 13, 0}, {10, 16, 2}, {10, 14, 1}, {0xFFFFFFF0u, 0xFFFFFFF2u, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(frameStoreDrops(row.previous, row.now), row.drops) << row.previous << " " << row.now;
}

TEST(BluefishFrameAssembly, ChannelMaskSkipsTwoBitsAfterTheFirstEight)
{
    // Channels 1 to 8 take bits 0 to 7, bits 8 and 9 stay clear, and channel 9 starts at bit 10:
    // 0xFF | 0x400 = 0x4FF. Sixteen channels fill bits 10 to 17 as well, and asking for 20 gives
    // no more than sixteen.
    EXPECT_EQ(hancChannelMask(0), 0u);
    EXPECT_EQ(hancChannelMask(2), 0x3u);
    EXPECT_EQ(hancChannelMask(8), 0xFFu);
    EXPECT_EQ(hancChannelMask(9), 0x4FFu);
    EXPECT_EQ(hancChannelMask(16), 0x3FCFFu);
    EXPECT_EQ(hancChannelMask(20), 0x3FCFFu);
}

TEST(BluefishFrameAssembly, DecodedSamplesWidenToThreeBytesKeepingTheHighBytes)
{
    // Samples are little-endian, so two-byte ones gain a zero below them, while four-byte ones
    // lose their first, lowest byte (0xA0 and 0xB0). A width of one byte is refused with false.
    const uint8_t two[] = {0x11, 0x22, 0x33, 0x44};
    const uint8_t four[] = {0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3};
    std::vector<uint8_t> out(6, 0xEE);
    ASSERT_TRUE(widenDecodedSamples(two, out.data(), 2, 2));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x00, 0x33, 0x44}));
    ASSERT_TRUE(widenDecodedSamples(four, out.data(), 2, 4));
    EXPECT_EQ(out, (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xB1, 0xB2, 0xB3}));
    EXPECT_FALSE(widenDecodedSamples(two, out.data(), 2, 1));
}

TEST(BluefishFrameAssembly, VbiLumaComesFromEitherFourTwoTwoLayout)
{
    // 8-bit Cb Y Cr Y: the luma bytes are every second byte.
    std::vector<uint8_t> uyvy(1440);
    for (size_t i = 0; i < uyvy.size(); ++i)
        uyvy[i] = uint8_t(i & 1 ? i / 2 : 0x80);
    const auto luma8 = vbiLumaBytes(uyvy.data(), TsyPixelFormat::YUV8);
    for (size_t j = 0; j < 720; ++j)
        ASSERT_EQ(luma8[j], uint8_t(j)) << j;

    // v210: six pixels in four words; luma n has value n (8 significant bits, shifted up by 2).
    std::vector<uint8_t> v210(1920);
    const auto put = [&](size_t word, uint32_t value) {
        for (size_t b = 0; b < 4; ++b)
            v210[word * 4 + b] = uint8_t(value >> (8 * b));
    };
    // 120 groups of six pixels make the 720 luma samples, and at 16 bytes a group they fill the
    // 1920 bytes exactly. Luma alternates between the middle ten bits of a word and the two outer
    // fields of the next; the chroma fields stay zero.
    for (size_t group = 0; group < 120; ++group) {
        // For luma 300 the value is 300 & 0xFF = 44, stored as 176; dropping the two low bits
        // gives 44 again, which is what uint8_t(300) expects below.
        const auto y = [&](size_t k) { return uint32_t((group * 6 + k) & 0xFF) << 2; };
        put(group * 4 + 0, y(0) << 10);
        put(group * 4 + 1, y(1) | y(2) << 20);
        put(group * 4 + 2, y(3) << 10);
        put(group * 4 + 3, y(4) | y(5) << 20);
    }
    const auto luma10 = vbiLumaBytes(v210.data(), TsyPixelFormat::YUV10);
    for (size_t j = 0; j < 720; ++j)
        ASSERT_EQ(luma10[j], uint8_t(j)) << j;

    // A layout other than the two 4:2:2 ones yields 720 zeros instead of bytes misread as luma.
    const auto none = vbiLumaBytes(uyvy.data(), TsyPixelFormat::RGB10);
    EXPECT_EQ(none, (std::array<uint8_t, 720>{}));
}
