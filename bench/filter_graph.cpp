// The filter graph's per-frame costs: a 3D LUT on 1080p and UHD 10-bit pictures, single-threaded
// against FFmpeg's lut3d filter through libavfilter on the same picture, each interpolation
// against its namesake; after the runs the program prints FFmpeg's time over our AVX2 kernels'
// ("ratio", above 1 when ours is faster). lut3d has no packed 10-bit RGB layout; its fastest is
// planar 16-bit RGB (where its tetrahedral interpolation has an AVX2 kernel), so its r210 row is given the r210
// picture's samples there, unpacked and widened once before the timing, and times the filter
// alone. Its v210 row has no such way round: it unpacks and packs with libavcodec's v210 decoder
// and encoder around the filter and converts between 4:2:2 and RGB with libswscale (BT.601, as
// ours). Then frames per second through a chain of four threaded filters. Built in CI, never run
// as a test:
//   build/release/bench/bench_filter_graph --benchmark_min_time=0.5

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayFrame.h"
#include "filter/LUTProcessor.h"
#include "filter/TessaraySinkFilter.h"
#include "filter/TessarayThreadedFilter.h"
#include "PeerRatio.h"
#include "RawCoder.h"
#include "utils/FrameGeometry.h"
#include "video/VideoSimd.h"
#include "video/VideoThreadPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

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
    for (auto _ : state) {
        if (!lut || !lut->apply({source.data(), destination.data(), size.width, size.height, pitch}, 0))
            state.SkipWithError("LUT not applied");
        benchmark::DoNotOptimize(destination.data());
    }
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
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// How FFmpeg's row of a layout gets its picture to lut3d and back.
struct FfmpegLayout {
    AVCodecID packing;      // libavcodec's decoder (and, when packed each frame, encoder) of the picture
    AVPixelFormat unpacked; // what the decoder gives
    AVPixelFormat planes;   // what the buffer source has (and the encoder takes)
    bool packsEachFrame;    // false: the picture is unpacked into `planes` once, outside the timing
    const char* toFilter;   // the conversion in front of lut3d, or empty
    const char* fromFilter; // the conversion after it, or empty
    LutProcessingType ours; // the layout of ours the row is compared with
};

constexpr FfmpegLayout kFfmpegLayouts[] = {
    {AV_CODEC_ID_R210, AV_PIX_FMT_GBRP10LE, AV_PIX_FMT_GBRP16LE, false, "", "", LutRgb10},
    {AV_CODEC_ID_V210, AV_PIX_FMT_YUV422P10LE, AV_PIX_FMT_YUV422P10LE, true,
     "scale=in_color_matrix=bt601,format=gbrp10le,", ",scale=out_color_matrix=bt601,format=yuv422p10le", LutYuv10},
};

// The planes of `tenBit` (10-bit planar RGB) as 16-bit samples in a new picture; null when it
// cannot be allocated.
Frame widenedTo16Bits(const AVFrame* tenBit)
{
    Frame wide(av_frame_alloc());
    if (!wide)
        return wide;
    wide->width = tenBit->width;
    wide->height = tenBit->height;
    wide->format = AV_PIX_FMT_GBRP16LE;
    if (av_frame_get_buffer(wide.get(), 64) < 0)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < tenBit->height; ++y) {
            const auto* from = reinterpret_cast<const uint16_t*>(tenBit->data[plane] + ptrdiff_t(y) * tenBit->linesize[plane]);
            auto* to = reinterpret_cast<uint16_t*>(wide->data[plane] + ptrdiff_t(y) * wide->linesize[plane]);
            for (int x = 0; x < tenBit->width; ++x)
                to[x] = static_cast<uint16_t>(from[x] << 6 | from[x] >> 4);
        }
    return wide;
}

// A buffer source, the chain and a buffer sink on one thread; false when a step fails.
bool buildGraph(AVFilterGraph* graph, const std::string& sourceArgs, const std::string& chain, AVFilterContext*& source,
                AVFilterContext*& sink)
{
    graph->nb_threads = 1;
    if (avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", sourceArgs.c_str(), nullptr,
                                     graph) < 0 ||
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph) < 0)
        return false;
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    bool built = outputs && inputs;
    if (built) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        built = avfilter_graph_parse_ptr(graph, chain.c_str(), &inputs, &outputs, nullptr) >= 0 &&
                avfilter_graph_config(graph, nullptr) >= 0;
    }
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    return built;
}

// FFmpeg's lut3d on one thread with the same cube, given the same random bytes as ours: the
// picture handed over by reference to a buffer source, lut3d (between conversions where the layout
// needs them), a buffer sink; where the row packs each frame, the packed picture decoded before and
// the result encoded into it again. Arguments: layout (0 r210, 1 v210), UHD (0 1080p, 1 UHD),
// interpolation (0 trilinear, 1 tetrahedral).
void BM_FfmpegLut3d(benchmark::State& state)
{
    const FfmpegLayout& layout = kFfmpegLayouts[state.range(0)];
    const bool uhd = state.range(1) != 0;
    const LutInterpolation interpolation = state.range(2) ? LutInterpolation::Tetrahedral : LutInterpolation::Trilinear;
    const Size size = uhd ? Size{3840, 2160} : Size{1920, 1080};
    const std::string cube = writeMixingCube();
    std::unique_ptr<AVFilterGraph, GraphFree> graph(avfilter_graph_alloc());
    AVFilterContext *source = nullptr, *sink = nullptr;
    const std::string sourceArgs = "video_size=" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   ":pix_fmt=" + av_get_pix_fmt_name(layout.planes) +
                                   ":time_base=1/25:pixel_aspect=1/1";
    const std::string chain = std::string(layout.toFilter) + "lut3d=file=" + cube + ":interp=" +
                              (interpolation == LutInterpolation::Tetrahedral ? "tetrahedral" : "trilinear") +
                              layout.fromFilter;
    bool ready = graph && buildGraph(graph.get(), sourceArgs, chain, source, sink);
    std::filesystem::remove(cube);
    CodecContext decoder = openRawCoder(layout.packing, false, size.width, size.height, layout.unpacked);
    CodecContext encoder =
        layout.packsEachFrame ? openRawCoder(layout.packing, true, size.width, size.height, layout.planes) : nullptr;
    Frame frame(av_frame_alloc()), result(av_frame_alloc());
    Packet packed(av_packet_alloc()), coded(av_packet_alloc());
    const int32_t pitch =
        getPitch(layout.ours == LutRgb10 ? TsyPixelFormat::RGB10 : TsyPixelFormat::YUV10, size.width);
    std::mt19937 random(1);
    ready = ready && frame && result && packed && coded && decoder && (encoder || !layout.packsEachFrame) &&
            av_new_packet(packed.get(), pitch * size.height) >= 0;
    for (int i = 0; ready && i < packed->size; ++i)
        packed->data[i] = static_cast<uint8_t>(random());
    // The packed picture into the decoder's planes; false when it fails.
    const auto unpack = [&] {
        av_frame_unref(frame.get());
        return avcodec_send_packet(decoder.get(), packed.get()) >= 0 &&
               avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
    };
    if (ready && !layout.packsEachFrame) {
        ready = unpack() && (frame = widenedTo16Bits(frame.get()));
    }
    if (!ready) {
        state.SkipWithError("FFmpeg lut3d setup failed");
        return;
    }
    // One picture through the row; false when a step fails.
    const auto filterOne = [&](int64_t pts) {
        if (layout.packsEachFrame && !unpack())
            return false;
        frame->pts = pts;
        if (av_buffersrc_add_frame_flags(source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
            av_buffersink_get_frame(sink, result.get()) < 0)
            return false;
        const bool encoded = !layout.packsEachFrame || (avcodec_send_frame(encoder.get(), result.get()) >= 0 &&
                                                        avcodec_receive_packet(encoder.get(), coded.get()) >= 0);
        benchmark::DoNotOptimize(result->data[0]);
        av_packet_unref(coded.get());
        av_frame_unref(result.get());
        return encoded;
    };
    int64_t pts = 0;
    for (auto _ : state) {
        if (!filterOne(pts++)) {
            state.SkipWithError("lut3d failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void ffmpegCases(benchmark::internal::Benchmark* b)
{
    for (int layout : {0, 1})
        for (int uhd : {0, 1})
            for (int tetrahedral : {0, 1})
                b->Args({layout, uhd, tetrahedral});
    b->ArgNames({"layout", "uhd", "tetrahedral"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FfmpegLut3d)->Apply(ffmpegCases);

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

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> cases;
    for (int layout : {0, 1})
        for (int uhd : {0, 1})
            for (int tetrahedral : {0, 1}) {
                const std::string arguments = "/uhd:" + std::to_string(uhd) + "/tetrahedral:" + std::to_string(tetrahedral);
                cases.push_back({std::string("BM_LutApply/") + (layout ? "v210" : "r210") + "/simd:2" + arguments,
                                 "BM_FfmpegLut3d/layout:" + std::to_string(layout) + arguments,
                                 std::string(layout ? "v210 " : "r210 ") + (uhd ? "UHD " : "1080p ") +
                                     (tetrahedral ? "tetrahedral" : "trilinear")});
            }
    return peer_ratio::runPrintingRatios(argc, argv, cases, "lut3d's frame time over our AVX2 kernels'");
}
