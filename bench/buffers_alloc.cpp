// Allocate/release of whole video frames as inputs, readers and outputs do it at frame rate:
// a block wrapped in a shared video buffer and given back when its last holder drops it, from
// the cached allocator (shared by up to four threads, as one input's allocator is by its
// pipeline) and from the locked media arena. Filling the picture is not measured. Built in CI,
// never run as a test:
//   build/release/bench/bench_buffers_alloc --benchmark_min_time=0.5

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Picture {
    const char* name;
    uint32_t lines;
    uint32_t pitch; // v210
};

constexpr Picture kPictures[] = {
    {"1080p", 1080, 5120},
    {"UHD", 2160, 10240},
};

void oneFrame(const std::shared_ptr<TessarayAllocator>& allocator, const Picture& picture)
{
    auto buffer = std::make_shared<TessarayVideoFrameBuffer>(allocator->alloc(uint64_t(picture.lines) * picture.pitch),
                                                             picture.lines, picture.pitch, nullptr, true, allocator);
    benchmark::DoNotOptimize(buffer->data());
}

AlignedAllocator s_aligned;

// A cache of 20 blocks shared by every thread of a run, as one input's allocator is.
std::shared_ptr<TessarayAllocator> sharedCache()
{
    static const auto cache = std::make_shared<TessarayCachedAllocator>(&s_aligned, 20, "bench");
    return cache;
}

void BM_CachedAllocatorFrame(benchmark::State& state)
{
    const Picture& picture = kPictures[state.range(0)];
    const auto cache = sharedCache();
    for (auto _ : state)
        oneFrame(cache, picture);
    state.SetLabel(picture.name);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedAllocatorFrame)->DenseRange(0, 1)->ThreadRange(1, 4)->UseRealTime();

void BM_MediaArenaFrame(benchmark::State& state)
{
    const Picture& picture = kPictures[state.range(0)];
    const auto arena = std::make_shared<TessarayMediaAllocator>(uint64_t(picture.lines) * picture.pitch, 4096, 2);
    for (auto _ : state)
        oneFrame(arena, picture);
    state.SetLabel(picture.name);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MediaArenaFrame)->DenseRange(0, 1)->UseRealTime();

} // namespace
