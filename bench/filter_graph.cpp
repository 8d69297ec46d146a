// The filter graph's per-frame costs: a 3D LUT on a 1080p 10-bit picture, and frames per second
// through a chain of four threaded filters. Built in CI, never run as a test:
//   build/release/bench/bench_filter_graph --benchmark_min_time=0.5

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayFrame.h"
#include "filter/LUTProcessor.h"
#include "filter/TessaraySinkFilter.h"
#include "filter/TessarayThreadedFilter.h"
#include "utils/FrameGeometry.h"
#include "video/VideoThreadPool.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The system's pool, as the graphs have it.
class PoolScope {
public:
    PoolScope() { setVideoThreadPool(&m_pool); }
    ~PoolScope()
    {
        m_pool.waitIdle(TSY_INFINITE);
        setVideoThreadPool(nullptr);
    }

private:
    TSYThreadPoolImpl m_pool{64};
};

// A 33-point LUT that mixes the channels, written to a temporary file and loaded for `type`.
std::shared_ptr<LUTProcessor> mixingLut(LutProcessingType type)
{
    char path[] = "/tmp/tsy-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "w");
    std::fprintf(file, "LUT_3D_SIZE 33\n");
    for (int b = 0; b < 33; ++b)
        for (int g = 0; g < 33; ++g)
            for (int r = 0; r < 33; ++r)
                std::fprintf(file, "%.6f %.6f %.6f\n", g * g / 1024.0, 1 - b / 32.0, 0.25 + r / 64.0);
    std::fclose(file);
    auto lut = CreateLut(path, 1, type);
    std::filesystem::remove(path);
    return lut;
}

// Stripes 0: the calling thread alone; 8: as the LUT filter applies it.
void BM_LutApply1080pV210(benchmark::State& state)
{
    PoolScope pool;
    auto lut = mixingLut(LutYuv10);
    const int32_t pitch = getPitch(TsyPixelFormat::YUV10, 1920);
    std::vector<uint8_t> source(size_t(pitch) * 1080), destination(source.size());
    std::mt19937 random(1);
    for (auto& byte : source)
        byte = static_cast<uint8_t>(random());
    for (auto _ : state) {
        if (!lut || !lut->apply({source.data(), destination.data(), 1920, 1080, pitch}, int32_t(state.range(0))))
            state.SkipWithError("LUT not applied");
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_LutApply1080pV210)->Arg(0)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// Instances that hand every frame on as it is: the cost of the machinery alone.
class PassingFilter : public TessarayThreadedFilter {
public:
    PassingFilter(size_t instances, std::string name)
        : TessarayThreadedFilter(instances, 1, std::move(name))
    {
    }

protected:
    class Passing : public Inst {
    public:
        using Inst::Inst;
        bool init(const TessarayFilterSettings*) override { return true; }
        std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override { return frame; }
    };
    std::unique_ptr<Inst> createInst(const TessarayFilterSettings*) override { return std::make_unique<Passing>(this); }
};

class CountingSink : public TessaraySinkFilter {
public:
    using TessaraySinkFilter::TessaraySinkFilter;
    bool push(std::shared_ptr<TessarayFrame>) override
    {
        received.fetch_add(1, std::memory_order_release);
        return true;
    }
    std::atomic<uint64_t> received{0};
};

// Frames per second from the head of four threaded filters (5 instances each) to a sink, the
// pusher holding back while the head's queue is half full, as a channel's frame clock would.
void BM_FourThreadedFilters(benchmark::State& state)
{
    PoolScope pool;
    std::vector<std::shared_ptr<TessarayFilter>> chain;
    for (int i = 0; i < 4; ++i)
        chain.push_back(std::make_shared<PassingFilter>(5, "Stage" + std::to_string(i)));
    auto sink = std::make_shared<CountingSink>("Sink");
    chain.push_back(sink);
    for (const auto& node : chain)
        node->open(nullptr);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->attach(chain[i + 1], 0);
    chain[0]->run();
    auto* head = static_cast<PassingFilter*>(chain[0].get());
    auto dropped = [&] {
        uint64_t frames = 0;
        for (int i = 0; i < 4; ++i)
            frames += static_cast<PassingFilter*>(chain[i].get())->droppedFrames();
        return frames;
    };

    uint64_t pushed = 0;
    for (auto _ : state) {
        while (head->queuedFrames() >= TessarayThreadedFilter::kMaxQueuedFrames / 2)
            std::this_thread::yield();
        head->push(std::make_shared<TessarayFrame>(pushed++));
    }
    while (sink->received.load(std::memory_order_acquire) + dropped() < pushed)
        std::this_thread::yield();
    state.SetItemsProcessed(int64_t(sink->received.load()));
    chain[0]->stop();
    chain[0]->close();
    chain[0]->detachAll();
}
BENCHMARK(BM_FourThreadedFilters)->UseRealTime();

} // namespace
