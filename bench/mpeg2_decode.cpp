// Decoding 1080i XDCAM HD 422 (50 Mbit/s long GOP, 4:2:2, B pictures) in frames per second: our
// decoder on the calling thread and with its four slice jobs on the video pool, next to FFmpeg's
// mpeg2video decoder on one thread and on four slice threads, all on the same stream, made at
// start by our XDCAM encoder from a moving test picture. Each iteration decodes one GOP from its
// start, as a reader seeking to it does.

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrameBuffer.h"
#include "encode/TessarayXDCAMEncoder.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoThreadPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace {

constexpr int kGop = 12;

class HeapAllocator final : public TessarayAllocator {
public:
    void* alloc(size_t size) override { return ::operator new(size); }
    void free(void* block) override { ::operator delete(block); }
};

// One GOP of 1080i25 XDCAM HD 422 access units.
const std::vector<std::vector<uint8_t>>& stream()
{
    static const std::vector<std::vector<uint8_t>> units = [] {
        TessarayEncoderParams params{.resolution = TsyResolution::HD1080i,
                                     .frameRate = TsyRate::Fps25,
                                     .codec = TsyCodec::XDCAM,
                                     .quality = 1139,
                                     .pixelFormat = TsyPixelFormat::YUV8};
        TessarayXDCAMEncoder encoder(params, false);
        auto allocator = std::make_shared<HeapAllocator>();
        std::list<TessarayFrameBuffer> outputs;
        std::vector<uint8_t> picture(size_t(encoder.pitch()) * size_t(encoder.height()));
        for (int n = 0; n < kGop; ++n) {
            for (int y = 0; y < encoder.height(); ++y)
                for (int x = 0; x < encoder.width() / 2; ++x) {
                    uint8_t* p = picture.data() + size_t(y) * size_t(encoder.pitch()) + 4 * size_t(x);
                    const double phase = (2 * x + 5 * n) * 0.03 + y * 0.02;
                    p[0] = uint8_t(128 + 50 * std::sin(phase));
                    p[1] = uint8_t(120 + 90 * std::sin(phase * 1.7) + (x * 7 + y * 3) % 11);
                    p[2] = uint8_t(128 + 50 * std::cos(phase));
                    p[3] = uint8_t(120 + 90 * std::sin(phase * 1.7 + 0.05) + (x * 5 + y) % 9);
                }
            outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
            uint32_t size = 0;
            encoder.encodeRaw(picture.data(), outputs.back(), size, n, "", 0);
        }
        TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
        uint32_t size = 0;
        encoder.encodeRaw(nullptr, none, size, kGop, "", 0);
        std::vector<std::vector<uint8_t>> out;
        for (const TessarayFrameBuffer& o : outputs)
            out.emplace_back(o.data(), o.data() + o.usedLength());
        return out;
    }();
    return units;
}

void decodeOurs(benchmark::State& state, bool sliceJobs)
{
    const auto& units = stream();
    std::unique_ptr<TSYThreadPoolImpl> pool;
    if (sliceJobs) {
        pool = std::make_unique<TSYThreadPoolImpl>(4);
        setVideoThreadPool(pool.get());
    }
    auto decoder = std::make_unique<Mpeg2Decoder>();
    decoder->init(sliceJobs ? decodeSlicesParallel : nullptr);
    if (!decoder->open(units[0].data(), uint32_t(units[0].size()))) {
        state.SkipWithError("the stream does not open");
        return;
    }
    for (auto _ : state) {
        decoder->reset();
        for (const auto& unit : units)
            benchmark::DoNotOptimize(decoder->decodeFrame(unit.data(), uint32_t(unit.size()), false));
        benchmark::DoNotOptimize(decoder->decodeFrame(nullptr, 0, false));
    }
    decoder->close();
    setVideoThreadPool(nullptr);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kGop, benchmark::Counter::kIsRate);
}

void decodeFfmpeg(benchmark::State& state, int threads)
{
    const auto& units = stream();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = threads;
    context->thread_type = FF_THREAD_SLICE;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg's decoder does not open");
        return;
    }
    for (auto _ : state) {
        avcodec_flush_buffers(context);
        for (const auto& unit : units) {
            av_new_packet(packet, int(unit.size()));
            std::copy(unit.begin(), unit.end(), packet->data);
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            while (avcodec_receive_frame(context, frame) == 0)
                av_frame_unref(frame);
        }
        avcodec_send_packet(context, nullptr);
        while (avcodec_receive_frame(context, frame) == 0)
            av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kGop, benchmark::Counter::kIsRate);
}

void BM_OursCallingThread(benchmark::State& state) { decodeOurs(state, false); }
void BM_OursSliceJobs(benchmark::State& state) { decodeOurs(state, true); }
void BM_FfmpegOneThread(benchmark::State& state) { decodeFfmpeg(state, 1); }
void BM_FfmpegSliceThreads(benchmark::State& state) { decodeFfmpeg(state, 4); }

} // namespace

BENCHMARK(BM_OursCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursSliceJobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegSliceThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
