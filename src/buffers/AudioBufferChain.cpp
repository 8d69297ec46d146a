/*
 * Passes audio from a producer to a consumer through a bounded list of copied blocks. push() fills
 * a new block before it takes the lock, then makes room by dropping the oldest. read() takes
 * blocks off the front one at a time and copies from its current block without the lock, keeping
 * an offset so that one block may serve several reads.
 */
#include "buffers/AudioBufferChain.h"

#include "base/TessarayDbg.h"
#include "utils/FastMemcpy.h"

#include <mutex>

namespace {

constexpr size_t kChainBlockSize = 8192;
constexpr size_t kChainAlignment = 4096;
constexpr size_t kChainBlockLimit = 4;

} // namespace

AudioBufferChain::AudioBufferChain(uint32_t id)
    : m_id(id)
    , m_allocator(kChainBlockSize, kChainAlignment, kChainBlockLimit)
{
}

AudioBufferChain::~AudioBufferChain()
{
    for (const Block& block : m_blocks)
        m_allocator.free(block.data);
    m_allocator.free(m_current.data);
}

uint32_t AudioBufferChain::push(const void* data, uint32_t size)
{
    // An empty piece queues nothing: an empty block would never be read, so never freed.
    if (size == 0)
        return 0;
    auto* block = static_cast<uint8_t*>(m_allocator.alloc(size));
    if (!block) {
        TSY_LOG("AudioBufferChain[%u]: buffer alloc failed", m_id);
        return 0;
    }
    fastMemcpy(block, data, size);
    std::lock_guard hold(m_lock);
    // With three blocks queued and one being read, 3 + 1 reaches the limit of 4, so the oldest
    // queued one goes. The reader's block is no longer in the list and cannot be freed here.
    while (m_blocks.size() + (m_reading ? 1 : 0) >= kChainBlockLimit && !m_blocks.empty()) {
        m_allocator.free(m_blocks.front().data);
        m_blocks.pop_front();
    }
    m_blocks.push_back({block, size});
    return size;
}

uint32_t AudioBufferChain::read(void* destination, uint32_t size)
{
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t copied = 0;
    while (copied < size) {
        if (m_current.data) {
            const uint32_t left = m_current.size - m_readOffset;
            const uint32_t wanted = size - copied;
            if (left > wanted) {
                fastMemcpy(out + copied, m_current.data + m_readOffset, wanted);
                m_readOffset += wanted;
                return size;
            }
            fastMemcpy(out + copied, m_current.data + m_readOffset, left);
            copied += left;
            m_allocator.free(m_current.data);
            m_current = {nullptr, 0};
            m_readOffset = 0;
        }
        std::lock_guard hold(m_lock);
        // Flag and list change under one lock, so push() never misses a block that has just moved
        // from the list to the reader.
        m_reading = false;
        if (m_blocks.empty())
            break;
        m_current = m_blocks.front();
        m_blocks.pop_front();
        m_readOffset = 0;
        m_reading = true;
    }
    return copied;
}
