#include "buffers/TessarayMediaAllocator.h"

#include "buffers/AllocStats.h"
#include "base/TessarayDbg.h"

#include <mutex>

TessarayMediaAllocator::TessarayMediaAllocator(size_t frameSize, size_t alignment, size_t count)
    : m_frameSize(frameSize)
    , m_alignment(alignment ? alignment : 1)
    , m_chunkCount(count)
{
    m_chunkSize = (frameSize + m_alignment - 1) / m_alignment * m_alignment;
    if (count == 0 || m_chunkSize == 0 || count > SIZE_MAX / m_chunkSize)
        return;
    m_arena = mapLockedRegion(count * m_chunkSize, m_alignment);
    if (!m_arena)
        return;
    for (size_t chunk = 0; chunk < count; ++chunk)
        m_freeChunks.push_back(m_arena.start + chunk * m_chunkSize);
}

TessarayMediaAllocator::~TessarayMediaAllocator()
{
    {
        std::lock_guard hold(m_lock);
        m_chunksInUse.clear();
        m_ownBlocks.clear();
        m_freeChunks.clear();
    }
    releaseLockedRegion(m_arena);
}

void* TessarayMediaAllocator::alloc(size_t size)
{
    {
        std::lock_guard hold(m_lock);
        if (!m_freeChunks.empty() && size <= m_chunkSize) {
            void* chunk = m_freeChunks.front();
            m_freeChunks.pop_front();
            m_chunksInUse.insert(chunk);
            notePeaks();
            return chunk;
        }
    }
    const LockedRegion own = mapLockedRegion(size, m_alignment);
    if (!own)
        return nullptr;
    std::lock_guard hold(m_lock);
    m_ownBlocks.emplace(own.start, own);
    AllocStats::storeMax(m_peakOwn, m_ownBlocks.size());
    notePeaks();
    return own.start;
}

void TessarayMediaAllocator::free(void* block)
{
    if (!block)
        return;
    LockedRegion own;
    {
        std::lock_guard hold(m_lock);
        if (m_chunksInUse.erase(block)) {
            m_freeChunks.push_back(block);
            return;
        }
        auto found = m_ownBlocks.find(block);
        if (found == m_ownBlocks.end()) {
            TSY_LOG("%s: bad buffer passed to free", "TessarayMediaAllocator::_free");
            return;
        }
        own = found->second;
        m_ownBlocks.erase(found);
    }
    releaseLockedRegion(own);
}

void TessarayMediaAllocator::logStats()
{
    TSY_LOG("%s stats: frame size=%zu cache size=%zu, chunk size=%zu, total allocs=%llu, virtual allocs=%llu",
            m_name.c_str(), m_frameSize, m_chunkCount, m_chunkSize, static_cast<unsigned long long>(m_peakInUse),
            static_cast<unsigned long long>(m_peakOwn));
}

size_t TessarayMediaAllocator::freeChunkCount()
{
    std::lock_guard hold(m_lock);
    return m_freeChunks.size();
}

size_t TessarayMediaAllocator::ownBlockCount()
{
    std::lock_guard hold(m_lock);
    return m_ownBlocks.size();
}

void TessarayMediaAllocator::notePeaks()
{
    AllocStats::storeMax(m_peakInUse, m_chunksInUse.size() + m_ownBlocks.size());
}
