// The page-aligned block pool: page rounding, the length limit, reuse within a class, blocks
// given back when too small, and the process-wide instance.

#include "buffers/PagePool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

bool isZeroed(const void* block, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    return std::all_of(bytes, bytes + length, [](uint8_t b) { return b == 0; });
}

bool isPageAligned(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) % kPagePoolPageSize == 0;
}

} // namespace

TEST(PagePool, FreshBlocksAreWholeZeroedPages)
{
    // A freed block is reused for a request up to its page-rounded length, and only then; a
    // reused block keeps what its last user wrote, a fresh one is zeroed.
    const struct {
        uint32_t first;
        uint32_t second;
        bool reused;
    } rows[] = {
        {1, 4096, true},     // 1 byte takes one page
        {4096, 4096, true},  //
        {4096, 4097, false}, // 4097 needs two
        {4097, 8192, true},
    };
    for (const auto& row : rows) {
        PagePool pool;
        auto* block = static_cast<uint8_t*>(pool.alloc(row.first, false));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(isPageAligned(block));
        const size_t pages = (row.first + kPagePoolPageSize - 1) / kPagePoolPageSize * kPagePoolPageSize;
        EXPECT_TRUE(isZeroed(block, pages));
        block[pages - 1] = 0xAB;
        ASSERT_TRUE(pool.free(block));
        auto* second = static_cast<uint8_t*>(pool.alloc(row.second, false));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second[pages - 1] == 0xAB, row.reused) << row.first << " then " << row.second;
        EXPECT_EQ(pool.ownedCount(false), 1u);
    }
}

TEST(PagePool, LengthsOutOfRangeGiveNull)
{
    for (uint32_t length : {0u, 0x7FFFF001u, 0x80000000u, 0xFFFFFFFFu}) {
        PagePool pool;
        EXPECT_EQ(pool.alloc(length, false), nullptr) << length;
        EXPECT_EQ(pool.ownedCount(false), 0u);
        // A free block that would hold the request changes nothing.
        pool.free(pool.alloc(4096, false));
        EXPECT_EQ(pool.alloc(length, false), nullptr) << length << " with a free block";
    }
}

TEST(PagePool, HugeRequestIsNeverServedBySmallFreeBlock)
{
    // Compared as signed 32-bit numbers a length above 2 GiB is negative and would "fit" any
    // block; the small block is given back and the request refused instead.
    PagePool pool;
    void* block = pool.alloc(4096, false);
    pool.free(block);
    EXPECT_EQ(pool.alloc(0x80000000u, false), nullptr);
    EXPECT_EQ(pool.ownedCount(false), 0u);
}

TEST(PagePool, TooSmallFreeBlockGoesBackToTheSystem)
{
    PagePool pool;
    auto* threePages = static_cast<uint8_t*>(pool.alloc(3 * 4096, false));
    std::memset(threePages, 0xAB, 3 * 4096);
    pool.free(threePages);

    // Two pages: the very block, as its last user left it.
    auto* again = static_cast<uint8_t*>(pool.alloc(2 * 4096, false));
    EXPECT_EQ(again, threePages);
    EXPECT_EQ(again[0], 0xAB);
    pool.free(again);

    // Four pages: the three-page block is given back, a fresh zeroed one is made.
    void* fourPages = pool.alloc(4 * 4096, false);
    ASSERT_NE(fourPages, nullptr);
    EXPECT_TRUE(isZeroed(fourPages, 4 * 4096));
    EXPECT_EQ(pool.ownedCount(false), 1u);
    EXPECT_EQ(pool.freeCount(false), 0u);
}

TEST(PagePool, LowestFreeBlockFirst)
{
    PagePool pool;
    void* a = pool.alloc(4096, false);
    void* b = pool.alloc(4096, false);
    pool.free(std::max(a, b));
    pool.free(std::min(a, b));
    EXPECT_EQ(pool.alloc(4096, false), std::min(a, b));
}

TEST(PagePool, ClassesAreKeptApart)
{
    PagePool pool;
    void* video = pool.alloc(4096, false);
    pool.free(video);
    void* audio = pool.alloc(4096, true);
    EXPECT_NE(audio, video);
    EXPECT_EQ(pool.freeCount(false), 1u);
    pool.free(audio);
    EXPECT_EQ(pool.alloc(4096, false), video);
    EXPECT_EQ(pool.alloc(4096, true), audio);
}

TEST(PagePool, FreeingUnknownOrTwice)
{
    PagePool pool;
    int local = 0;
    EXPECT_FALSE(pool.free(&local));
    EXPECT_FALSE(pool.free(nullptr));
    void* block = pool.alloc(100, true);
    EXPECT_TRUE(pool.free(block));
    EXPECT_TRUE(pool.free(block));
    EXPECT_EQ(pool.freeCount(true), 1u);
    EXPECT_EQ(pool.ownedCount(true), 1u);
}

TEST(PagePool, ProcessInstance)
{
    ASSERT_NE(pagePoolInstance(), nullptr);
    void* block = pagePoolAlloc(5000, true);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(pagePoolFree(block));
    EXPECT_EQ(pagePoolAlloc(5000, true), block);
    EXPECT_TRUE(pagePoolFree(block));
}

TEST(PagePool, ThreadsShareOnePool)
{
    PagePool pool;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 200; ++i) {
                auto* block = static_cast<uint8_t*>(pool.alloc(uint32_t(4096 * (1 + i % 3)), t % 2 == 1));
                ASSERT_NE(block, nullptr);
                block[0] = uint8_t(i);
                EXPECT_TRUE(pool.free(block));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (bool secondClass : {false, true})
        EXPECT_EQ(pool.freeCount(secondClass), pool.ownedCount(secondClass));
}
