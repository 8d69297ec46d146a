#include "capture/EncodeBufferAllocator.h"

#include "base/TessarayDbg.h"
#include "buffers/SystemMemory.h"

TessarayEncBufAllocImpl& TessarayEncBufAllocImpl::instance()
{
    static TessarayEncBufAllocImpl allocator;
    return allocator;
}

void* TessarayEncBufAllocImpl::alloc(size_t size)
{
    if (size == 0)
        return nullptr;
    const size_t page = systemPageSize();
    const size_t length = (size + page - 1) / page * page;
    void* block = mapPages(length);
    if (!block)
        return nullptr;
    std::lock_guard hold(m_lock);
    m_lengths[block] = length;
    return block;
}

void TessarayEncBufAllocImpl::free(void* block)
{
    size_t length = 0;
    {
        std::lock_guard hold(m_lock);
        const auto found = m_lengths.find(block);
        if (found == m_lengths.end()) {
            if (block)
                TSY_LOG("EncBufAlloc: block %p was not handed out here", block);
            return;
        }
        length = found->second;
        m_lengths.erase(found);
    }
    unmapPages(block, length);
}
