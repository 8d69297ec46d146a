// The media allocator: arena chunks handed out first in, first out, own blocks for what the
// arena cannot serve, and its lengths.

#include "buffers/TessarayMediaAllocator.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

TEST(MediaAllocator, ArenaChunksThenOwnBlocks)
{
    TessarayMediaAllocator allocator(8192, 4096, 4);
    ASSERT_EQ(allocator.chunkSize(), 8192u);
    std::vector<uint8_t*> chunks;
    for (int i = 0; i < 4; ++i) {
        chunks.push_back(static_cast<uint8_t*>(allocator.alloc(8192)));
        ASSERT_NE(chunks.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunks.back()) % 4096, 0u);
        std::memset(chunks.back(), i, 8192);
    }
    // One arena, chunks in address order.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(chunks[i], chunks[0] + i * 8192);
    EXPECT_EQ(allocator.ownBlockCount(), 0u);

    // A fifth concurrent request and any request over a chunk get blocks of their own.
    void* fifth = allocator.alloc(100);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(allocator.ownBlockCount(), 1u);
    allocator.free(chunks[3]);
    auto* large = static_cast<uint8_t*>(allocator.alloc(8193));
    ASSERT_NE(large, nullptr);
    std::memset(large, 0xFF, 8193);
    EXPECT_EQ(allocator.ownBlockCount(), 2u);
    EXPECT_EQ(allocator.peakBlocksInUse(), 5u);
    EXPECT_EQ(allocator.peakOwnBlocks(), 2u);

    // Freeing an own block over a chunk releases it to the system; one that fits a chunk is kept.
    allocator.free(fifth);
    allocator.free(large);
    EXPECT_EQ(allocator.ownBlockCount(), 0u);
    EXPECT_EQ(allocator.keptBlockCount(), 1u);
    for (int i = 0; i < 3; ++i)
        allocator.free(chunks[i]);
    EXPECT_EQ(allocator.freeChunkCount(), 4u);
    allocator.logStats();
}

// A path that holds more frames than the arena has lets one go and asks for one each frame:
// the own blocks it lets go serve it again, as many as the arena has chunks, with what they held.
TEST(MediaAllocator, OwnBlocksThatFitAChunkServeTheNextRequestsOnceLetGo)
{
    TessarayMediaAllocator allocator(8192, 4096, 2);
    void* chunks[] = {allocator.alloc(8192), allocator.alloc(8192)};
    std::vector<uint8_t*> own;
    for (int i = 0; i < 3; ++i) {
        own.push_back(static_cast<uint8_t*>(allocator.alloc(8192)));
        ASSERT_NE(own.back(), nullptr);
        std::memset(own.back(), 0x20 + i, 8192);
    }
    for (uint8_t* block : own)
        allocator.free(block);
    EXPECT_EQ(allocator.keptBlockCount(), 2u) << "as many as the arena has chunks";
    EXPECT_EQ(allocator.ownBlockCount(), 0u);
    auto* again = static_cast<uint8_t*>(allocator.alloc(5000));
    EXPECT_TRUE(again == own[0] || again == own[1]);
    EXPECT_EQ(again[0], again == own[0] ? 0x20 : 0x21) << "not mapped anew";
    EXPECT_EQ(allocator.ownBlockCount(), 1u);
    EXPECT_EQ(allocator.keptBlockCount(), 1u);
    // A request over a chunk is never served by a kept block.
    void* large = allocator.alloc(8193);
    EXPECT_NE(large, own[0]);
    EXPECT_NE(large, own[1]);
    EXPECT_EQ(allocator.keptBlockCount(), 1u);
    allocator.free(large);
    allocator.free(again);
    for (void* chunk : chunks)
        allocator.free(chunk);
    EXPECT_EQ(allocator.freeChunkCount(), 2u);
}

TEST(MediaAllocator, ChunksRotateFirstInFirstOut)
{
    TessarayMediaAllocator allocator(100, 64, 3);
    void* a = allocator.alloc(1);
    void* b = allocator.alloc(1);
    void* c = allocator.alloc(1);
    allocator.free(b);
    allocator.free(a);
    EXPECT_EQ(allocator.alloc(1), b);
    allocator.free(c);
    EXPECT_EQ(allocator.alloc(1), a);
    EXPECT_EQ(allocator.alloc(1), c);
}

TEST(MediaAllocator, ChunkSizeAndAlignment)
{
    const struct {
        size_t frameSize;
        size_t alignment;
        size_t chunkSize;
    } rows[] = {
        {8192, 4096, 8192},
        {5000, 4096, 8192},
        {256256, 4096, 258048},
        {100, 0, 100},         // no alignment asked
        {70000, 65536, 131072}, // coarser than a page
    };
    for (const auto& row : rows) {
        TessarayMediaAllocator allocator(row.frameSize, row.alignment, 2);
        EXPECT_EQ(allocator.chunkSize(), row.chunkSize) << row.frameSize;
        const size_t alignment = row.alignment ? row.alignment : 1;
        for (size_t size : {size_t(1), row.chunkSize + 1}) { // a chunk, then an own block
            void* block = allocator.alloc(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << row.frameSize << " " << size;
        }
    }
}

TEST(MediaAllocator, LengthsAreNotCutTo32Bits)
{
    // A UHD arena of 130 frames is over 4 GiB; no arena is made here (count 0), so no memory
    // is taken, but the chunk arithmetic is the arena's.
    TessarayMediaAllocator allocator(size_t(5) << 30, 4096, 0);
    EXPECT_EQ(allocator.chunkSize(), size_t(5) << 30);
}

TEST(MediaAllocator, WithoutArenaEveryBlockIsOwn)
{
    TessarayMediaAllocator allocator(8192, 4096, 0);
    void* a = allocator.alloc(10);
    void* b = allocator.alloc(8192);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(allocator.ownBlockCount(), 2u);
    EXPECT_EQ(allocator.freeChunkCount(), 0u);
    allocator.free(a);
    allocator.free(b);
    EXPECT_EQ(allocator.ownBlockCount(), 0u);
}

TEST(MediaAllocator, UnknownAndNullFreesAreIgnored)
{
    TessarayMediaAllocator allocator(64, 64, 1);
    void* chunk = allocator.alloc(64);
    int local = 0;
    allocator.free(nullptr);
    allocator.free(&local);
    allocator.free(chunk);
    allocator.free(chunk); // back already: unknown now
    EXPECT_EQ(allocator.freeChunkCount(), 1u);
    EXPECT_EQ(allocator.ownBlockCount(), 0u);
}

TEST(MediaAllocator, ThreadsShareOneAllocator)
{
    TessarayMediaAllocator allocator(4096, 4096, 4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&allocator, t] {
            for (int i = 0; i < 300; ++i) {
                const size_t size = (i + t) % 7 == 0 ? 5000 : 4096;
                auto* block = static_cast<uint8_t*>(allocator.alloc(size));
                ASSERT_NE(block, nullptr);
                std::memset(block, t, size);
                allocator.free(block);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.freeChunkCount(), 4u);
    EXPECT_EQ(allocator.ownBlockCount(), 0u);
}
