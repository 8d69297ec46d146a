#include "input/AnalogAudioRing.h"
#include "input/AncData.h"
#include "input/AudioDelayLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// A v210 line of `groups` six-pixel groups, luma taken from `luma` (black after its end).
std::vector<uint8_t> v210Line(const std::vector<uint16_t>& luma, int groups)
{
    std::vector<uint8_t> line(size_t(groups) * 16);
    for (int g = 0; g < groups; ++g) {
        uint16_t y[6];
        for (int i = 0; i < 6; ++i) {
            const size_t at = size_t(g) * 6 + size_t(i);
            y[i] = at < luma.size() ? luma[at] : 0x40;
        }
        const uint32_t c = 0x200;
        const uint32_t words[4] = {c | uint32_t(y[0]) << 10 | c << 20, y[1] | c << 10 | uint32_t(y[2]) << 20,
                                   c | uint32_t(y[3]) << 10 | c << 20, y[4] | c << 10 | uint32_t(y[5]) << 20};
        std::memcpy(&line[size_t(g) * 16], words, 16);
    }
    return line;
}

} // namespace

TEST(AudioDelayLine, EachChannelIsDelayedByItsMilliseconds)
{
    // Two 16-bit channels: the first delayed 1 ms (48 samples), the second not at all.
    AudioDelayLine line({1}, 2, 2);
    std::vector<int16_t> block(2 * 100);
    for (int i = 0; i < 100; ++i)
        block[size_t(2 * i)] = block[size_t(2 * i + 1)] = int16_t(i + 1);
    const auto bytes = uint32_t(block.size() * 2);
    line.write(reinterpret_cast<uint8_t*>(block.data()), bytes);
    EXPECT_EQ(line.available(), bytes);
    line.read(reinterpret_cast<uint8_t*>(block.data()), bytes);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(block[size_t(2 * i)], i < 48 ? 0 : i - 47) << i;
        EXPECT_EQ(block[size_t(2 * i + 1)], i + 1) << i;
    }
    EXPECT_EQ(line.available(), 0u);
}

TEST(AnalogAudioRing, KeepsTheNewestBytesWhenFull)
{
    AnalogAudioRing ring;
    std::vector<uint8_t> block(20000);
    std::iota(block.begin(), block.end(), uint8_t(0));
    ring.append(block.data(), uint32_t(block.size()));
    std::vector<uint8_t> out(8000);
    ASSERT_TRUE(ring.take(out.data(), 8000));
    EXPECT_EQ(out[0], 0);
    ring.append(block.data(), uint32_t(block.size())); // 12000 unread + 20000 fit after compaction
    EXPECT_EQ(ring.unread(), 32000u);
    ring.append(block.data(), 2000); // 1232 oldest unread bytes go
    EXPECT_EQ(ring.unread(), AnalogAudioRing::kCapacity);
    ASSERT_TRUE(ring.take(out.data(), 1));
    EXPECT_EQ(out[0], uint8_t(8000 + 1232));
    EXPECT_FALSE(ring.take(out.data(), AnalogAudioRing::kCapacity));

    // A block larger than the ring keeps only its newest bytes.
    std::vector<uint8_t> huge(AnalogAudioRing::kCapacity + 100);
    std::iota(huge.begin(), huge.end(), uint8_t(0));
    ring.append(huge.data(), uint32_t(huge.size()));
    EXPECT_EQ(ring.unread(), AnalogAudioRing::kCapacity);
    ASSERT_TRUE(ring.take(out.data(), 1));
    EXPECT_EQ(out[0], uint8_t(100));
    ring.clear();
    EXPECT_EQ(ring.unread(), 0u);
}

TEST(AncData, CollectsPacketsFromTheLumaOfV210Lines)
{
    // Line 3 carries a caption packet: flag 000 3FF 3FF, DID 0x61, SDID 0x01, count 3, data, checksum.
    const std::vector<uint16_t> packet{0x40, 0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x203, 0x196, 0x169, 0x1AB, 0x1FF};
    const int groups = 4;
    std::vector<uint8_t> lines;
    for (int line = 1; line <= 5; ++line) {
        const auto row = v210Line(line == 3 ? packet : std::vector<uint16_t>{}, groups);
        lines.insert(lines.end(), row.begin(), row.end());
    }
    for (bool captionLine : {false, true}) {
        std::vector<uint8_t> block(64);
        AncData data;
        data.buffer = block.data();
        data.capacity = block.size();
        data.format = AncData::kFormatV210;
        data.lineCount = 5;
        data.pitch = groups * 16;
        data.firstLine = 1;
        ASSERT_EQ(data.parseFromLines(lines.data(), captionLine), 8u);
        const uint8_t line = captionLine ? 18 : 3;
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
                  (std::vector<uint8_t>{0x61, 0x01, 0, line, 3, 0x96, 0x69, 0xAB}));
    }
    AncData eightBit;
    std::vector<uint8_t> block(64);
    eightBit.buffer = block.data();
    eightBit.capacity = block.size();
    eightBit.format = 1;
    eightBit.lineCount = 5;
    eightBit.pitch = groups * 16;
    EXPECT_EQ(eightBit.parseFromLines(lines.data(), false), 0u);
}
