// DNxHD 1080i decoding in frames per second, into the same packed picture on both sides:
// through the decoder interface (the DNx layer packing into 2vuy or v210) and through
// libavcodec's dnxhd decoder driven directly, its planes packed by libswscale (2vuy) or by
// libavcodec's v210 encoder. The frames are made by FFmpeg from a moving noisy test picture. After
// the runs the program prints libavcodec's time a frame over the interface's ("ratio") for each
// format.

#include "decode/TessarayDNxHDDecoder.h"
#include "PeerPacker.h"
#include "PeerRatio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Decodes one coded DNxHD frame over and over, for each format and on each side. Both benchmarks
// pick a row of the format table by their argument and take that row's frame from a shared cache,
// so they decode the same bytes. Making the frame and opening the decoder come before the loop,
// which keeps them out of the measured time. At the end main pairs the finished runs by their
// registered names to print the ratios.
constexpr int kWidth = 1920, kHeight = 1080;

// A row ties together what has to agree: the compression ID given to the interface's decoder, the
// packed format both sides write, and the ffmpeg options that code a matching frame. The ID is
// also the cache key in frameOf, so two rows with the same ID would share the first one's frame.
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

// Gives an empty vector if ffmpeg fails, which callers must test for. An empty entry does not
// count as cached, so the next call runs ffmpeg again. The returned reference stays valid as other
// formats are added, because std::map does not move its elements.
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
    // Done after a failed run too, since ffmpeg may have left a partial file; a file that does not
    // exist is no error here.
    std::filesystem::remove(path);
    return frame;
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
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        if (decoder.decode(frame.data(), frame.size(), picture.data()) != TSY_OK) {
            state.SkipWithError("decoding failed");
            break;
        }
        // Makes the compiler assume the picture is read here, so that the decoder's writes count
        // as used.
        benchmark::ClobberMemory();
    }
    peer_ratio::countFrames(state, clock);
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
    PeerPacker packer(format.pixelFormat == TsyPixelFormat::YUV10 ? PeerPacker::V210 : PeerPacker::TwoVuy, kWidth,
                      kHeight);
    // The packet is allocated once, at the frame's size, and refilled in the loop, so the timed
    // part has the copy but no packet allocation.
    if (frame.empty() || avcodec_open2(context, codec, nullptr) < 0 || av_new_packet(packet, int(frame.size())) < 0) {
        state.SkipWithError("no frame or no decoder");
    } else {
        const peer_ratio::LoopClock clock;
        for (auto _ : state) {
            // The interface copies each frame into a packet too.
            std::copy(frame.begin(), frame.end(), packet->data);
            // One send is answered by one receive because DNxHD frames do not depend on each other
            // and the context keeps its default of one thread. Frame threads would hold the first
            // pictures back, and the receive would then end the run as failed.
            if (avcodec_send_packet(context, packet) < 0 || avcodec_receive_frame(context, picture) < 0
                || !packer.pack(picture)) {
                state.SkipWithError("decoding failed");
                break;
            }
            av_frame_unref(picture);
        }
        peer_ratio::countFrames(state, clock);
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    // Reached from the failed setup as well as after the loop; the free functions accept whatever
    // had been allocated by then.
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

} // namespace

// The argument and UseRealTime both become part of the run's name, as in
// "BM_DecoderInterface/0/real_time". The pairs in main spell those names out, so a change here
// needs the same change there.
BENCHMARK(BM_DecoderInterface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libavcodec)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_DecoderInterface/0/real_time", "BM_Libavcodec/0/real_time", "1242 into 2vuy"},
                                          {"BM_DecoderInterface/1/real_time", "BM_Libavcodec/1/real_time", "1241 into v210"}},
                                         "libavcodec's frame time over ours");
}
