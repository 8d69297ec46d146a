#include "buffers/SystemMemory.h"

#include <sys/mman.h>
#include <unistd.h>

size_t systemPageSize()
{
    static const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return pageSize;
}

void* mapPages(size_t length)
{
    if (length == 0)
        return nullptr;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void unmapPages(void* block, size_t length)
{
    if (block)
        munmap(block, length);
}

LockedRegion mapLockedRegion(size_t length, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    // Page-aligned mappings already satisfy alignments that divide the page size.
    const size_t slack = systemPageSize() % alignment == 0 ? 0 : alignment - 1;
    if (length == 0 || length > SIZE_MAX - slack)
        return {};
    LockedRegion region;
    region.mappedLength = length + slack;
    region.base = mapPages(region.mappedLength);
    if (!region.base)
        return {};
    const auto address = reinterpret_cast<uintptr_t>(region.base);
    region.start = reinterpret_cast<uint8_t*>((address + alignment - 1) / alignment * alignment);
    mlock(region.base, region.mappedLength); // best effort
    return region;
}

void releaseLockedRegion(const LockedRegion& region)
{
    if (!region.base)
        return;
    munlock(region.base, region.mappedLength);
    unmapPages(region.base, region.mappedLength);
}
