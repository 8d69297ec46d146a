#include "buffers/TessarayFrameAllocator.h"

#include "buffers/AlignedAllocator.h"
#include "base/TessarayDbg.h"

#include <mutex>
#include <new>

TessarayFrameAllocator::TessarayFrameAllocator(std::string name)
    : m_name(std::move(name))
{
}

TessarayFrameAllocator::~TessarayFrameAllocator()
{
    for (const auto& [size, block] : m_cache)
        alignedFree(block);
    if (m_stats.allocated == 0)
        TSY_LOG("%s: allocated 0 frames", m_name.c_str());
    else
        TSY_LOG("%s: allocated %d, min size %llu, max size %llu", m_name.c_str(), int(m_stats.allocated),
                static_cast<unsigned long long>(m_stats.minSize), static_cast<unsigned long long>(m_stats.maxSize));
}

template <class Wrapper, class Make>
Wrapper* TessarayFrameAllocator::wrap(uint64_t size, const char* failure, Make makeWrapper)
{
    if (size == 0)
        return nullptr;
    void* block = take(size);
    if (!block)
        return nullptr;
    Wrapper* wrapper = makeWrapper(static_cast<uint8_t*>(block));
    if (!wrapper) {
        TSY_LOG(failure, m_name.c_str());
        give(block, size);
    }
    return wrapper;
}

TessarayFrameBuffer* TessarayFrameAllocator::allocFrameBuffer(uint64_t size)
{
    return wrap<TessarayFrameBuffer>(size, "%s: could not allocate frame buffer wrapper", [&](uint8_t* block) {
        return new (std::nothrow) TessarayFrameBuffer(block, size, nullptr, false, nullptr);
    });
}

TessarayVideoFrameBuffer* TessarayFrameAllocator::allocVideoFrameBuffer(uint32_t lines, uint32_t pitch,
                                                                        TessarayNativeFrame* nativeFrame)
{
    return wrap<TessarayVideoFrameBuffer>(
        uint64_t(lines) * pitch, "%s: could not allocate video frame buffer wrapper", [&](uint8_t* block) {
            return new (std::nothrow) TessarayVideoFrameBuffer(block, lines, pitch, nativeFrame, false, nullptr);
        });
}

TessarayStereoVideoFrameBuffer* TessarayFrameAllocator::allocStereoVideoFrameBuffer(uint32_t lines, uint32_t pitch,
                                                                                    TessarayNativeFrame* nativeLeft)
{
    const uint64_t eye = uint64_t(lines) * pitch;
    return wrap<TessarayStereoVideoFrameBuffer>(
        2 * eye, "%s: could not allocate stereo frame buffer wrapper", [&](uint8_t* block) {
            return new (std::nothrow)
                TessarayStereoVideoFrameBuffer(block, block + eye, lines, pitch, nativeLeft, nullptr, false, nullptr);
        });
}

TessarayAudioFrameBuffer* TessarayFrameAllocator::allocAudioFrameBuffer(uint32_t channels, uint32_t samples)
{
    constexpr uint32_t bytesPerSample = 2;
    return wrap<TessarayAudioFrameBuffer>(
        uint64_t(channels) * samples * bytesPerSample, "%s: could not allocate audio frame buffer wrapper",
        [&](uint8_t* block) {
            return new (std::nothrow)
                TessarayAudioFrameBuffer(block, channels, samples, bytesPerSample, nullptr, 0, false, nullptr);
        });
}

void TessarayFrameAllocator::releaseFrameBuffer(TessarayFrameBuffer* buffer)
{
    if (!buffer)
        return;
    give(buffer->data(), buffer->size());
    delete buffer;
}

size_t TessarayFrameAllocator::cachedCount()
{
    std::lock_guard hold(m_lock);
    return m_cache.size();
}

void* TessarayFrameAllocator::take(uint64_t size)
{
    {
        std::lock_guard hold(m_lock);
        auto fit = m_cache.lower_bound(size);
        if (fit != m_cache.end()) {
            void* block = fit->second;
            m_cache.erase(fit);
            return block;
        }
    }
    void* block = alignedMalloc(size, kAlignedBlockAlignment);
    if (block)
        m_stats.noteAllocation(size);
    return block;
}

void TessarayFrameAllocator::give(void* block, uint64_t size)
{
    std::lock_guard hold(m_lock);
    m_cache.emplace(size, block);
    while (m_cache.size() > kFrameAllocatorCacheLimit) {
        alignedFree(m_cache.begin()->second);
        m_cache.erase(m_cache.begin());
    }
}
