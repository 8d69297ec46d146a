#pragma once
// Hands out ready-made frame-buffer wrappers over cached 32-byte aligned blocks and takes them
// back whole. The wrappers do not own their blocks: give each one back with
// releaseFrameBuffer (a producer usually does that from the deleter of the shared pointer it
// hands out), never delete it. The cache keeps at most 20 blocks, the largest ones; blocks
// lent out and never given back are not tracked.
//
// Any thread may call it; the allocator must outlive every wrapper it lent.

#include "buffers/AllocStats.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "base/TessarayCritSec.h"

#include <cstdint>
#include <map>
#include <string>

constexpr size_t kFrameAllocatorCacheLimit = 20;

class TessarayFrameAllocator {
public:
    explicit TessarayFrameAllocator(std::string name);
    // Frees the cached blocks and logs the statistics.
    virtual ~TessarayFrameAllocator();
    TessarayFrameAllocator(const TessarayFrameAllocator&) = delete;
    TessarayFrameAllocator& operator=(const TessarayFrameAllocator&) = delete;

    // Each gives null for 0 bytes and when memory runs out (a failed wrapper is logged).
    TessarayFrameBuffer* allocFrameBuffer(uint64_t size);
    TessarayVideoFrameBuffer* allocVideoFrameBuffer(uint32_t lines, uint32_t pitch, TessarayNativeFrame* nativeFrame);
    // One block holding both eyes: the left at its start, the right lines x pitch bytes further.
    TessarayStereoVideoFrameBuffer* allocStereoVideoFrameBuffer(uint32_t lines, uint32_t pitch,
                                                                TessarayNativeFrame* nativeLeft);
    // 16-bit samples.
    TessarayAudioFrameBuffer* allocAudioFrameBuffer(uint32_t channels, uint32_t samples);
    // Caches the wrapper's block under the wrapper's size (one eye's for a stereo wrapper) and
    // deletes the wrapper. Null is ignored.
    void releaseFrameBuffer(TessarayFrameBuffer* buffer);

    // Diagnostics and tests.
    size_t cachedCount();
    const AllocStats& stats() const { return m_stats; }

private:
    void* take(uint64_t size);
    void give(void* block, uint64_t size);
    // Wraps a block of `size` bytes with `makeWrapper`; on failure logs `failure` and gives the
    // block back.
    template <class Wrapper, class Make>
    Wrapper* wrap(uint64_t size, const char* failure, Make makeWrapper);

    std::string m_name;
    std::multimap<uint64_t, void*> m_cache; // recorded size -> block
    TessarayCritSec m_lock;
    AllocStats m_stats;
};
