#include "video/VideoThreadPool.h"

#include <atomic>

namespace {
std::atomic<TSYThreadPool*> g_pool{nullptr};
}

void setVideoThreadPool(TSYThreadPool* pool) { g_pool.store(pool, std::memory_order_release); }

TSYThreadPool* videoThreadPool() { return g_pool.load(std::memory_order_acquire); }
