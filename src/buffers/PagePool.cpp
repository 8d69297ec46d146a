#include "buffers/PagePool.h"

#include "buffers/SystemMemory.h"

#include <mutex>

PagePool::~PagePool()
{
    for (BlockClass& blockClass : m_classes) {
        std::lock_guard hold(m_lock);
        while (!blockClass.free.empty()) {
            void* block = *blockClass.free.begin();
            blockClass.free.erase(blockClass.free.begin());
            giveBack(blockClass, block);
        }
    }
}

void* PagePool::alloc(uint32_t length, bool secondClass)
{
    if (length == 0)
        return nullptr; // before the free blocks are looked at: any of them would "hold" it
    std::lock_guard hold(m_lock);
    BlockClass& blockClass = m_classes[secondClass ? 1 : 0];
    if (!blockClass.free.empty()) {
        void* block = *blockClass.free.begin();
        blockClass.free.erase(blockClass.free.begin());
        // Compared in 64 bits: a request above the largest block must never be served by a
        // smaller one.
        if (int64_t(blockClass.sizes[block]) >= int64_t(length))
            return block;
        giveBack(blockClass, block);
    }
    const uint64_t rounded = (uint64_t(length) + kPagePoolPageSize - 1) / kPagePoolPageSize * kPagePoolPageSize;
    if (rounded == 0 || rounded > kPagePoolMaxLength)
        return nullptr;
    void* block = mapPages(rounded);
    if (!block)
        return nullptr;
    blockClass.owned.insert(block);
    blockClass.sizes[block] = int32_t(rounded);
    return block;
}

bool PagePool::free(void* block)
{
    std::lock_guard hold(m_lock);
    for (BlockClass& blockClass : m_classes) {
        if (blockClass.owned.count(block)) {
            blockClass.free.insert(block);
            return true;
        }
    }
    return false;
}

size_t PagePool::freeCount(bool secondClass)
{
    std::lock_guard hold(m_lock);
    return m_classes[secondClass ? 1 : 0].free.size();
}

size_t PagePool::ownedCount(bool secondClass)
{
    std::lock_guard hold(m_lock);
    return m_classes[secondClass ? 1 : 0].owned.size();
}

void PagePool::giveBack(BlockClass& blockClass, void* block)
{
    if (!blockClass.owned.erase(block))
        return;
    unmapPages(block, size_t(blockClass.sizes[block]));
    blockClass.sizes.erase(block);
}

namespace {

PagePool* s_pagePool = nullptr;

// Creates the pool with the process's static objects and destroys it with them.
struct PagePoolLifetime {
    PagePoolLifetime() { initPagePool(); }
    ~PagePoolLifetime() { destroyPagePool(); }
} s_pagePoolLifetime;

} // namespace

void initPagePool()
{
    if (!s_pagePool)
        s_pagePool = new PagePool;
}

void destroyPagePool()
{
    delete s_pagePool;
    s_pagePool = nullptr;
}

PagePool* pagePoolInstance()
{
    return s_pagePool;
}

void* pagePoolAlloc(uint32_t length, bool secondClass)
{
    return s_pagePool ? s_pagePool->alloc(length, secondClass) : nullptr;
}

bool pagePoolFree(void* block)
{
    return s_pagePool && s_pagePool->free(block);
}
