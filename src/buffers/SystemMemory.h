#pragma once
// Memory straight from the system's virtual memory: whole pages, read-write, zero-filled,
// for blocks too large for the heap to handle well (frames, file-read buffers).

#include <cstddef>
#include <cstdint>

size_t systemPageSize();

// `length` bytes (a multiple of the page size) at a page-aligned address, or null for 0 bytes
// and when the system refuses.
void* mapPages(size_t length);
void unmapPages(void* block, size_t length);

// A mapping whose usable part starts at an address aligned to any alignment and is kept in
// RAM as far as the system allows: locking is best effort (a refused lock leaves the memory
// pageable, which is slower but correct), so only the mapping itself can fail.
struct LockedRegion {
    void* base = nullptr; // the mapping as the system gave it
    size_t mappedLength = 0;
    uint8_t* start = nullptr; // the first aligned byte; `length` bytes follow inside the mapping

    explicit operator bool() const { return start != nullptr; }
};

// An empty region for 0 bytes or when the system refuses. An alignment of 0 counts as 1.
LockedRegion mapLockedRegion(size_t length, size_t alignment);
void releaseLockedRegion(const LockedRegion& region);
