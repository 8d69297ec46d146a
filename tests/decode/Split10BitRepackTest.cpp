#include "decode/Split10BitRepack.h"

#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The split layout of `samples` (lines of width x 2 samples, Cb Y Cr Y ...): the low-bit block,
// four samples a byte from the top bits down, then the high bytes with every four in the order
// b0 b3 b2 b1.
std::vector<uint8_t> splitLayout(const std::vector<uint16_t>& samples)
{
    const size_t count = samples.size();
    std::vector<uint8_t> out(count / 4 + count, 0);
    uint8_t* high = out.data() + count / 4;
    static constexpr size_t kHighOrder[4] = {0, 3, 2, 1};
    for (size_t i = 0; i < count; ++i) {
        out[i / 4] = uint8_t(out[i / 4] | (samples[i] & 3) << (6 - 2 * (i % 4)));
        high[i - i % 4 + kHighOrder[i % 4]] = uint8_t(samples[i] >> 2);
    }
    return out;
}

uint32_t wordAt(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

TEST(Split10BitRepack, OneGroupPacksThreeSamplesAWord)
{
    std::vector<uint16_t> samples(12);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint16_t(0x3FF - i * 37);
    const std::vector<uint8_t> source = splitLayout(samples);
    // The high bytes of the first four samples sit as b0 b3 b2 b1.
    EXPECT_EQ(source[3], samples[0] >> 2);
    EXPECT_EQ(source[3 + 3], samples[1] >> 2);
    EXPECT_EQ(source[3 + 1], samples[3] >> 2);
    uint8_t out[16];
    convertSplit10BitToV210(out, source.data(), 6, 1, 16);
    for (int word = 0; word < 4; ++word) {
        const uint32_t expected = samples[size_t(word) * 3] | uint32_t(samples[size_t(word) * 3 + 1]) << 10
                                  | uint32_t(samples[size_t(word) * 3 + 2]) << 20;
        EXPECT_EQ(wordAt(out + 4 * word), expected) << word;
    }
}

// Whole groups a line, the two-pixel remainder of 1280, and nothing written past it.
TEST(Split10BitRepack, LinesOfWholeGroupsAndTheRemainderOf1280)
{
    struct Case {
        int32_t width;
        int32_t groups;
        bool remainder;
    };
    for (const Case& c : {Case{1280, 213, true}, Case{1920, 320, false}, Case{960, 160, false}}) {
        constexpr int32_t kLines = 3;
        const int32_t pitch = getPitch(TsyPixelFormat::YUV10, c.width);
        std::mt19937 random(uint32_t(c.width));
        std::vector<uint16_t> samples(size_t(c.width) * 2 * kLines);
        for (uint16_t& sample : samples)
            sample = uint16_t(random() & 0x3FF);
        std::vector<uint8_t> out(size_t(pitch) * kLines, 0xEE);
        convertSplit10BitToV210(out.data(), splitLayout(samples).data(), c.width, kLines, pitch);
        const int32_t written = c.groups * 16 + (c.remainder ? 8 : 0);
        ASSERT_LE(written, pitch);
        for (int32_t line = 0; line < kLines; ++line) {
            const uint8_t* row = out.data() + size_t(line) * size_t(pitch);
            const uint16_t* lineSamples = samples.data() + size_t(line) * size_t(c.width) * 2;
            for (int32_t i = 0; i < c.width * 2; ++i) {
                const uint32_t word = wordAt(row + (i / 3) * 4);
                ASSERT_EQ((word >> (10 * (i % 3))) & 0x3FF, lineSamples[i]) << c.width << " line " << line << " " << i;
            }
            // The remainder's second word holds s3 alone.
            if (c.remainder) {
                EXPECT_EQ(wordAt(row + c.groups * 16 + 4) >> 10, 0u);
            }
            for (int32_t b = written; b < pitch; ++b)
                ASSERT_EQ(row[b], 0xEE) << c.width << " byte " << b;
        }
    }
}

} // namespace
