/*
 * Takes aligned heap blocks from posix_memalign, raising alignments below a pointer's size, and
 * returns them through std::free.
 */
#include "buffers/AlignedAllocator.h"

#include <cstdlib>

void* alignedMalloc(size_t size, size_t alignment)
{
    if (size == 0)
        return nullptr;
    void* block = nullptr;
    if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0)
        return nullptr;
    return block;
}

void alignedFree(void* block)
{
    std::free(block);
}
