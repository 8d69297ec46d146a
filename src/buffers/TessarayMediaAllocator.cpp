#include "buffers/TessarayMediaAllocator.h"

#include "buffers/AllocStats.h"
#include "base/TessarayDbg.h"

#include <algorithm>
#include <mutex>

namespace {

// The bytes of a region from its first aligned byte to the end of its mapping.
size_t usableLength(const LockedRegion& region)
{
    return region.mappedLength - size_t(region.start - static_cast<uint8_t*>(region.base));
}

} // namespace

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
    for (const LockedRegion& kept : m_keptBlocks)
        releaseLockedRegion(kept);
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
        const auto kept = std::find_if(m_keptBlocks.begin(), m_keptBlocks.end(),
                                       [size](const LockedRegion& block) { return usableLength(block) >= size; });
        if (kept != m_keptBlocks.end()) {
            const LockedRegion own = *kept;
            m_keptBlocks.erase(kept);
            m_ownBlocks.emplace(own.start, own);
            AllocStats::storeMax(m_peakOwn, m_ownBlocks.size());
            notePeaks();
            return own.start;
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
        if (usableLength(own) <= m_chunkSize && m_keptBlocks.size() < m_chunkCount) {
            m_keptBlocks.push_back(own);
            return;
        }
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

size_t TessarayMediaAllocator::keptBlockCount()
{
    std::lock_guard hold(m_lock);
    return m_keptBlocks.size();
}

void TessarayMediaAllocator::notePeaks()
{
    AllocStats::storeMax(m_peakInUse, m_chunksInUse.size() + m_ownBlocks.size());
}
