/*
 * Checks two audio buffers with numbered data, so that a value read back tells which position it
 * was written at. Both tests write a block, read it back, and compare the values and the byte
 * counts along the way.
 */
#include "input/AnalogAudioRing.h"
#include "input/AudioDelayLine.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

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
        // On the delayed channel sample 48 is the first real one: 48 - 47 gives 1, the first value
        // written.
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
    // The bytes count up modulo 256. With 8000 taken and 1232 dropped, the next one is byte 9232
    // of the first block, and 9232 mod 256 is 16.
    EXPECT_EQ(out[0], uint8_t(8000 + 1232));
    // After the single byte was taken 32767 are left, one fewer than this asks for.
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

