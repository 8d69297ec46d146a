// Deinterlacing 1080i 8-bit 4:2:2 frames, one thread, in frames per second: our deinterlacer on
// packed Cb Y Cr Y frames (and its line kernel, vector against scalar), and FFmpeg's yadif
// filter through libavfilter on the same frames, once as the encoder used it (converting the
// packed frames to planes and back) and once on the planes alone. After the runs the program
// prints each FFmpeg row's time over ours ("ratio": how many times faster ours is); the packed row
// is the same work. Built in CI, never run as a test:
//   build/release/bench/bench_deinterlace_yadif --benchmark_min_time=0.5

#include "buffers/TessarayVideoFrameBuffer.h"
#include "codec/deinterlace/Yadif.h"
#include "codec/deinterlace/YadifLine.h"
#include "PeerRatio.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPitch = 2 * kWidth, kFrames = 4;

// Frames of a moving gradient with noise, as packed bytes.
const std::vector<std::vector<uint8_t>>& packedFrames()
{
    static const auto frames = [] {
        std::mt19937 noise(1);
        std::vector<std::vector<uint8_t>> made(kFrames, std::vector<uint8_t>(size_t(kPitch) * kHeight));
        for (int n = 0; n < kFrames; ++n)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kPitch; ++x)
                    made[size_t(n)][size_t(y) * kPitch + size_t(x)] =
                        uint8_t((x / 2 + y + 8 * n) % 200 + 16 + int(noise() % 32));
        return made;
    }();
    return frames;
}


void BM_YadifOurs(benchmark::State& state)
{
    std::vector<std::shared_ptr<TessarayVideoFrameBuffer>> frames;
    for (const auto& bytes : packedFrames())
        frames.push_back(std::make_shared<TessarayVideoFrameBuffer>(const_cast<uint8_t*>(bytes.data()), kHeight,
                                                                    kPitch, nullptr, false, nullptr));
    Yadif yadif;
    yadif.reset();
    yadif.pushFrame(frames[0]);
    size_t n = 1;
    for (auto _ : state) {
        if (yadif.pushFrame(frames[n++ % kFrames]) != 1) {
            state.SkipWithError("no picture");
            break;
        }
        benchmark::DoNotOptimize(yadif.takeFrame());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_YadifOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 539 rebuilt lines of a frame: argument 0 the scalar twin, 1 the vector kernel.
void BM_YadifLines(benchmark::State& state)
{
    const auto& frames = packedFrames();
    std::vector<uint8_t> out(size_t(kPitch) * kHeight);
    for (auto _ : state) {
        for (size_t y = 3; y + 2 < kHeight; y += 2) {
            const size_t at = y * kPitch;
            const yadif::LineSources sources{frames[0].data() + at, frames[1].data() + at, frames[2].data() + at,
                                             kPitch};
            if (state.range(0))
                yadif::interpolateLine(out.data() + at, sources, kPitch);
            else
                yadif::interpolateBytes(out.data() + at, sources, 0, kPitch);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_YadifLines)->ArgName("simd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

struct GraphFree {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// FFmpeg's yadif (send_frame, top field first, every frame) on one thread. Argument 0: packed
// frames converted to planes and back around the filter, as the encoder did; 1: the filter on
// planes that were converted beforehand.
void BM_FfmpegYadif(benchmark::State& state)
{
    const bool planar = state.range(0) != 0;
    std::unique_ptr<AVFilterGraph, GraphFree> graph(avfilter_graph_alloc());
    AVFilterContext *source = nullptr, *sink = nullptr;
    const std::string sourceArgs = "video_size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                   ":pix_fmt=" + (planar ? "yuv422p" : "uyvy422") + ":time_base=1/25:pixel_aspect=1/1";
    const std::string chain = std::string(planar ? "" : "format=yuv422p,") +
                              "yadif=mode=send_frame:parity=tff:deint=all" + (planar ? "" : ",format=uyvy422");
    bool ready = graph != nullptr;
    if (ready) {
        graph->nb_threads = 1;
        ready = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", sourceArgs.c_str(), nullptr,
                                             graph.get()) >= 0 &&
                avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                             graph.get()) >= 0;
    }
    if (ready) {
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        ready = outputs && inputs;
        if (ready) {
            outputs->name = av_strdup("in");
            outputs->filter_ctx = source;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = sink;
            ready = avfilter_graph_parse_ptr(graph.get(), chain.c_str(), &inputs, &outputs, nullptr) >= 0 &&
                    avfilter_graph_config(graph.get(), nullptr) >= 0;
        }
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
    }
    std::vector<std::unique_ptr<AVFrame, FrameFree>> frames;
    for (const auto& bytes : packedFrames()) {
        if (!ready)
            break;
        frames.emplace_back(av_frame_alloc());
        AVFrame* frame = frames.back().get();
        frame->width = kWidth;
        frame->height = kHeight;
        frame->format = planar ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_UYVY422;
        ready = av_frame_get_buffer(frame, 64) >= 0;
        for (size_t y = 0; ready && y < size_t(kHeight); ++y) {
            const uint8_t* line = bytes.data() + y * kPitch;
            if (!planar) {
                std::memcpy(frame->data[0] + y * size_t(frame->linesize[0]), line, kPitch);
                continue;
            }
            for (size_t x = 0; x < size_t(kPitch); ++x) {
                const int plane = x % 2 ? 0 : x % 4 ? 2 : 1; // Cb Y Cr Y
                frame->data[plane][y * size_t(frame->linesize[plane]) + (plane ? x / 4 : x / 2)] = line[x];
            }
        }
    }
    std::unique_ptr<AVFrame, FrameFree> result(av_frame_alloc());
    int64_t pts = 0;
    auto send = [&] {
        AVFrame* frame = frames[size_t(pts % kFrames)].get();
        frame->pts = pts++;
        return av_buffersrc_add_frame_flags(source, frame, AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
    };
    if (!ready || !send()) { // the filter answers one frame late
        state.SkipWithError("FFmpeg yadif setup failed");
        return;
    }
    for (auto _ : state) {
        if (!send() || av_buffersink_get_frame(sink, result.get()) < 0) {
            state.SkipWithError("yadif failed");
            break;
        }
        av_frame_unref(result.get());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegYadif)->ArgName("planar")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_YadifOurs/real_time", "BM_FfmpegYadif/planar:0/real_time", "packed"},
         {"BM_YadifOurs/real_time", "BM_FfmpegYadif/planar:1/real_time", "planes alone"}},
        "libavfilter's frame time over ours");
}
