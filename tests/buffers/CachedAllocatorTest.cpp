// The cached allocator: best fit, trimming to the limit, invalid frees, flush and teardown, and
// a cache over a locked media allocator.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayMediaAllocator.h"
#include "BufferTestSupport.h"
#include "utils/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(CachedAllocator, LimitKeepsTheLargestBlocks)
{
    TrackingAllocImpl inner;
    TessarayCachedAllocator cache(&inner, 2, "test");
    void* b100 = cache.alloc(100);
    void* b200 = cache.alloc(200);
    void* b300 = cache.alloc(300);
    cache.free(b100);
    cache.free(b200);
    cache.free(b300);
    EXPECT_EQ(cache.cachedCount(), 2u);
    EXPECT_EQ(inner.freeOrder(), std::vector<void*>{b100});
    EXPECT_EQ(cache.alloc(150), b200); // the smallest that fits
    EXPECT_EQ(cache.stats().allocated, 3);
    EXPECT_EQ(cache.stats().freed, 1);
    EXPECT_EQ(cache.stats().minSize, 100u);
    EXPECT_EQ(cache.stats().maxSize, 300u);
    cache.free(b200);
}

TEST(CachedAllocator, ReuseRules)
{
    TrackingAllocImpl inner;
    TessarayCachedAllocator cache(&inner, 8, "test");
    void* first = cache.alloc(100);
    void* second = cache.alloc(100);
    void* big = cache.alloc(300);
    cache.free(first);
    cache.free(second);
    cache.free(big);
    // Equal sizes come back in the order they were cached.
    EXPECT_EQ(cache.alloc(100), first);
    EXPECT_EQ(cache.alloc(1), second);
    // A reused block keeps its recorded size: 300 bytes serve 250 after a 150-byte use.
    EXPECT_EQ(cache.alloc(150), big);
    cache.free(big);
    EXPECT_EQ(cache.alloc(250), big);
    // Nothing fits: a new block from the inner allocator.
    void* fresh = cache.alloc(400);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(inner.allocCount(), 4u);
    for (void* block : {first, second, big, fresh})
        cache.free(block);
    EXPECT_EQ(cache.inUseCount(), 0u);
}

TEST(CachedAllocator, RefusalsGiveNull)
{
    TrackingAllocImpl inner;
    TessarayCachedAllocator cache(&inner, 2, "test");
    EXPECT_EQ(cache.alloc(0), nullptr);
    inner.refuse = true;
    EXPECT_EQ(cache.alloc(64), nullptr);
    EXPECT_EQ(cache.inUseCount(), 0u);
    EXPECT_EQ(cache.stats().allocated, 0);
}

TEST(CachedAllocator, UnknownFreeChangesNothing)
{
    TrackingAllocImpl inner;
    TessarayCachedAllocator cache(&inner, 2, "test");
    void* block = cache.alloc(64);
    int local = 0;
    cache.free(&local);
    cache.free(block);
    cache.free(block); // a second free of the same block is unknown by then
    EXPECT_EQ(cache.cachedCount(), 1u);
    EXPECT_EQ(cache.inUseCount(), 0u);
    EXPECT_EQ(inner.badFreeCount(), 0u);
}

TEST(CachedAllocator, FlushAndTeardownGiveCachedBlocksBack)
{
    TrackingAllocImpl inner;
    {
        TessarayCachedAllocator cache(&inner, 4, "test");
        void* kept = cache.alloc(10);
        void* lent = cache.alloc(20);
        cache.free(kept);
        cache.flush();
        EXPECT_EQ(cache.cachedCount(), 0u);
        EXPECT_EQ(inner.liveCount(), 1u);
        cache.free(cache.alloc(30));
        (void)lent; // never freed: reported as a leak and forgotten
    }
    EXPECT_EQ(inner.liveCount(), 1u);
    EXPECT_EQ(inner.badFreeCount(), 0u);
}

// A process's cache held by a static, made before anything else reads the settings file, is
// destroyed at exit after the settings machinery: its teardown must not need that machinery.
namespace {
void exitWithAStaticCacheMadeFirst()
{
    static AlignedAllocator inner;
    static TessarayCachedAllocator cache(&inner, 4, "static");
    cache.free(cache.alloc(64));
    readPrefsInt("unknown_key", 0);
    std::exit(0);
}
} // namespace

TEST(CachedAllocator, StaticCacheTornDownAfterTheSettingsAtExit)
{
    // A fresh process, so that nothing else has set the settings machinery up before the cache.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithAStaticCacheMadeFirst(), testing::ExitedWithCode(0), "");
}

TEST(CachedAllocator, LimitZeroKeepsOneBlock)
{
    TrackingAllocImpl inner;
    TessarayCachedAllocator cache(&inner, 0, "test");
    void* a = cache.alloc(10);
    void* b = cache.alloc(10);
    cache.free(a);
    cache.free(b);
    EXPECT_EQ(cache.cachedCount(), 1u);
    EXPECT_EQ(inner.freeOrder(), std::vector<void*>{a});
}

TEST(CachedAllocator, AlignedInnerBlocks)
{
    AlignedAllocator inner;
    TessarayCachedAllocator cache(&inner, 2, "aligned");
    for (size_t size : {1u, 33u, 5000u}) {
        void* block = cache.alloc(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kAlignedBlockAlignment, 0u);
        cache.free(block);
    }
}

TEST(CachedAllocator, ThreadsShareOneCache)
{
    TrackingAllocImpl inner;
    {
        TessarayCachedAllocator cache(&inner, 6, "shared");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&cache, t] {
                for (int i = 0; i < 500; ++i) {
                    auto* block = static_cast<uint8_t*>(cache.alloc(size_t(64 * (1 + (i + t) % 5))));
                    ASSERT_NE(block, nullptr);
                    block[0] = uint8_t(t);
                    cache.free(block);
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(cache.inUseCount(), 0u);
        EXPECT_LE(cache.cachedCount(), 6u);
        EXPECT_EQ(size_t(cache.stats().allocated - cache.stats().freed), cache.cachedCount());
    }
    EXPECT_EQ(inner.liveCount(), 0u);
    EXPECT_EQ(inner.badFreeCount(), 0u);
}

TEST(CachedAllocator, OverAMediaAllocatorReusesItsLockedBlocksAndKeepsItAlive)
{
    auto media = std::make_shared<TessarayMediaAllocator>(4096, 4096, 0);
    const auto cache = makeCachedAllocator(media, 2, "cache");
    void* first = cache->alloc(8192);
    ASSERT_NE(first, nullptr);
    cache->free(first);
    EXPECT_EQ(cache->alloc(8192), first) << "the freed block comes back";
    EXPECT_EQ(media->ownBlockCount(), 1u);
    media.reset(); // the cache keeps its inner allocator
    cache->free(first);
    cache->flush();
    EXPECT_EQ(cache->cachedCount(), 0u);
}
