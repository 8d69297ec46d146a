// The frame copy against the library memcpy on frame-sized buffers. After the runs the program
// prints memcpy's time over ours for each size ("ratio", above 1 when ours is faster), from the
// medians when it repeats, so that the short runs that size a benchmark's iterations count on
// neither side.

#include "PeerRatio.h"
#include "utils/FastMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    for (auto _ : state) {
        Copy(destinations[i].get(), sources[i].get(), bytes);
        benchmark::ClobberMemory();
        i = (i + 1) % kFrames;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void libraryCopy(void* destination, const void* source, size_t length) { std::memcpy(destination, source, length); }

// 8 MiB: a 1080p 10-bit frame; 33 MiB a UHD one; 3 and 4 MiB the smaller pictures just above
// the size where the copy starts streaming. Below that it is memcpy itself, so a row there would
// time memcpy against itself.
constexpr int64_t kKibibytes[] = {3072, 4096, 8192, 33792};
void copySizes(benchmark::internal::Benchmark* copy)
{
    for (const int64_t kibibytes : kKibibytes)
        copy->Arg(kibibytes << 10);
}
BENCHMARK(BM_Copy<fastMemcpy>)->Name("fastMemcpy")->Apply(copySizes);
BENCHMARK(BM_Copy<libraryCopy>)->Name("memcpy")->Apply(copySizes);

} // namespace

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> sizes;
    for (const int64_t kibibytes : kKibibytes) {
        std::string bytes = std::to_string(kibibytes << 10);
        sizes.push_back({"fastMemcpy/" + bytes, "memcpy/" + bytes, std::to_string(kibibytes) + " KiB"});
    }
    return peer_ratio::runPrintingRatios(argc, argv, sizes, "memcpy's time over ours");
}
