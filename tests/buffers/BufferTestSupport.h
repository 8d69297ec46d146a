#pragma once
// Test doubles of the buffer layer: allocators that record every block they lend and every
// free (so a test sees a block released twice, or never), and card frames that count their
// references.

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayNativeFrame.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

template <class Interface>
class TrackingAllocatorOf : public Interface {
public:
    void* alloc(size_t size) override
    {
        if (refuse || size == 0)
            return nullptr;
        void* block = std::malloc(size);
        std::lock_guard hold(m_lock);
        m_live.insert(block);
        ++m_allocs;
        return block;
    }
    void free(void* block) override
    {
        std::lock_guard hold(m_lock);
        if (!m_live.erase(block)) {
            ++m_badFrees; // never lent, or already back
            return;
        }
        m_order.push_back(block);
        std::free(block);
    }
    ~TrackingAllocatorOf() override
    {
        for (void* block : m_live)
            std::free(block);
    }

    size_t liveCount()
    {
        std::lock_guard hold(m_lock);
        return m_live.size();
    }
    size_t allocCount()
    {
        std::lock_guard hold(m_lock);
        return m_allocs;
    }
    size_t badFreeCount()
    {
        std::lock_guard hold(m_lock);
        return m_badFrees;
    }
    // Blocks in the order they were freed.
    std::vector<void*> freeOrder()
    {
        std::lock_guard hold(m_lock);
        return m_order;
    }

    std::atomic<bool> refuse{false};

private:
    std::mutex m_lock;
    std::set<void*> m_live;
    std::vector<void*> m_order;
    size_t m_allocs = 0;
    size_t m_badFrees = 0;
};

using TrackingAllocImpl = TrackingAllocatorOf<TessarayAllocImpl>;
using TrackingAllocator = TrackingAllocatorOf<TessarayAllocator>;

// A card frame on the test's stack: counts references, never deletes itself.
class FakeNativeFrame : public TessarayNativeFrame {
public:
    explicit FakeNativeFrame(FakeNativeFrame* rightEye = nullptr)
        : m_rightEye(rightEye)
    {
    }
    ~FakeNativeFrame() override = default;

    uint32_t addRef() override { return ++refs; }
    uint32_t release() override { return --refs; }
    TessarayNativeFrame* rightEyeFrame() override { return m_rightEye; }

    std::atomic<int32_t> refs{1};

private:
    FakeNativeFrame* m_rightEye;
};
