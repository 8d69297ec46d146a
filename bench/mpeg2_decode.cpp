// MPEG-2 decoding in frames per second, ours next to FFmpeg's mpeg2video decoder, on one thread
// and on four (our slice workers, FFmpeg's slice threads), on two streams that libavcodec's
// encoder makes at start from moving, noisy pictures: 1080i XDCAM HD 422 (50 Mbit/s constant
// rate, a twelve-frame GOP with two B pictures between references, 4:2:2, field DCT) and IMX 50
// (intra-only 4:2:2, 720x608, the D-10 settings). Both decoders take the same access units from memory (FFmpeg's
// packets are made once, outside the timed loop) and leave their pictures in their own planar
// stores: neither converts to another layout. Each iteration decodes the twelve frames from the
// start after a reset, as a reader seeking to a GOP does. The ratio of the frame times (peer
// time / ours) is printed after the runs; with --benchmark_repetitions it is that of the medians.

#include "EncodeBenchSupport.h"
#include "base/TSYThreadPoolImpl.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoThreadPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 12;

using Units = std::vector<std::vector<uint8_t>>;

// A moving picture with noise: sample (x, y) of frame n for a plane of the given mean and swing.
uint8_t sample(int x, int y, int n, double mean, double swing, double phaseShift, std::minstd_rand& noise)
{
    const double phase = (x + 5 * n) * 0.03 + y * 0.02 + phaseShift;
    const int v = int(mean + swing * std::sin(phase * 1.7)) + int(noise() % 21) - 10;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// XDCAM HD 422 as recorders code it: 1080i25 4:2:2 at a constant 50 Mbit/s, 4:2:2 profile at
// high level, a twelve-frame GOP with two B pictures between references, field DCT and motion.
void configureXdcamHd(AVCodecContext* context)
{
    context->bit_rate = context->rc_min_rate = context->rc_max_rate = 50000000;
    context->rc_buffer_size = 17825792;
    context->gop_size = kFrames;
    context->max_b_frames = 2;
    context->profile = 0; // 4:2:2
    context->level = 2;   // high
    context->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
}

// The access units libavcodec's encoder makes of twelve moving, noisy 4:2:2 pictures, in coded
// order; `seed` starts the noise.
Units ffmpegStream(int width, int height, void (*configure)(AVCodecContext*), unsigned seed)
{
    Units out;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV422P;
    context->time_base = AVRational{1, 25};
    configure(context);
    const bool opened = avcodec_open2(context, codec, nullptr) == 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    const bool allocated = av_frame_get_buffer(frame, 0) == 0;
    std::minstd_rand noise(seed);
    for (int n = 0; opened && allocated && n <= kFrames; ++n) {
        if (n < kFrames) {
            av_frame_make_writable(frame); // the encoder may still hold the last picture
            for (int plane = 0; plane < 3; ++plane)
                for (int y = 0; y < context->height; ++y)
                    for (int x = 0; x < (plane ? context->width / 2 : context->width); ++x)
                        frame->data[plane][y * frame->linesize[plane] + x] =
                            plane ? sample(2 * x, y, n, 128, 50, plane * 0.8, noise) : sample(x, y, n, 120, 90, 0, noise);
            frame->pts = n;
        }
        avcodec_send_frame(context, n < kFrames ? frame : nullptr);
        while (avcodec_receive_packet(context, packet) == 0) {
            out.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return out;
}

const Units& xdcamStream()
{
    static const Units units = ffmpegStream(1920, 1080, configureXdcamHd, 7);
    return units;
}

// Twelve IMX 50 frames: 720x608 4:2:2 intra pictures at 50 Mbit/s, interlaced coding.
const Units& imxStream()
{
    static const Units units = ffmpegStream(720, 608, encode_bench::configureD10, 11);
    return units;
}

enum class Form { Xdcam, Imx };

const Units& unitsOf(Form form) { return form == Form::Xdcam ? xdcamStream() : imxStream(); }

void decodeOurs(benchmark::State& state, Form form)
{
    const Units& units = unitsOf(form);
    const int threads = int(state.range(0));
    std::unique_ptr<TSYThreadPoolImpl> pool;
    Mpeg2SliceWorkers workers{threads};
    if (threads > 1) {
        pool = std::make_unique<TSYThreadPoolImpl>(uint32_t(threads - 1));
        setVideoThreadPool(pool.get());
    }
    auto decoder = std::make_unique<Mpeg2Decoder>();
    decoder->init(nullptr);
    const bool opened = units.size() == kFrames &&
                        (form == Form::Xdcam ? decoder->open(units[0].data(), uint32_t(units[0].size()))
                                             : decoder->openIntra(units[0].data(), uint32_t(units[0].size())));
    if (!opened) {
        state.SkipWithError("the stream does not open");
        setVideoThreadPool(nullptr);
        return;
    }
    // After opening: the intra form's open starts from a zeroed record.
    decoder->sliceCallback = threads > 1 ? decodeSlicesParallel : nullptr;
    decoder->sliceUser = &workers;
    for (auto _ : state) {
        decoder->reset();
        for (const auto& unit : units)
            benchmark::DoNotOptimize(form == Form::Xdcam
                                         ? decoder->decodeFrame(unit.data(), uint32_t(unit.size()), false)
                                         : decoder->decodeIntraPicture(unit.data(), uint32_t(unit.size())));
        if (form == Form::Xdcam)
            benchmark::DoNotOptimize(decoder->decodeFrame(nullptr, 0, false));
    }
    decoder->close();
    setVideoThreadPool(nullptr);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void decodeFfmpeg(benchmark::State& state, Form form)
{
    const Units& units = unitsOf(form);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = int(state.range(0));
    context->thread_type = FF_THREAD_SLICE;
    AVFrame* frame = av_frame_alloc();
    std::vector<AVPacket*> packets;
    for (const auto& unit : units) {
        packets.push_back(av_packet_alloc());
        av_new_packet(packets.back(), int(unit.size()));
        std::copy(unit.begin(), unit.end(), packets.back()->data);
    }
    if (units.size() != kFrames || avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg's decoder does not open");
    } else {
        for (auto _ : state) {
            avcodec_flush_buffers(context);
            for (AVPacket* packet : packets) {
                avcodec_send_packet(context, packet); // a new reference to the packet's data, no copy
                while (avcodec_receive_frame(context, frame) == 0)
                    av_frame_unref(frame);
            }
            avcodec_send_packet(context, nullptr);
            while (avcodec_receive_frame(context, frame) == 0)
                av_frame_unref(frame);
        }
    }
    for (AVPacket*& packet : packets)
        av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_XdcamHdOurs(benchmark::State& state) { decodeOurs(state, Form::Xdcam); }
void BM_XdcamHdFfmpeg(benchmark::State& state) { decodeFfmpeg(state, Form::Xdcam); }
void BM_Imx50Ours(benchmark::State& state) { decodeOurs(state, Form::Imx); }
void BM_Imx50Ffmpeg(benchmark::State& state) { decodeFfmpeg(state, Form::Imx); }

} // namespace

BENCHMARK(BM_XdcamHdOurs)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XdcamHdFfmpeg)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Imx50Ours)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Imx50Ffmpeg)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> cases;
    for (const char* form : {"XdcamHd", "Imx50"})
        for (const char* threads : {"1", "4"}) {
            const std::string arguments = std::string("/threads:") + threads + "/real_time";
            cases.push_back({std::string("BM_") + form + "Ours" + arguments, std::string("BM_") + form + "Ffmpeg" + arguments,
                             std::string(form) + ", " + threads + " thread(s)"});
        }
    return peer_ratio::runPrintingRatios(argc, argv, cases, "FFmpeg's frame time over ours");
}
