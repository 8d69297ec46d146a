// ProRes 422 HQ encoding in frames per second, 1080p and UHD, an easy picture (a smooth
// pattern) and a noisy one, from the same v210 picture on both sides: our codec single-threaded
// and with its worker pool, next to FFmpeg's prores_ks and prores_aw encoders driven directly
// after libavcodec's v210 decoder brought the picture to their planes, with the same thread
// counts; after the runs the program prints FFmpeg's time over ours ("ratio", above 1 when ours
// is faster). Each run also reports the frame's bytes and its PSNR (10-bit peak) after FFmpeg's
// decoder, and FFmpeg's rows set them beside ours: "bytes_ratio" (their bytes over ours) and
// "psnr_gain" (their PSNR less ours, in dB). The encoders do not spend the same bytes (prores_aw has no rate control
// and spends far more on noise), so a speed is read together with what it bought.

#include "PeerRatio.h"
#include "RawCoder.h"
#include "V210Packing.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[2] = {{1920, 1080}, {3840, 2160}};

// The picture as v210 and the same in yuv422p10 planes (the reference of the PSNR).
struct Pictures {
    Pictures(Size size, bool noisy);
    ~Pictures() { av_frame_free(&planar); }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    Size size;
    std::vector<uint8_t> v210;
    AVFrame* planar = nullptr;
};

Pictures::Pictures(Size s, bool noisy) : size(s)
{
    v210.assign(size_t(v210Pitch(s.width)) * size_t(s.height), 0);
    planar = av_frame_alloc();
    planar->format = AV_PIX_FMT_YUV422P10LE;
    planar->width = s.width;
    planar->height = s.height;
    av_frame_get_buffer(planar, 0);
    std::mt19937 random(1405);
    auto sample = [&](int c, int i, int y) {
        const double base = c == 0 ? 502 + 380 * std::sin(i / 140.0) * std::cos(y / 90.0)
                                   : 512 + 200 * std::sin((i + 2 * y) / (c == 1 ? 80.0 : 110.0));
        const int noise = noisy ? int(random() % 97) - 48 : 0;
        return uint16_t(std::clamp(int(base) + noise, 64, 940));
    };
    std::vector<uint32_t> line;
    for (int y = 0; y < s.height; ++y) {
        line.clear();
        for (int x = 0; x < s.width; x += 2) {
            const uint16_t v[4] = {sample(1, x / 2, y), sample(0, x, y), sample(2, x / 2, y), sample(0, x + 1, y)};
            line.insert(line.end(), v, v + 4);
            auto put = [&](int plane, int i, uint16_t value) {
                reinterpret_cast<uint16_t*>(planar->data[plane] + y * planar->linesize[plane])[i] = value;
            };
            put(1, x / 2, v[0]);
            put(0, x, v[1]);
            put(2, x / 2, v[2]);
            put(0, x + 1, v[3]);
        }
        packV210Line(line.data(), line.size(), v210.data() + size_t(y) * size_t(v210Pitch(s.width)));
    }
}

// The name under which our frame of a case meets FFmpeg's.
std::string caseName(const benchmark::State& state)
{
    return std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" + std::to_string(state.range(2));
}

const Pictures& pictures(int sizeIndex, bool noisy)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Pictures>> made;
    auto& p = made[{sizeIndex, noisy}];
    if (!p)
        p = std::make_unique<Pictures>(kSizes[sizeIndex], noisy);
    return *p;
}

// PSNR of a ProRes frame after FFmpeg's decoder against the planar source.
double psnrAfterFfmpeg(const uint8_t* frame, int size, const Pictures& p)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PRORES);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->codec_tag = MKTAG('a', 'p', 'c', 'h'); // as a container would give it

    double psnr = 0;
    if (avcodec_open2(context, codec, nullptr) == 0) {
        AVPacket* packet = av_packet_alloc();
        av_new_packet(packet, size);
        std::copy(frame, frame + size, packet->data);
        AVFrame* decoded = av_frame_alloc();
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, decoded) == 0 &&
            decoded->format == AV_PIX_FMT_YUV422P10LE) {
            double sum = 0;
            int64_t count = 0;
            for (int plane = 0; plane < 3; ++plane) {
                const int w = plane == 0 ? p.size.width : p.size.width / 2;
                for (int y = 0; y < p.size.height; ++y) {
                    auto* a = reinterpret_cast<const uint16_t*>(decoded->data[plane] + y * decoded->linesize[plane]);
                    auto* b = reinterpret_cast<const uint16_t*>(p.planar->data[plane] + y * p.planar->linesize[plane]);
                    for (int x = 0; x < w; ++x) {
                        const double d = double(a[x]) - double(b[x]);
                        sum += d * d;
                    }
                    count += w;
                }
            }
            psnr = 10 * std::log10(1023.0 * 1023.0 / std::max(sum / double(count), 1e-9));
        }
        av_frame_free(&decoded);
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
    return psnr;
}

// The process's processor time (all threads) in milliseconds: on a machine shared with other
// work the wall-clock rate of the threaded runs says little, the processor time per frame does.
double processMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What our frame of a case came to, for FFmpeg's rows of the case to set beside theirs.
struct Coded {
    double bytes, psnr;
};

std::map<std::string, Coded>& oursCoded()
{
    static std::map<std::string, Coded> coded;
    return coded;
}

void setCounters(benchmark::State& state, double bytes, double psnr, double cpuStart)
{
    state.counters["cpu_ms_per_frame"] = (processMilliseconds() - cpuStart) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = bytes;
    state.counters["psnr"] = psnr;
}

// Arguments: size index (0 1080p, 1 UHD), noisy (0, 1), threads.
void BM_OursProResHq(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), state.range(1) != 0);
    ProResEncoderHandle encoder = createProResEncoder(int32_t(state.range(2)), nullptr);
    if (!encoder) {
        state.SkipWithError("no encoder");
        return;
    }
    const uint32_t hq = proResFourcc("apch");
    int32_t maximum = 0;
    proResFrameSize(hq, 0, p.size.width, p.size.height, &maximum, nullptr);
    std::vector<uint8_t> output(static_cast<size_t>(maximum));
    const ProResPixelBuffer source{const_cast<uint8_t*>(p.v210.data()), v210Pitch(p.size.width),
                                   ProResPixelFormat::kV210, p.size.width, p.size.height};
    int32_t size = 0;
    const double cpuStart = processMilliseconds();
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        const int32_t result =
            encodeProResFrame(encoder, {hq, 0}, source, output.data(), maximum, &size, nullptr);
        benchmark::DoNotOptimize(result);
    }
    peer_ratio::countFrames(state, clock);
    const double cpuEnd = processMilliseconds();
    // The PSNR's decoding is left out of the processor time.
    const double psnr = psnrAfterFfmpeg(output.data(), size, p);
    setCounters(state, size, psnr, cpuStart + (processMilliseconds() - cpuEnd));
    oursCoded()[caseName(state)] = {double(size), psnr};
    destroyProResEncoder(&encoder);
}

// FFmpeg's encoder by name ("prores_ks" or "prores_aw"), HQ profile, each picture unpacked from
// the v210 ours codes from.
void ffmpegProResHq(benchmark::State& state, const char* name)
{
    const Pictures& p = pictures(int(state.range(0)), state.range(1) != 0);
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    const CodecContext unpacker =
        openRawCoder(AV_CODEC_ID_V210, false, p.size.width, p.size.height, AV_PIX_FMT_YUV422P10LE);
    AVPacket* packed = av_packet_alloc();
    AVFrame* planes = av_frame_alloc();
    if (!context || !unpacker || !packed || !planes || av_new_packet(packed, int(p.v210.size())) < 0) {
        state.SkipWithError("FFmpeg has no such encoder");
        avcodec_free_context(&context);
        av_packet_free(&packed);
        av_frame_free(&planes);
        return;
    }
    std::copy(p.v210.begin(), p.v210.end(), packed->data);
    context->width = p.size.width;
    context->height = p.size.height;
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    context->time_base = {1, 25};
    context->thread_count = int(state.range(2));
    context->thread_type = FF_THREAD_SLICE | FF_THREAD_FRAME;
    context->profile = 3;
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> last;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg cannot open the encoder");
    } else {
        // Frame threads hold frames back: every iteration sends one and takes what is ready.
        const double cpuStart = processMilliseconds();
        const peer_ratio::LoopClock clock;
        for (auto _ : state) {
            av_frame_unref(planes);
            if (avcodec_send_packet(unpacker.get(), packed) < 0 || avcodec_receive_frame(unpacker.get(), planes) < 0) {
                state.SkipWithError("FFmpeg's v210 decoder failed");
                break;
            }
            avcodec_send_frame(context, planes);
            while (avcodec_receive_packet(context, packet) == 0) {
                if (last.empty())
                    last.assign(packet->data, packet->data + packet->size);
                av_packet_unref(packet);
            }
        }
        avcodec_send_frame(context, nullptr);
        while (avcodec_receive_packet(context, packet) == 0) {
            if (last.empty())
                last.assign(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
        peer_ratio::countFrames(state, clock);
        const double cpuEnd = processMilliseconds();
        const double psnr = psnrAfterFfmpeg(last.data(), int(last.size()), p);
        setCounters(state, double(last.size()), psnr, cpuStart + (processMilliseconds() - cpuEnd));
        const auto ours = oursCoded().find(caseName(state));
        if (ours != oursCoded().end() && ours->second.bytes > 0) {
            state.counters["bytes_ratio"] = double(last.size()) / ours->second.bytes;
            state.counters["psnr_gain"] = psnr - ours->second.psnr;
        }
    }
    av_packet_free(&packet);
    av_frame_free(&planes);
    av_packet_free(&packed);
    avcodec_free_context(&context);
}

void BM_FFmpegProResKsHq(benchmark::State& state) { ffmpegProResHq(state, "prores_ks"); }
void BM_FFmpegProResAwHq(benchmark::State& state) { ffmpegProResHq(state, "prores_aw"); }

void arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"uhd", "noisy", "threads"});
    for (int size : {0, 1}) {
        for (int noisy : {0, 1}) {
            for (int threads : {1, 8})
                b->Args({size, noisy, threads});
        }
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_OursProResHq)->Apply(arguments);
BENCHMARK(BM_FFmpegProResKsHq)->Apply(arguments);
BENCHMARK(BM_FFmpegProResAwHq)->Apply(arguments);

} // namespace

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> cases;
    for (const char* size : {"0", "1"})
        for (const char* noisy : {"0", "1"})
            for (const char* threads : {"1", "8"}) {
                const std::string arguments =
                    std::string("/uhd:") + size + "/noisy:" + noisy + "/threads:" + threads + "/real_time";
                const std::string name = std::string(size[0] == '1' ? "UHD" : "1080p") +
                                         (noisy[0] == '1' ? " noisy, " : " easy, ") + threads + " thread(s)";
                cases.push_back({"BM_OursProResHq" + arguments, "BM_FFmpegProResKsHq" + arguments, name + ", prores_ks"});
                cases.push_back({"BM_OursProResHq" + arguments, "BM_FFmpegProResAwHq" + arguments, name + ", prores_aw"});
            }
    return peer_ratio::runPrintingRatios(argc, argv, cases, "FFmpeg's frame time over ours");
}
