// The streaming frame copy against the library memcpy on frame-sized buffers; the memcpy rows
// print their time over ours ("ratio", above 1 when ours is faster) for the same size.

#include "PeerRatio.h"
#include "utils/FastMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct AlignedFree {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, AlignedFree>;

Buffer alignedBuffer(size_t bytes)
{
    auto* p = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
    std::memset(p, 0x5A, bytes);
    return Buffer(p);
}

template <void (*Copy)(void*, const void*, size_t)> void BM_Copy(benchmark::State& state)
{
    const auto bytes = static_cast<size_t>(state.range(0));
    // Several frames in turn, as stages pass a stream of frames, so the caches stay cold.
    constexpr int kFrames = 4;
    Buffer sources[kFrames], destinations[kFrames];
    for (int i = 0; i < kFrames; ++i) {
        sources[i] = alignedBuffer(bytes);
        destinations[i] = alignedBuffer(bytes);
    }
    int i = 0;
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        Copy(destinations[i].get(), sources[i].get(), bytes);
        benchmark::ClobberMemory();
        i = (i + 1) % kFrames;
    }
    const double seconds = clock.secondsPerIteration(state);
    if constexpr (Copy == fastMemcpy)
        peer_ratio::recordOursSeconds(std::to_string(bytes), seconds);
    else
        peer_ratio::reportPeerSeconds(state, std::to_string(bytes), seconds);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void libraryCopy(void* destination, const void* source, size_t length) { std::memcpy(destination, source, length); }

} // namespace

// 8 MiB: a 1080p 10-bit frame; 33 MiB a UHD one; 1 to 4 MiB the audio blocks, proxies and
// smaller pictures below it, where the copy's choice of path by size shows.
void copySizes(benchmark::internal::Benchmark* copy)
{
    for (const int64_t kibibytes : {1024, 1536, 2048, 4096, 8192, 33792})
        copy->Arg(kibibytes << 10);
}
BENCHMARK(BM_Copy<fastMemcpy>)->Name("fastMemcpy")->Apply(copySizes);
BENCHMARK(BM_Copy<libraryCopy>)->Name("memcpy")->Apply(copySizes);
