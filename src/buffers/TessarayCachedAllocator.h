#pragma once
// A TessarayAllocator that keeps freed blocks for reuse over an inner allocator that really
// takes memory. A request gets the smallest cached block of at least its size (equal sizes in
// the order they were cached) or a new block from the inner allocator; a freed block goes into
// the cache, which keeps at most `cacheLimit` blocks by handing its smallest ones back to the
// inner allocator, so it converges on the largest sizes in use.
//
// Any thread may call it. The inner allocator is not owned: it must outlive this object, which
// gives its cached blocks back when destroyed. Frame buffers hold it by shared pointer, so it
// lives until the last block it lent is back.

#include "buffers/AllocStats.h"
#include "buffers/TessarayAllocator.h"
#include "base/TessarayCritSec.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class TessarayCachedAllocator final : public TessarayAllocator {
public:
    TessarayCachedAllocator(TessarayAllocImpl* inner, uint64_t cacheLimit, std::string name);
    // Flushes the cache and reports blocks never freed.
    ~TessarayCachedAllocator() override;

    // Null for 0 bytes and when the inner allocator refuses. A reused block keeps the size it
    // was recorded with.
    void* alloc(size_t size) override;
    // A block this allocator never handed out is logged and ignored.
    void free(void* block) override;
    // Hands every cached block back to the inner allocator.
    void flush();

    // Diagnostics and tests.
    size_t cachedCount();
    size_t inUseCount();
    const AllocStats& stats() const { return m_stats; }

private:
    TessarayAllocImpl* m_inner;
    std::string m_name;
    uint64_t m_cacheLimit;
    std::multimap<size_t, void*> m_cache;     // size -> block
    std::unordered_map<void*, size_t> m_inUse; // block -> recorded size
    TessarayCritSec m_lock;
    AllocStats m_stats;
    // The "alloc_log" switch, read when the allocator is made: reading it opens the settings
    // file, and an allocator held by a static is destroyed at exit, after whatever the settings
    // machinery first set up later (Qt's own statics among them) is gone.
    const bool m_logging;
};

// A cache over an allocator of the other interface (a locked media allocator, say), which it
// keeps alive for as long as the cache itself lives.
std::shared_ptr<TessarayCachedAllocator> makeCachedAllocator(std::shared_ptr<TessarayAllocator> inner,
                                                             uint64_t cacheLimit, std::string name);
