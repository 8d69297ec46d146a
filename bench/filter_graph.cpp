// The filter graph's per-frame costs: a 3D LUT on 1080p and UHD 10-bit pictures, single-threaded
// against FFmpeg's lut3d filter through libavfilter on a picture of the same size, each
// interpolation against its namesake (lut3d's tetrahedral one is its AVX2 kernel, which takes
// planar 16-bit RGB; it prints the time ratio lut3d / ours for our AVX2 r210 and v210 kernels),
// and frames per second through a chain of four threaded filters. Built in CI, never run as a
// test:
//   build/release/bench/bench_filter_graph --benchmark_min_time=0.5

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayFrame.h"
#include "filter/LUTProcessor.h"
#include "filter/TessaraySinkFilter.h"
#include "filter/TessarayThreadedFilter.h"
#include "utils/FrameGeometry.h"
#include "video/VideoSimd.h"
#include "video/VideoThreadPool.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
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

// The text of a 33-point LUT that mixes the channels, written to a temporary file.
std::string writeMixingCube()
{
    char path[] = "/tmp/tsy-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    FILE* file = fdopen(fd, "w");
    std::fprintf(file, "LUT_3D_SIZE 33\n");
    for (int b = 0; b < 33; ++b)
        for (int g = 0; g < 33; ++g)
            for (int r = 0; r < 33; ++r)
                std::fprintf(file, "%.6f %.6f %.6f\n", g * g / 1024.0, 1 - b / 32.0, 0.25 + r / 64.0);
    std::fclose(file);
    const std::string cube = std::string(path) + ".cube"; // FFmpeg tells the format by the name
    std::filesystem::rename(path, cube);
    return cube;
}

std::shared_ptr<LUTProcessor> mixingLut(LutProcessingType type,
                                        LutInterpolation interpolation = LutInterpolation::Trilinear)
{
    const std::string path = writeMixingCube();
    auto lut = path.empty() ? nullptr : CreateLut(path, 1, type, ColourMatrix::Bt601, interpolation);
    std::filesystem::remove(path);
    return lut;
}

struct Size {
    int32_t width, height;
};
Size sizeArg(const benchmark::State& state) { return state.range(1) ? Size{3840, 2160} : Size{1920, 1080}; }

LutInterpolation interpolationArg(const benchmark::State& state)
{
    return state.range(2) ? LutInterpolation::Tetrahedral : LutInterpolation::Trilinear;
}

// Seconds a picture took with our AVX2 kernels, by layout, interpolation and size, for the ratios
// the peer prints.
std::map<std::tuple<LutProcessingType, LutInterpolation, bool>, double> ourAvx2Seconds;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: vector level (0 scalar, 1 SSE4.1, 2 AVX2), UHD (0 1080p, 1 UHD), interpolation (0
// trilinear, 1 tetrahedral); the calling thread alone, as FFmpeg's filter runs with one thread
// below.
void BM_LutApply(benchmark::State& state, LutProcessingType type, TessarayPixelFormat_t format)
{
    PoolScope pool;
    const auto level = static_cast<SimdLevel>(state.range(0));
    setVideoSimdLevel(level);
    if (videoSimdLevel() != level) {
        state.SkipWithError("this processor lacks the vector level");
        return;
    }
    auto lut = mixingLut(type, interpolationArg(state));
    const Size size = sizeArg(state);
    const int32_t pitch = getPitch(format, size.width);
    std::vector<uint8_t> source(size_t(pitch) * size.height), destination(source.size());
    std::mt19937 random(1);
    for (auto& byte : source)
        byte = static_cast<uint8_t>(random());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!lut || !lut->apply({source.data(), destination.data(), size.width, size.height, pitch}, 0))
            state.SkipWithError("LUT not applied");
        benchmark::DoNotOptimize(destination.data());
    }
    if (level == SimdLevel::Avx2)
        ourAvx2Seconds[{type, interpolationArg(state), state.range(1) != 0}] =
            secondsSince(start) / double(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
    setVideoSimdLevel(videoSimdBest());
}

void ourLevels(benchmark::internal::Benchmark* b)
{
    for (int tetrahedral : {0, 1})
        for (int uhd : {0, 1})
            for (int level : {0, 1, 2})
                b->Args({level, uhd, tetrahedral});
    b->ArgNames({"simd", "uhd", "tetrahedral"})->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_LutApply, r210, LutRgb10, TsyPixelFormat::RGB10)->Apply(ourLevels);
BENCHMARK_CAPTURE(BM_LutApply, v210, LutYuv10, TsyPixelFormat::YUV10)->Apply(ourLevels);

struct GraphFree {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// FFmpeg's lut3d on one thread: a buffer source, lut3d with the same cube, a buffer sink; the
// source frame is handed over by reference on every iteration, the result taken and dropped.
// Arguments: UHD (0 1080p, 1 UHD), interpolation (0 trilinear, 1 tetrahedral, FFmpeg's vector
// kernel).
void BM_FfmpegLut3d(benchmark::State& state)
{
    const bool uhd = state.range(0) != 0;
    const LutInterpolation interpolation = state.range(1) ? LutInterpolation::Tetrahedral : LutInterpolation::Trilinear;
    const Size size = uhd ? Size{3840, 2160} : Size{1920, 1080};
    const std::string cube = writeMixingCube();
    std::unique_ptr<AVFilterGraph, GraphFree> graph(avfilter_graph_alloc());
    AVFilterContext *source = nullptr, *lut = nullptr, *sink = nullptr;
    const std::string sourceArgs = "video_size=" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   ":pix_fmt=gbrp16le:time_base=1/25:pixel_aspect=1/1";
    const std::string lutArgs =
        "file=" + cube + ":interp=" + (interpolation == LutInterpolation::Tetrahedral ? "tetrahedral" : "trilinear");
    bool ready = graph != nullptr;
    if (ready) {
        graph->nb_threads = 1;
        ready = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", sourceArgs.c_str(), nullptr,
                                             graph.get()) >= 0 &&
                avfilter_graph_create_filter(&lut, avfilter_get_by_name("lut3d"), "lut", lutArgs.c_str(), nullptr,
                                             graph.get()) >= 0 &&
                avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                             graph.get()) >= 0 &&
                avfilter_link(source, 0, lut, 0) >= 0 && avfilter_link(lut, 0, sink, 0) >= 0 &&
                avfilter_graph_config(graph.get(), nullptr) >= 0;
    }
    std::filesystem::remove(cube);
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc()), result(av_frame_alloc());
    if (ready) {
        frame->width = size.width;
        frame->height = size.height;
        frame->format = AV_PIX_FMT_GBRP16LE;
        ready = av_frame_get_buffer(frame.get(), 64) >= 0;
    }
    if (!ready) {
        state.SkipWithError("FFmpeg lut3d setup failed");
        return;
    }
    std::mt19937 random(1);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < size.height; ++y) {
            auto* line = reinterpret_cast<uint16_t*>(frame->data[plane] + ptrdiff_t(y) * frame->linesize[plane]);
            for (int x = 0; x < size.width; ++x)
                line[x] = static_cast<uint16_t>(random() << 6); // 10-bit values, as ours
        }
    int64_t pts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame->pts = pts++;
        if (av_buffersrc_add_frame_flags(source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
            av_buffersink_get_frame(sink, result.get()) < 0) {
            state.SkipWithError("lut3d failed");
            return;
        }
        av_frame_unref(result.get());
    }
    const double seconds = secondsSince(start) / double(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
    for (const auto& [type, name] : {std::pair{LutRgb10, "r210_time_ratio"}, std::pair{LutYuv10, "v210_time_ratio"}}) {
        const auto ours = ourAvx2Seconds.find({type, interpolation, uhd});
        if (ours != ourAvx2Seconds.end())
            state.counters[name] = seconds / ours->second;
    }
}
BENCHMARK(BM_FfmpegLut3d)
    ->ArgNames({"uhd", "tetrahedral"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Stripes on the pool: 0, the calling thread alone; 8, as the LUT filter applies it.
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
