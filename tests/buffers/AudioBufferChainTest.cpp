// The audio block queue between a card's audio callback and the capture thread.

#include "buffers/AudioBufferChain.h"

#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> pattern(size_t size, uint8_t first)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

} // namespace

TEST(AudioBufferChain, ReadsAcrossBlocks)
{
    AudioBufferChain chain(0);
    const auto first = pattern(3000, 0);
    const auto second = pattern(3000, 7);
    EXPECT_EQ(chain.push(first.data(), 3000), 3000u);
    EXPECT_EQ(chain.push(second.data(), 3000), 3000u);
    std::vector<uint8_t> out(4000);
    EXPECT_EQ(chain.read(out.data(), 4000), 4000u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 1000, out.begin() + 3000));
    EXPECT_EQ(chain.read(out.data(), 4000), 2000u);
    EXPECT_TRUE(std::equal(second.begin() + 1000, second.end(), out.begin()));
    EXPECT_EQ(chain.read(out.data(), 4000), 0u);
}

TEST(AudioBufferChain, SlowReaderLosesTheOldest)
{
    AudioBufferChain chain(1);
    for (uint8_t i = 0; i < 5; ++i) {
        const auto piece = pattern(100, uint8_t(i * 100));
        chain.push(piece.data(), 100);
    }
    std::vector<uint8_t> out(1000);
    ASSERT_EQ(chain.read(out.data(), 1000), 400u);
    EXPECT_EQ(out[0], 100); // the first piece was dropped
    EXPECT_EQ(out[399], uint8_t(499));
}

TEST(AudioBufferChain, BlockBeingReadCountsTowardsTheLimit)
{
    AudioBufferChain chain(2);
    const auto piece = pattern(100, 0);
    chain.push(piece.data(), 100);
    uint8_t out[1000];
    chain.read(out, 50); // the first block is now being read
    for (int i = 0; i < 4; ++i)
        chain.push(piece.data(), 100);
    // 50 left of the current block, plus the three newest queued.
    EXPECT_EQ(chain.read(out, 1000), 350u);
}

TEST(AudioBufferChain, LargePieceAndEmptyReads)
{
    AudioBufferChain chain(3);
    uint8_t out[16];
    EXPECT_EQ(chain.read(out, 16), 0u);
    EXPECT_EQ(chain.push(out, 0), 0u);
    EXPECT_EQ(chain.read(out, 16), 0u);
    const auto large = pattern(20000, 3);
    EXPECT_EQ(chain.push(large.data(), 20000), 20000u);
    std::vector<uint8_t> back(20000);
    EXPECT_EQ(chain.read(back.data(), 20000), 20000u);
    EXPECT_EQ(back, large);
}

TEST(AudioBufferChain, ProducerAndConsumerThreads)
{
    // Pieces of consecutive 32-bit numbers: whatever is dropped, the reader sees whole numbers
    // in rising order.
    AudioBufferChain chain(4);
    constexpr uint32_t kPieces = 2000;
    constexpr uint32_t kWords = 480;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        std::vector<uint32_t> piece(kWords);
        for (uint32_t p = 0; p < kPieces; ++p) {
            std::iota(piece.begin(), piece.end(), p * kWords);
            chain.push(piece.data(), kWords * 4);
        }
        done = true;
    });
    std::vector<uint32_t> in(300);
    int64_t last = -1;
    bool ordered = true;
    for (;;) {
        const bool finished = done;
        const uint32_t bytes = chain.read(in.data(), uint32_t(in.size() * 4));
        ASSERT_EQ(bytes % 4, 0u);
        for (uint32_t i = 0; i < bytes / 4; ++i) {
            ordered = ordered && int64_t(in[i]) > last;
            last = in[i];
        }
        if (finished && bytes == 0)
            break;
    }
    producer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, int64_t(kPieces * kWords - 1));
}
