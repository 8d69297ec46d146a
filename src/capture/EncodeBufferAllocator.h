#pragma once
// The page allocator under every encode manager's buffer caches: each block is its own
// mapping of whole pages, given back to the system when freed. One instance serves all encode
// managers, from any thread.

#include "buffers/TessarayAllocator.h"

#include <mutex>
#include <unordered_map>

class TessarayEncBufAllocImpl final : public TessarayAllocImpl {
public:
    static TessarayEncBufAllocImpl& instance();

    // Null for 0 bytes or when the system refuses.
    void* alloc(size_t size) override;
    void free(void* block) override;

private:
    TessarayEncBufAllocImpl() = default;

    std::mutex m_lock;
    std::unordered_map<void*, size_t> m_lengths; // block -> mapped length
};
