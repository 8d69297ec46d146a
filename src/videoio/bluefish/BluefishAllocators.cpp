/*
 * Makes named frame allocators through a replaceable maker function, held in a global that a mutex
 * guards.
 */
#include "videoio/bluefish/BluefishAllocators.h"

#include <mutex>

namespace {

std::mutex g_allocatorMakerMutex;
BluefishAllocatorMaker g_allocatorMaker;

} // namespace

void setBluefishAllocatorMaker(BluefishAllocatorMaker maker)
{
    std::lock_guard lock(g_allocatorMakerMutex);
    g_allocatorMaker = std::move(maker);
}

std::shared_ptr<TessarayMediaAllocator> makeBluefishAllocator(size_t frameSize, size_t alignment, size_t count,
                                                              const std::string& name)
{
    // The maker is copied under the lock and called outside it, so a slow allocation blocks nobody
    // and a maker may itself call setBluefishAllocatorMaker.
    BluefishAllocatorMaker maker;
    {
        std::lock_guard lock(g_allocatorMakerMutex);
        maker = g_allocatorMaker;
    }
    auto allocator = maker ? maker(frameSize, alignment, count)
                           : std::make_shared<TessarayMediaAllocator>(frameSize, alignment, count);
    // A maker may return null; the caller then receives that null.
    if (allocator)
        allocator->setName(name);
    return allocator;
}
