#pragma once
// The process-wide cache of large page-aligned blocks for the media readers, the ARRIRAW writer
// and the media library. Freed blocks are kept and handed out again instead of going back to
// the system; blocks are reused only within their class (the readers take the first class for
// video, the second for audio). The pool only grows: a block goes back to the system when it
// turns out too small for a request, or when the pool is destroyed.
//
// A fresh block is zero-filled; a reused block holds whatever its last user left.

#include "base/TessarayCritSec.h"

#include <cstdint>
#include <map>
#include <set>

// The largest block the pool hands out (lengths are signed 32-bit page multiples).
constexpr uint32_t kPagePoolMaxLength = 0x7FFFF000;
constexpr uint32_t kPagePoolPageSize = 4096;

class PagePool {
public:
    PagePool() = default;
    // Gives the free blocks back to the system; blocks still in use are left alone.
    ~PagePool();
    PagePool(const PagePool&) = delete;
    PagePool& operator=(const PagePool&) = delete;

    // The lowest free block of the class when it holds `length` bytes; otherwise (that block,
    // too small, goes back to the system) a fresh block of `length` rounded up to whole pages.
    // Null for a length of 0 or above kPagePoolMaxLength, and when the system refuses.
    void* alloc(uint32_t length, bool secondClass);
    // True when the block is one of the pool's; it is then free (freeing it twice leaves it free
    // once). Any other address is ignored.
    bool free(void* block);

    // Diagnostics and tests.
    size_t freeCount(bool secondClass);
    size_t ownedCount(bool secondClass);

private:
    struct BlockClass {
        std::set<void*> owned; // taken from the system and not given back
        std::set<void*> free;  // owned and not in use, lowest address first
        std::map<void*, int32_t> sizes;
    };

    void giveBack(BlockClass& blockClass, void* block);

    TessarayCritSec m_lock;
    BlockClass m_classes[2];
};

// The process's pool: created during static initialisation, destroyed at exit.
void initPagePool();
void destroyPagePool();
// Null (and false) while no pool exists.
PagePool* pagePoolInstance();
void* pagePoolAlloc(uint32_t length, bool secondClass);
bool pagePoolFree(void* block);
