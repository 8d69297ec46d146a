// The data rate of ProRes 422 HQ at 1080p on hard content: a sequence of moving pictures under
// fresh noise, coded frame after frame by our encoder and by FFmpeg's prores_ks from the same
// v210 pictures (FFmpeg's through libavcodec's v210 decoder to its planes). Each run reports the
// mean and largest frame against the profile's target (its nominal data rate) and maximum frame
// size from our frame-size table, so the two encoders' spending can be read side by side; the
// program also prints FFmpeg's time a frame over ours after the runs ("ratio", above 1 when ours
// is faster).

#include "PeerRatio.h"
#include "RawCoder.h"
#include "V210Packing.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 8;     // distinct pictures, coded in turn
constexpr int kPasses = 3;     // times each picture is coded in a run
constexpr int kThreads = 4;    // workers of either encoder
constexpr int kNoise = 120;    // +- 10-bit codes of fresh noise on every picture

// One picture as v210, and the same in a packet for FFmpeg's v210 decoder.
struct Picture {
    explicit Picture(int index);
    ~Picture() { av_packet_free(&packet); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    std::vector<uint8_t> v210;
    AVPacket* packet = av_packet_alloc();
};

Picture::Picture(int index)
{
    v210.assign(size_t(v210Pitch(kWidth)) * kHeight, 0);
    std::mt19937 random(uint32_t(7100 + index));
    std::uniform_int_distribution<int> noise(-kNoise, kNoise);
    const double motion = 12.0 * index; // pixels the pattern moves per picture
    // Rings drifting to the right over a vertical ramp; chroma as slower waves.
    auto luma = [&](int x, int y) {
        const double dx = x - 960 - motion, dy = y - 540;
        return 500 + 250 * std::sin(std::sqrt(dx * dx + dy * dy) / 9.0) + 0.15 * (y - 540);
    };
    auto chroma = [&](int c, int x, int y) { return 512 + 180 * std::sin((2 * x - motion + (c ? -y : y)) / 45.0); };
    auto code = [&](double base) { return uint16_t(std::clamp(int(base) + noise(random), 64, 940)); };
    std::vector<uint32_t> line;
    for (int y = 0; y < kHeight; ++y) {
        line.clear();
        for (int x = 0; x < kWidth; x += 2)
            line.insert(line.end(), {code(chroma(0, x, y)), code(luma(x, y)), code(chroma(1, x, y)), code(luma(x + 1, y))});
        packV210Line(line.data(), line.size(), v210.data() + size_t(y) * size_t(v210Pitch(kWidth)));
    }
    if (packet && av_new_packet(packet, int(v210.size())) == 0)
        std::copy(v210.begin(), v210.end(), packet->data);
}

const std::vector<std::unique_ptr<Picture>>& pictures()
{
    static const std::vector<std::unique_ptr<Picture>> made = [] {
        std::vector<std::unique_ptr<Picture>> p;
        for (int i = 0; i < kFrames; ++i)
            p.push_back(std::make_unique<Picture>(i));
        return p;
    }();
    return made;
}

// The frame sizes of a run against the profile's target and maximum.
struct SizeTally {
    int64_t total = 0;
    int64_t largest = 0;
    int64_t frames = 0;

    void add(int64_t bytes)
    {
        total += bytes;
        largest = std::max(largest, bytes);
        ++frames;
    }

    void report(benchmark::State& state) const
    {
        int32_t maximum = 0, target = 0;
        proResFrameSize(proResFourcc("apch"), 0, kWidth, kHeight, &maximum, &target);
        const double mean = frames ? double(total) / double(frames) : 0;
        state.counters["mean_bytes"] = mean;
        state.counters["largest_bytes"] = double(largest);
        state.counters["target_bytes"] = target;
        state.counters["maximum_bytes"] = maximum;
        state.counters["mean_vs_target_pct"] = 100.0 * (mean - target) / target;
        state.counters["largest_vs_maximum_pct"] = 100.0 * (double(largest) - maximum) / maximum;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    }
};

void BM_OursProResHqRate(benchmark::State& state)
{
    ProResEncoderHandle encoder = createProResEncoder(kThreads, nullptr);
    if (!encoder) {
        state.SkipWithError("no encoder");
        return;
    }
    const uint32_t hq = proResFourcc("apch");
    int32_t maximum = 0;
    proResFrameSize(hq, 0, kWidth, kHeight, &maximum, nullptr);
    std::vector<uint8_t> output(static_cast<size_t>(maximum));
    SizeTally tally;
    for (auto _ : state) {
        const Picture& p = *pictures()[size_t(tally.frames % kFrames)];
        const ProResPixelBuffer source{const_cast<uint8_t*>(p.v210.data()), v210Pitch(kWidth), ProResPixelFormat::kV210,
                                       kWidth, kHeight};
        int32_t size = 0;
        if (encodeProResFrame(encoder, {hq, 0}, source, output.data(), maximum, &size, nullptr) != 0) {
            state.SkipWithError("encoding failed");
            break;
        }
        tally.add(size);
    }
    tally.report(state);
    destroyProResEncoder(&encoder);
}

void BM_FFmpegProResKsHqRate(benchmark::State& state)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("prores_ks");
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context) {
        state.SkipWithError("FFmpeg has no prores_ks");
        return;
    }
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    context->time_base = {1, 25};
    context->thread_count = kThreads;
    context->thread_type = FF_THREAD_SLICE; // a packet for every frame sent, none held back
    av_opt_set(context->priv_data, "profile", "hq", 0);
    AVPacket* packet = av_packet_alloc();
    const CodecContext unpacker = openRawCoder(AV_CODEC_ID_V210, false, kWidth, kHeight, AV_PIX_FMT_YUV422P10LE);
    AVFrame* planes = av_frame_alloc();
    SizeTally tally;
    if (!unpacker || !packet || !planes || avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg cannot open prores_ks");
    } else {
        int64_t sent = 0;
        for (auto _ : state) {
            av_frame_unref(planes);
            if (avcodec_send_packet(unpacker.get(), pictures()[size_t(sent++ % kFrames)]->packet) < 0 ||
                avcodec_receive_frame(unpacker.get(), planes) < 0) {
                state.SkipWithError("FFmpeg's v210 decoder failed");
                break;
            }
            avcodec_send_frame(context, planes);
            while (avcodec_receive_packet(context, packet) == 0) {
                tally.add(packet->size);
                av_packet_unref(packet);
            }
        }
        tally.report(state);
    }
    av_frame_free(&planes);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

BENCHMARK(BM_OursProResHqRate)->Iterations(kFrames * kPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FFmpegProResKsHqRate)->Iterations(kFrames * kPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const std::string run = "/iterations:" + std::to_string(kFrames * kPasses) + "/real_time";
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_OursProResHqRate" + run, "BM_FFmpegProResKsHqRate" + run, "ProRes HQ 1080p"}},
                                         "prores_ks's frame time over ours");
}
