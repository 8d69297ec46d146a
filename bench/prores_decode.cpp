// Whole-frame ProRes decoding: a 1080p HQ and a UHD HQ frame made by FFmpeg (test pattern with
// noise, so that the frames come near the HQ budget, and the plain test pattern, whose easy
// content codes to a fraction of it; at 1080p also heavier noise, that of a noisy camera, which
// fills the budget with more and larger coefficients), decoded single-threaded and with the
// decoder's worker pool, to "v210" and "2vuy"; and a 1080p 4444 frame with 16-bit alpha decoded
// with its alpha to "y416" and to 8-bit ARGB. FFmpeg's own decoder runs beside them on the same
// HQ frames with the same thread counts (frame and slice threading), its planes packed into the
// same "v210" or "2vuy" picture (libavcodec's v210 encoder, libswscale); after the runs the
// program prints its time over ours ("ratio", above 1 when ours is faster).
// The 8x8 inverse transform is measured alone, scalar reference against its SSE4.1 twin.

#include "PeerPacker.h"
#include "PeerRatio.h"
#include "prores/InverseTransform.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Clip {
    std::string movie;
    std::vector<uint8_t> frame;
};

// The content of a frame: the filter over the test pattern and the file name's suffix.
struct Content {
    const char* filter;
    const char* suffix;
};
// By content index: 0 easy, 1 noisy, 2 noisier.
constexpr Content kContents[] = {{"null", "_easy"}, {"noise=alls=8:allf=t", ""}, {"noise=alls=20:allf=t+u", "_noisier"}};

// Made once per size, profile (3 HQ, 4 4444 with alpha) and content index in a folder that the
// program leaves behind for the FFmpeg comparison.
const Clip& proResFrame(int width, int height, int profile = 3, int64_t content = 1)
{
    static std::map<std::tuple<int, int, int64_t>, Clip> clips;
    Clip& clip = clips[{width, profile, content}];
    if (!clip.frame.empty())
        return clip;
    const std::string folder = (std::filesystem::temp_directory_path() / "tsy_prores_bench").string();
    std::filesystem::create_directories(folder);
    const std::string stem = folder + (profile == 4 ? "/4444_" : "/hq") + std::to_string(width) + "x" +
                             std::to_string(height) + kContents[content].suffix;
    clip.movie = stem + ".mov";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string pixels = profile == 4 ? "yuva444p10le" : "yuv422p10le";
    const std::string encode = "ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size +
                               ":r=25 -frames:v 1 -vf " + kContents[content].filter + " -pix_fmt " + pixels +
                               " -c:v prores_ks -profile:v " + std::to_string(profile) + " " + clip.movie +
                               " && ffmpeg -v error -y -i " + clip.movie + " -c:v copy -f image2 " + stem +
                               "_%03d.bin";
    if (std::system(encode.c_str()) == 0) {
        std::ifstream in(stem + "_001.bin", std::ios::binary);
        clip.frame.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s: %zu bytes per frame\n", clip.movie.c_str(), clip.frame.size());
    }
    return clip;
}

// Arguments: width, height, threads (0: one per processor), format index (0 "v210", 1 "2vuy"),
// content index (kContents).
void BM_DecodeHqFrame(benchmark::State& state)
{
    const auto width = int32_t(state.range(0)), height = int32_t(state.range(1));
    const Clip& clip = proResFrame(width, height, 3, state.range(4));
    if (clip.frame.empty()) {
        state.SkipWithError("ffmpeg could not make the frame");
        return;
    }
    const uint32_t format = state.range(3) == 0 ? ProResPixelFormat::kV210 : ProResPixelFormat::k2vuy;
    const int32_t pitch = format == ProResPixelFormat::kV210 ? (width + 47) / 48 * 128 : width * 2;
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    ProResPixelBuffer destination{picture.data(), pitch, format, width, height};
    ProResDecoderHandle decoder = createProResDecoder(int32_t(state.range(2)), nullptr);
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        const int32_t result = decodeProResFrame(decoder, clip.frame.data(), int32_t(clip.frame.size()), &destination,
                                                 kProResDecodeFull, 1);
        if (result <= 0) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(picture.data());
    }
    peer_ratio::countFrames(state, clock);
    destroyProResDecoder(&decoder);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The HQ cases: width, height, threads, format index, content.
const std::vector<std::vector<int64_t>> kHqCases = {
    {1920, 1080, 1, 0, 1}, {1920, 1080, 0, 0, 1}, {1920, 1080, 1, 1, 1}, {1920, 1080, 0, 1, 1},
    {3840, 2160, 1, 0, 1}, {3840, 2160, 0, 0, 1}, {1920, 1080, 1, 0, 0}, {1920, 1080, 0, 0, 0},
    {3840, 2160, 1, 0, 0}, {3840, 2160, 0, 0, 0}, {1920, 1080, 1, 0, 2}, {1920, 1080, 0, 0, 2},
};
const std::vector<std::string> kHqArgNames = {"width", "height", "threads", "2vuy", "noisy"};

void hqCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames(kHqArgNames);
    for (const auto& arguments : kHqCases)
        b->Args(arguments);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_DecodeHqFrame)->Apply(hqCases);
// FFmpeg's decoder on the frames of BM_DecodeHqFrame, its planes packed into the same picture.
// The arguments are those of BM_DecodeHqFrame. Frame threads hold frames back: every iteration
// sends the frame and takes what is ready.
void BM_FFmpegDecodeHqFrame(benchmark::State& state)
{
    const auto width = int32_t(state.range(0)), height = int32_t(state.range(1));
    const Clip& clip = proResFrame(width, height, 3, state.range(4));
    PeerPacker packer(state.range(3) == 0 ? PeerPacker::V210 : PeerPacker::TwoVuy, width, height);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PRORES);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* decoded = av_frame_alloc();
    if (clip.frame.empty() || !context || !packet || !decoded) {
        state.SkipWithError("no frame or no FFmpeg decoder");
    } else {
        context->width = width;
        context->height = height;
        context->codec_tag = MKTAG('a', 'p', 'c', 'h');
        context->thread_count = int(state.range(2));
        context->thread_type = FF_THREAD_SLICE | FF_THREAD_FRAME;
        if (avcodec_open2(context, codec, nullptr) < 0 || av_new_packet(packet, int(clip.frame.size())) < 0) {
            state.SkipWithError("FFmpeg's decoder did not open");
        } else {
            std::copy(clip.frame.begin(), clip.frame.end(), packet->data);
            packet->flags |= AV_PKT_FLAG_KEY;
            bool packed = true;
            const auto takeReady = [&] {
                while (avcodec_receive_frame(context, decoded) == 0) {
                    packed = packer.pack(decoded) && packed;
                    av_frame_unref(decoded);
                }
            };
            const peer_ratio::LoopClock clock;
            for (auto _ : state) {
                if (avcodec_send_packet(context, packet) < 0) {
                    state.SkipWithError("FFmpeg's decoder refused the frame");
                    break;
                }
                takeReady();
            }
            avcodec_send_packet(context, nullptr);
            takeReady();
            peer_ratio::countFrames(state, clock);
            if (!packed)
                state.SkipWithError("FFmpeg's picture was not packed");
        }
    }
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FFmpegDecodeHqFrame)->Apply(hqCases);

// Arguments: threads (0: one per processor), format index (0 "y416", 1 8-bit ARGB); alpha decoded.
void BM_Decode4444Frame(benchmark::State& state)
{
    const int32_t width = 1920, height = 1080;
    const Clip& clip = proResFrame(width, height, 4);
    if (clip.frame.empty()) {
        state.SkipWithError("ffmpeg could not make the frame");
        return;
    }
    const bool argb = state.range(1) == 1;
    const uint32_t format = argb ? ProResPixelFormat::kArgb : ProResPixelFormat::kY416;
    const int32_t pitch = width * (argb ? 4 : 8);
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    ProResPixelBuffer destination{picture.data(), pitch, format, width, height};
    ProResDecoderHandle decoder = createProResDecoder(int32_t(state.range(0)), nullptr);
    for (auto _ : state) {
        if (decodeProResFrame(decoder, clip.frame.data(), int32_t(clip.frame.size()), &destination, kProResDecodeFull,
                              0) <= 0) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(picture.data());
    }
    destroyProResDecoder(&decoder);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode4444Frame)
    ->ArgNames({"threads", "argb"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument 0: scalar reference, 1: SSE4.1 twin.
void BM_Idct8x8(benchmark::State& state)
{
    if (state.range(0) == 1 && !proResSimdAvailable()) {
        state.SkipWithError("no SSE4.1");
        return;
    }
    const InverseTransform kernel = state.range(0) == 1 ? idct8x8Sse41 : idct8x8;
    constexpr int kBlocks = 256;
    alignas(16) static int16_t coefficients[kBlocks][64], samples[64], matrix[64];
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(-300, 300);
    for (auto& block : coefficients)
        for (int16_t& c : block)
            c = int16_t(value(random));
    for (int16_t& m : matrix)
        m = 4;
    for (auto _ : state) {
        for (auto& block : coefficients) {
            kernel(block, samples, 10, matrix);
            benchmark::DoNotOptimize(samples);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Idct8x8)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    std::vector<peer_ratio::RatioCase> cases;
    for (const auto& arguments : kHqCases) {
        std::string named;
        for (size_t i = 0; i < arguments.size(); ++i)
            named += "/" + kHqArgNames[i] + ":" + std::to_string(arguments[i]);
        const std::string name = std::to_string(arguments[0]) + "x" + std::to_string(arguments[1]) +
                                 (arguments[4] == 2 ? " noisier" : arguments[4] ? " noisy" : " easy") + (arguments[3] ? " to 2vuy, " : " to v210, ") +
                                 (arguments[2] ? "one thread" : "the pool");
        cases.push_back({"BM_DecodeHqFrame" + named + "/real_time", "BM_FFmpegDecodeHqFrame" + named + "/real_time", name});
    }
    return peer_ratio::runPrintingRatios(argc, argv, cases, "libavcodec's frame time over ours");
}
