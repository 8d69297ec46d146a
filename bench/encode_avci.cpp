// AVC-Intra class 100 encoding of 1080i25 pictures (a test pattern with noise), in frames per
// second: through our encoder from v210 (its conversion into planes included) and through
// FFmpeg's libx264 wrapper in AVC-Intra mode from the same picture already in 10-bit planes.
// Both let libx264 use every processor.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "encode/TessarayRoviAVCIEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

uint16_t patternSample(int c, int i, int y, std::mt19937& noise)
{
    return uint16_t((c == 0 ? (i * 3 + y) % 876 + 64 : (i + 2 * y) % 448 + 288) + int(noise() % 16));
}

// The picture as v210 and as yuv422p10 planes.
struct Pictures {
    Pictures();
    ~Pictures() { av_frame_free(&planar); }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    std::vector<uint8_t> v210;
    AVFrame* planar = nullptr;
};

Pictures::Pictures()
{
    const int pitch = (kWidth + 47) / 48 * 128;
    v210.resize(size_t(pitch) * kHeight);
    planar = av_frame_alloc();
    planar->format = AV_PIX_FMT_YUV422P10LE;
    planar->width = kWidth;
    planar->height = kHeight;
    av_frame_get_buffer(planar, 0);
    std::mt19937 noise(100);
    for (int y = 0; y < kHeight; ++y) {
        std::vector<uint32_t> samples; // Cb Y Cr Y ...
        for (int x = 0; x < kWidth; x += 2) {
            const uint16_t s[4] = {patternSample(1, x / 2, y, noise), patternSample(0, x, y, noise),
                                   patternSample(2, x / 2, y, noise), patternSample(0, x + 1, y, noise)};
            samples.insert(samples.end(), s, s + 4);
            auto put = [&](int plane, int i, uint16_t v) {
                reinterpret_cast<uint16_t*>(planar->data[plane] + y * planar->linesize[plane])[i] = v;
            };
            put(1, x / 2, s[0]);
            put(0, x, s[1]);
            put(2, x / 2, s[2]);
            put(0, x + 1, s[3]);
        }
        uint8_t* line = v210.data() + size_t(y) * pitch;
        for (size_t w = 0; w * 3 < samples.size(); ++w) {
            uint32_t word = 0;
            for (size_t k = 0; k < 3 && w * 3 + k < samples.size(); ++k)
                word |= samples[w * 3 + k] << (10 * k);
            for (int b = 0; b < 4; ++b)
                line[4 * w + b] = uint8_t(word >> (8 * b));
        }
    }
}

const Pictures& pictures()
{
    static const Pictures made;
    return made;
}

void BM_AvcIntra100Ours(benchmark::State& state)
{
    const TessarayEncoderParams params{.resolution = TsyResolution::HD1080i,
                                       .frameRate = TsyRate::Fps50,
                                       .codec = TsyCodec::AVCIntra,
                                       .quality = 1201,
                                       .pixelFormat = TsyPixelFormat::YUV10,
                                       .wrapper = TsyWrapper::OP1aMXF};
    TessarayRoviAVCIEncoder encoder(params);
    if (!encoder.open(false)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    static AlignedAllocator inner;
    const auto allocator = std::make_shared<TessarayCachedAllocator>(&inner, uint64_t(1) << 30, "avci");
    // The encoder completes the oldest waiting buffer, so they live until then.
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    uint32_t encodedSize = 0;
    for (auto _ : state) {
        waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, false, allocator));
        if (encoder.encodeRaw(pictures().v210.data(), *waiting.back(), encodedSize, 0, "", 0) == 1)
            waiting.pop_front();
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    encoder.encodeRaw(nullptr, none, encodedSize, 0, "", 0);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvcIntra100Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvcIntra100FFmpegLibx264(benchmark::State& state)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        state.SkipWithError("FFmpeg has no libx264");
        return;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    context->time_base = {1, 25};
    context->framerate = {25, 1};
    context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "x264-params", "avcintra-class=100:interlaced=1:aud=1", 0);
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    if (opened < 0) {
        state.SkipWithError("FFmpeg cannot open AVC-Intra 100");
    } else {
        int64_t pts = 0;
        for (auto _ : state) {
            pictures().planar->pts = pts++;
            avcodec_send_frame(context, pictures().planar);
            while (avcodec_receive_packet(context, packet) == 0)
                av_packet_unref(packet);
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_AvcIntra100FFmpegLibx264)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
