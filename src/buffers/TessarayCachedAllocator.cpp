#include "buffers/TessarayCachedAllocator.h"

#include "base/TessarayDbg.h"
#include "utils/PrefsFlags.h"

#include <mutex>

TessarayCachedAllocator::TessarayCachedAllocator(TessarayAllocImpl* inner, uint64_t cacheLimit, std::string name)
    : m_inner(inner)
    , m_name(std::move(name))
    , m_cacheLimit(cacheLimit)
    , m_logging(isAllocLogEnabled())
{
}

TessarayCachedAllocator::~TessarayCachedAllocator()
{
    flush();
    if (!m_inUse.empty()) {
        TSY_LOG("%s: MEMORY LEAK!! - %d buffers not freed!", m_name.c_str(), int(m_inUse.size()));
        m_inUse.clear();
    }
    if (!m_logging)
        return;
    if (m_stats.allocated == 0)
        TSY_LOG("%s: allocated 0 frames", m_name.c_str());
    else
        TSY_LOG("%s: allocated %d, freed %d, min size %llu, max size %llu", m_name.c_str(), int(m_stats.allocated),
                int(m_stats.freed), static_cast<unsigned long long>(m_stats.minSize),
                static_cast<unsigned long long>(m_stats.maxSize));
}

void* TessarayCachedAllocator::alloc(size_t size)
{
    if (size == 0)
        return nullptr;
    {
        std::lock_guard hold(m_lock);
        auto fit = m_cache.lower_bound(size);
        if (fit != m_cache.end()) {
            void* block = fit->second;
            m_inUse.emplace(block, fit->first);
            m_cache.erase(fit);
            return block;
        }
    }
    void* block = m_inner->alloc(size);
    if (!block)
        return nullptr;
    m_stats.noteAllocation(size);
    std::lock_guard hold(m_lock);
    m_inUse.emplace(block, size);
    return block;
}

void TessarayCachedAllocator::free(void* block)
{
    std::lock_guard hold(m_lock);
    auto used = m_inUse.find(block);
    if (used == m_inUse.end()) {
        TSY_LOG("%s - invalid buffer 0x%08X passed to free", m_name.c_str(),
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)));
        return;
    }
    const size_t size = used->second;
    m_inUse.erase(used);
    // Make room first: the smallest cached blocks go back until one more fits the limit.
    while (!m_cache.empty() && m_cache.size() + 1 > m_cacheLimit) {
        m_inner->free(m_cache.begin()->second);
        m_cache.erase(m_cache.begin());
        m_stats.freed.fetch_add(1, std::memory_order_relaxed);
    }
    m_cache.emplace(size, block);
}

void TessarayCachedAllocator::flush()
{
    std::multimap<size_t, void*> flushed;
    size_t stillInUse;
    {
        std::lock_guard hold(m_lock);
        flushed.swap(m_cache);
        stillInUse = m_inUse.size();
    }
    for (const auto& [size, block] : flushed)
        m_inner->free(block);
    m_stats.freed.fetch_add(int32_t(flushed.size()), std::memory_order_relaxed);
    if (m_logging)
        TSY_LOG("%s: flushed %d buffers, %d still allocated", m_name.c_str(), int(flushed.size()), int(stillInUse));
}

size_t TessarayCachedAllocator::cachedCount()
{
    std::lock_guard hold(m_lock);
    return m_cache.size();
}

size_t TessarayCachedAllocator::inUseCount()
{
    std::lock_guard hold(m_lock);
    return m_inUse.size();
}

namespace {

// A TessarayAllocator seen as the inner allocator of a cache.
class InnerAllocator final : public TessarayAllocImpl {
public:
    explicit InnerAllocator(std::shared_ptr<TessarayAllocator> allocator) : m_allocator(std::move(allocator)) {}
    void* alloc(size_t size) override { return m_allocator->alloc(size); }
    void free(void* block) override { m_allocator->free(block); }

private:
    std::shared_ptr<TessarayAllocator> m_allocator;
};

} // namespace

std::shared_ptr<TessarayCachedAllocator> makeCachedAllocator(std::shared_ptr<TessarayAllocator> inner,
                                                             uint64_t cacheLimit, std::string name)
{
    auto* adapter = new InnerAllocator(std::move(inner));
    return std::shared_ptr<TessarayCachedAllocator>(new TessarayCachedAllocator(adapter, cacheLimit, std::move(name)),
                                                    [adapter](TessarayCachedAllocator* cache) {
                                                        delete cache; // gives its blocks back first
                                                        delete adapter;
                                                    });
}
