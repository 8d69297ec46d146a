// DNxHD encoding of 1080p25 frames (a textured test pattern with noise) in frames per second,
// from the same packed picture on both sides: through our encoder (ID 1235, 10-bit, from v210;
// ID 1237, 8-bit, from UYVY) and through FFmpeg's dnxhd encoder at the same bit rate after
// libavcodec's v210 decoder or libswscale brought the picture to its planes, which checks that
// its frames carry our compression ID and size. Both let the codec pick its slice threads (a
// thread count of 0: one more than the cores the program may run on), so that pinned to the same
// cores they run as many threads. After the runs the program prints FFmpeg's time over ours
// ("ratio").

#include "EncodeBenchSupport.h"
#include "encode/TessarayDNxHDEncoder.h"
#include "utils/CodecTables.h"

#include <benchmark/benchmark.h>

namespace {

using namespace encode_bench;

struct Format {
    int32_t compressionId;
    TessarayPixelFormat_t pixelFormat;
    int32_t quality; // what gives the ID at 1080p25
    int64_t bitRate;
};

// Argument 0: 10-bit from v210; 1: 8-bit from UYVY.
constexpr Format kFormats[] = {
    {1235, TsyPixelFormat::YUV10, 1017, 175000000},
    {1237, TsyPixelFormat::YUV8, 1007, 145000000},
};

const Picture& picture()
{
    static const Picture made(1920, 1080, AV_PIX_FMT_YUV422P10LE);
    return made;
}

const Format* current = nullptr;

void BM_DnxOurs(benchmark::State& state)
{
    const Format& format = kFormats[state.range(0)];
    TessarayDNxHDEncoder encoder(TsyResolution::HD1080p, format.pixelFormat, format.quality, TsyRate::Fps25);
    if (encoder.compressionId() != format.compressionId) {
        state.SkipWithError("the settings give another compression ID");
        return;
    }
    const bool tenBit = format.pixelFormat == TsyPixelFormat::YUV10;
    encodeLoop(state, encoder, tenBit ? picture().v210 : picture().uyvy);
}

// The compression ID of a DNx frame header, in the four bytes at 0x28.
uint32_t compressionIdOf(const AVPacket& packet)
{
    const uint8_t* p = packet.data + 0x28;
    return packet.size < 0x2C ? 0 : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void BM_DnxFFmpeg(benchmark::State& state)
{
    current = &kFormats[state.range(0)];
    const bool tenBit = current->pixelFormat == TsyPixelFormat::YUV10;
    PeerInput input(picture(), tenBit ? PeerInput::V210 : PeerInput::Uyvy,
                    tenBit ? AV_PIX_FMT_YUV422P10LE : AV_PIX_FMT_YUV422P, picture().width, picture().height);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", "dnxhd", 0);
    ffmpegLoop(
        state, "dnxhd", input, options,
        [](AVCodecContext* context) {
            context->bit_rate = current->bitRate;
            context->thread_count = 0;
            context->thread_type = FF_THREAD_SLICE;
        },
        [](const AVPacket& packet) {
            return compressionIdOf(packet) == uint32_t(current->compressionId)
                   && packet.size == getDNxFrameSize(current->compressionId, 1920, 1080);
        });
}

} // namespace

BENCHMARK(BM_DnxOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DnxFFmpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_DnxOurs/0/real_time", "BM_DnxFFmpeg/0/real_time", "DNxHD 1235"},
                                          {"BM_DnxOurs/1/real_time", "BM_DnxFFmpeg/1/real_time", "DNxHD 1237"}},
                                         "FFmpeg's frame time over ours");
}
