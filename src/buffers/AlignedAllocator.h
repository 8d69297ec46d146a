#pragma once
// Heap blocks aligned for vector copies: the inner allocator of the caches and the block
// source of the frame allocator.

#include "buffers/TessarayAllocator.h"

#include <cstddef>

constexpr size_t kAlignedBlockAlignment = 32;

// A heap block of `size` bytes aligned to `alignment` (a power of two), or null for 0 bytes
// and on failure. Give it back with alignedFree.
void* alignedMalloc(size_t size, size_t alignment);
void alignedFree(void* block);

// Holds no state: one object may serve any number of caches on any thread.
class AlignedAllocator final : public TessarayAllocImpl {
public:
    AlignedAllocator() = default;
    void* alloc(size_t size) override { return alignedMalloc(size, kAlignedBlockAlignment); }
    void free(void* block) override { alignedFree(block); }
};
