// DNxHD 1080i decoding in frames per second: through the decoder interface (the DNx layer, then
// the layer's repacking into 2vuy, or into v210 through 16-bit samples) and through libavcodec's
// dnxhd decoder driven directly, whose pictures stay in its own planes. The frames are made by
// FFmpeg from a moving noisy test picture. The libavcodec benchmark prints the interface's time
// a frame over its own ("interface_time_ratio") for the same format.

#include "decode/TessarayDNxHDDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Format {
    int32_t compressionId;
    TessarayPixelFormat_t pixelFormat;
    const char* code;
};

// Argument 0: 8-bit 1242 into 2vuy; 1: 10-bit 1241 into v210.
constexpr Format kFormats[] = {
    {1242, TsyPixelFormat::YUV8, "-pix_fmt yuv422p -b:v 120M"},
    {1241, TsyPixelFormat::YUV10, "-pix_fmt yuv422p10le -b:v 185M"},
};

const std::vector<uint8_t>& frameOf(const Format& format)
{
    static std::map<int32_t, std::vector<uint8_t>> frames;
    std::vector<uint8_t>& frame = frames[format.compressionId];
    if (!frame.empty())
        return frame;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tsy_decode_dnx_" + std::to_string(format.compressionId))).string();
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25,noise=alls=20:"
                                "allf=t -frames:v 1 -c:v dnxhd -flags +ildct " +
                                std::string(format.code) + " -f dnxhd " + path;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(path, std::ios::binary);
        frame.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    return frame;
}

// Seconds a frame took through the interface, by format, for the ratio the peer prints.
std::map<int64_t, double> interfaceSeconds;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecoderInterface(benchmark::State& state)
{
    av_log_set_level(AV_LOG_QUIET);
    const Format& format = kFormats[state.range(0)];
    const std::vector<uint8_t>& frame = frameOf(format);
    TessarayDNxHDDecoder decoder(kWidth, kHeight, format.pixelFormat, format.compressionId, true);
    if (frame.empty() || decoder.open() != TSY_OK) {
        state.SkipWithError("no frame or no decoder");
        return;
    }
    std::vector<uint8_t> picture(decoder.frameSize());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (decoder.decode(frame.data(), frame.size(), picture.data()) != TSY_OK) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    interfaceSeconds[state.range(0)] = secondsSince(start) / double(std::max<int64_t>(state.iterations(), 1));
    decoder.close();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Libavcodec(benchmark::State& state)
{
    av_log_set_level(AV_LOG_QUIET);
    const Format& format = kFormats[state.range(0)];
    const std::vector<uint8_t>& frame = frameOf(format);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DNXHD);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    if (frame.empty() || avcodec_open2(context, codec, nullptr) < 0 || av_new_packet(packet, int(frame.size())) < 0) {
        state.SkipWithError("no frame or no decoder");
    } else {
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            // The interface copies each frame into a packet too.
            std::copy(frame.begin(), frame.end(), packet->data);
            avcodec_send_packet(context, packet);
            avcodec_receive_frame(context, picture);
            benchmark::DoNotOptimize(picture->data[0]);
            av_frame_unref(picture);
        }
        const double seconds = secondsSince(start) / double(std::max<int64_t>(state.iterations(), 1));
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        if (interfaceSeconds.count(state.range(0)) != 0)
            state.counters["interface_time_ratio"] = interfaceSeconds[state.range(0)] / seconds;
    }
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

} // namespace

BENCHMARK(BM_DecoderInterface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libavcodec)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
