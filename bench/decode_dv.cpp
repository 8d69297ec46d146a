// DV decoding: frames made by FFmpeg from a moving noisy picture, DVCPRO HD 1080i decoded by
// TessarayDVDecoder into v210 at 1920 x 1080 and DV PAL into 2vuy, and in the same run by
// libavcodec's DV decoder on one thread, its planes brought to the same pictures (scaled to 1920
// and packed into v210 by libswscale and libavcodec's v210 encoder, or packed into 2vuy by
// libswscale). The ratio of the two frame times (libavcodec's over ours) is printed at the end;
// with --benchmark_repetitions it is that of the medians.
// The inverse DCT is measured alone per block, scalar reference against its SSE4.1 twin, at the
// plain scale and at the four-times scale of the 10-bit planes.

#include "decode/TessarayDVDecoder.h"
#include "PeerPacker.h"
#include "PeerRatio.h"
#include "video/Mpeg2Idct.h"
#include "video/x86/Mpeg2IdctSse41.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 8;

struct Clip {
    std::vector<std::vector<uint8_t>> frames;
};

// Arguments of the two forms: 0 DVCPRO HD 1280 x 1080 at 29.97, 1 DV PAL.
const Clip& clip(int form)
{
    static std::map<int, Clip> clips;
    Clip& c = clips[form];
    if (!c.frames.empty())
        return c;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tsy_dv_bench_" + std::to_string(form) + ".dv")).string();
    const std::string source = form == 0 ? "testsrc2=s=1280x1080:r=30000/1001,noise=alls=20:allf=t,format=yuv422p"
                                         : "testsrc2=s=720x576:r=25,noise=alls=20:allf=t,format=yuv420p";
    const std::string command = "ffmpeg -v error -y -f lavfi -i '" + source + "' -frames:v " +
                                std::to_string(kFrames) + " -c:v dvvideo -f rawvideo " + path;
    if (std::system(command.c_str()) != 0)
        return c;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t frameBytes = all.size() / kFrames;
    for (int n = 0; n < kFrames; ++n)
        c.frames.emplace_back(all.begin() + std::ptrdiff_t(frameBytes * size_t(n)),
                              all.begin() + std::ptrdiff_t(frameBytes * size_t(n + 1)));
    return c;
}

void BM_TessarayDV(benchmark::State& state)
{
    const int form = int(state.range(0));
    const Clip& c = clip(form);
    if (c.frames.empty()) {
        state.SkipWithError("ffmpeg could not make the frames");
        return;
    }
    TessarayDVDecoder decoder(form == 0 ? 1920 : 720, form == 0 ? 1080 : 576,
                              form == 0 ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8);
    std::vector<uint8_t> picture(decoder.frameSize());
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& frame = c.frames[n++ % c.frames.size()];
        if (decoder.decode(frame.data(), frame.size(), picture.data()) != TSY_OK) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TessarayDV)->ArgName("pal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FFmpegDV(benchmark::State& state)
{
    const int form = int(state.range(0));
    const Clip& c = clip(form);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    PeerPacker packer(form == 0 ? PeerPacker::V210 : PeerPacker::TwoVuy, form == 0 ? 1920 : 720,
                      form == 0 ? 1080 : 576);
    if (c.frames.empty() || !context || !packet || !frame) {
        state.SkipWithError("no frames or no decoder");
    } else {
        context->thread_count = 1;
        if (avcodec_open2(context, codec, nullptr) < 0)
            state.SkipWithError("decoder did not open");
    }
    size_t n = 0;
    for (auto _ : state) {
        if (state.error_occurred())
            break;
        const std::vector<uint8_t>& data = c.frames[n++ % c.frames.size()];
        packet->data = const_cast<uint8_t*>(data.data());
        packet->size = int(data.size());
        if (avcodec_send_packet(context, packet) < 0 || avcodec_receive_frame(context, frame) < 0
            || !packer.pack(frame)) {
            state.SkipWithError("decode failed");
            break;
        }
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FFmpegDV)->ArgName("pal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arguments: twin (0 scalar, 1 SSE4.1), extra bits (0 or 2). Blocks of a dozen coefficients of
// dequantised size, as DV pictures have them.
void BM_InverseDct(benchmark::State& state)
{
    constexpr int kBlocks = 256;
    std::vector<int16_t> source(kBlocks * 64, 0);
    std::mt19937 random(7);
    for (int b = 0; b < kBlocks; ++b)
        for (int i = 0; i < 12; ++i)
            source[size_t(b * 64) + random() % 64] = int16_t(int(random() % 1024) - 512);
    std::vector<int16_t> blocks = source;
    const bool vector = state.range(0) != 0;
    const int extraBits = int(state.range(1));
    for (auto _ : state) {
        blocks = source;
        for (int b = 0; b < kBlocks; ++b)
            if (vector)
                mpeg2::sse41::idct8x8(blocks.data() + b * 64, extraBits);
            else
                idct8x8Scalar(blocks.data() + b * 64, extraBits);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlocks);
}
BENCHMARK(BM_InverseDct)->ArgNames({"sse41", "extra"})->Args({0, 0})->Args({1, 0})->Args({0, 2})->Args({1, 2});

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_TessarayDV/pal:0", "BM_FFmpegDV/pal:0", "DVCPRO HD 1080i"},
                                          {"BM_TessarayDV/pal:1", "BM_FFmpegDV/pal:1", "DV PAL"}},
                                         "libavcodec's frame time over TessarayDVDecoder's");
}
