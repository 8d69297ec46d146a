#pragma once
// A TessarayAllocator over one arena of locked memory, committed once so that capture and
// playback never page: `count` chunks of the frame size rounded up to the alignment, handed
// out first in, first out. A request larger than a chunk, or made while every chunk is lent,
// gets a locked mapping of its own, released to the system when freed; but as many own blocks
// of no more than a chunk as the arena has chunks are kept once let go, and serve the next
// requests they fit: a path that holds more frames than the arena has (a card output's queue)
// lets one go and asks for one every frame, and mapping, locking and faulting in a whole
// picture each time would be work done again and again. Locking is best effort
// (see SystemMemory.h). All lengths are size_t, so arenas of 4 GiB and more are whole.
//
// Any thread may call it. Frame buffers hold it by shared pointer, so it lives until the last
// block it lent is back.

#include "buffers/SystemMemory.h"
#include "buffers/TessarayAllocator.h"
#include "base/TessarayCritSec.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TessarayMediaAllocator final : public TessarayAllocator {
public:
    // `alignment` is a power of two (0 counts as 1). With `count` 0 there is no arena and every
    // request gets a mapping of its own.
    TessarayMediaAllocator(size_t frameSize, size_t alignment, size_t count);
    // Releases the arena. Own blocks still lent out are left to their holders.
    ~TessarayMediaAllocator() override;

    // The creator may name the allocator after construction (for its log lines).
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& name() const { return m_name; }

    // A free chunk when `size` fits one, else a kept own block it fits, else a locked mapping of
    // exactly `size` bytes; null when the system refuses.
    void* alloc(size_t size) override;
    // A chunk goes to the back of the free list, an own block to those kept while it fits a chunk
    // and fewer than the arena's count are kept, else back to the system; null is ignored and any
    // other pointer logged.
    void free(void* block) override;
    void logStats();

    size_t chunkSize() const { return m_chunkSize; }
    // Diagnostics and tests.
    size_t freeChunkCount();
    size_t ownBlockCount(); // lent
    size_t keptBlockCount();
    uint64_t peakBlocksInUse() const { return m_peakInUse.load(); }
    uint64_t peakOwnBlocks() const { return m_peakOwn.load(); }

private:
    void notePeaks();

    std::string m_name;
    LockedRegion m_arena;
    size_t m_frameSize;
    size_t m_chunkSize;
    size_t m_alignment;
    size_t m_chunkCount;
    std::list<void*> m_freeChunks;                         // oldest returned first
    std::unordered_set<void*> m_chunksInUse;
    std::unordered_map<void*, LockedRegion> m_ownBlocks; // taken from the system outside the arena
    std::vector<LockedRegion> m_keptBlocks; // own blocks let go, for the next requests they fit
    TessarayCritSec m_lock;
    std::atomic<uint64_t> m_peakInUse{0};
    std::atomic<uint64_t> m_peakOwn{0};
};
