#pragma once
// Statistics of an allocator: blocks taken from and given back to the memory below it, and
// the smallest and largest size asked of it. Any thread updates them without the allocator's
// lock, so every counter is atomic; they only feed log lines and tests.

#include <atomic>
#include <cstdint>

struct AllocStats {
    std::atomic<int32_t> allocated{0};
    std::atomic<int32_t> freed{0};
    std::atomic<uint64_t> minSize{0x7FFFFFFF};
    std::atomic<uint64_t> maxSize{0};

    // One block of `size` bytes was taken from below.
    void noteAllocation(uint64_t size)
    {
        allocated.fetch_add(1, std::memory_order_relaxed);
        storeMax(maxSize, size);
        storeMin(minSize, size);
    }

    static void storeMax(std::atomic<uint64_t>& cell, uint64_t value)
    {
        uint64_t current = cell.load(std::memory_order_relaxed);
        while (value > current && !cell.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
        }
    }
    static void storeMin(std::atomic<uint64_t>& cell, uint64_t value)
    {
        uint64_t current = cell.load(std::memory_order_relaxed);
        while (value < current && !cell.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
        }
    }
};
