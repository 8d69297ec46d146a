#pragma once
// The raw-block allocator interfaces. A frame buffer keeps a shared pointer to the
// TessarayAllocator its block came from and hands the block back to it when it is destroyed.
// A TessarayAllocImpl is the inner allocator under a cache: the one that really takes memory.
// Every implementation may be called from any thread; none throws, failures give null.

#include <cstddef>

class TessarayAllocator {
public:
    virtual ~TessarayAllocator() = default;
    TessarayAllocator(const TessarayAllocator&) = delete;
    TessarayAllocator& operator=(const TessarayAllocator&) = delete;

    // A block of at least `size` bytes, or null.
    virtual void* alloc(size_t size) = 0;
    virtual void free(void* block) = 0;

protected:
    TessarayAllocator() = default;
};

class TessarayAllocImpl {
public:
    virtual ~TessarayAllocImpl() = default;
    TessarayAllocImpl(const TessarayAllocImpl&) = delete;
    TessarayAllocImpl& operator=(const TessarayAllocImpl&) = delete;

    virtual void* alloc(size_t size) = 0;
    virtual void free(void* block) = 0;

protected:
    TessarayAllocImpl() = default;
};
