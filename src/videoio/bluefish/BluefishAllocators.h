#pragma once
// The frame memory a Bluefish444 device shares between its 4K, stereo and ARRI sources. Every
// such allocator is made here, so a test can make small ones in place of the arenas of locked
// memory the real ones commit.

#include "buffers/TessarayMediaAllocator.h"

#include <functional>
#include <memory>
#include <string>

using BluefishAllocatorMaker =
    std::function<std::shared_ptr<TessarayMediaAllocator>(size_t frameSize, size_t alignment, size_t count)>;

// An empty maker restores the real allocators.
void setBluefishAllocatorMaker(BluefishAllocatorMaker maker);
// An allocator of `count` frames of `frameSize` bytes at `alignment`, named `name`.
std::shared_ptr<TessarayMediaAllocator> makeBluefishAllocator(size_t frameSize, size_t alignment, size_t count,
                                                              const std::string& name);
