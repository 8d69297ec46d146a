// DNxHR HQX encoding of 1080p frames (10-bit 4:2:2, a test pattern with noise so that the coder
// has work to do), in frames per second: through our DNx layer from 16-bit 4:2:2 samples, and
// FFmpeg's dnxhd encoder driven directly with the same pictures already in its own planes.
// The difference is the cost of the layer (its repacking into planes). Both use the codec's
// slice threads.

#include "encode/DnxGlue.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kHqx = 1271;

// Sample i of line y of component c (0 luma, 1 Cb, 2 Cr), 10 bits.
uint16_t patternSample(int c, int i, int y, std::mt19937& noise)
{
    return uint16_t((c == 0 ? (i * 3 + y) % 876 + 64 : (i + 2 * y) % 448 + 288) + int(noise() % 16));
}

// The picture as 16-bit Cb Y Cr Y samples aligned high, and the same in yuv422p10 planes.
struct Pictures {
    Pictures();
    ~Pictures() { av_frame_free(&planar); }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    std::vector<uint8_t> uyvy16;
    AVFrame* planar = nullptr;
};

Pictures::Pictures()
{
    Pictures& p = *this;
    p.uyvy16.resize(size_t(kWidth) * kHeight * 4);
        p.planar = av_frame_alloc();
        p.planar->format = AV_PIX_FMT_YUV422P10LE;
        p.planar->width = kWidth;
        p.planar->height = kHeight;
        av_frame_get_buffer(p.planar, 0);
        std::mt19937 noise(1271);
        for (int y = 0; y < kHeight; ++y) {
            auto* planes = p.planar->data;
            auto* line = p.uyvy16.data() + size_t(y) * kWidth * 4;
            for (int x = 0; x < kWidth; x += 2) {
                const uint16_t s[4] = {patternSample(1, x / 2, y, noise), patternSample(0, x, y, noise),
                                       patternSample(2, x / 2, y, noise), patternSample(0, x + 1, y, noise)};
                for (int k = 0; k < 4; ++k) {
                    const uint16_t high = uint16_t(s[k] << 6);
                    line[4 * x + 2 * k] = uint8_t(high);
                    line[4 * x + 2 * k + 1] = uint8_t(high >> 8);
                }
                auto put = [&](int plane, int i, uint16_t v) {
                    reinterpret_cast<uint16_t*>(planes[plane] + y * p.planar->linesize[plane])[i] = v;
                };
                put(1, x / 2, s[0]);
                put(0, x, s[1]);
                put(2, x / 2, s[2]);
                put(0, x + 1, s[3]);
            }
        }
}

const Pictures& pictures()
{
    static const Pictures made;
    return made;
}

void BM_DnxLayerHqx1080p(benchmark::State& state)
{
    const Pictures& p = pictures();
    uint32_t compressedSize = 0;
    DnxEncoder* encoder = initDnx(kWidth, kHeight, kHqx, false, 2, compressedSize);
    if (!encoder) {
        state.SkipWithError("the DNx layer cannot make DNxHR HQX");
        return;
    }
    std::vector<uint8_t> output(compressedSize);
    for (auto _ : state) {
        const uint32_t size = encodeDnx(encoder, p.uyvy16.data(), output.data(), uint32_t(p.uyvy16.size()),
                                        compressedSize);
        benchmark::DoNotOptimize(size);
    }
    releaseDnx(encoder, kWidth, kHqx, compressedSize);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DnxLayerHqx1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FFmpegDnxhdHqx1080p(benchmark::State& state)
{
    const Pictures& p = pictures();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DNXHD);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    context->time_base = {1, 25};
    context->thread_count = 0;
    context->thread_type = FF_THREAD_SLICE;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", "dnxhr_hqx", 0);
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    if (opened < 0) {
        state.SkipWithError("FFmpeg cannot open DNxHR HQX");
    } else {
        for (auto _ : state) {
            avcodec_send_frame(context, p.planar);
            avcodec_receive_packet(context, packet);
            benchmark::DoNotOptimize(packet->size);
            av_packet_unref(packet);
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_FFmpegDnxhdHqx1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
