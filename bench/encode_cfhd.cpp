// CineForm encoding of 1080p 8-bit 4:2:2 pictures in frames per second: our encoder synchronously
// and through its pool of four coders with up to 32 pictures in flight, next to FFmpeg driving
// its cfhd coder on the same UYVY picture (brought to the coder's 10-bit planes by libswscale)
// with one thread and with four frame threads. After the runs the program prints their time over
// the synchronous and the pooled encoder's ("ratio").

#include "EncodeBenchSupport.h"
#include "encode/TessarayCFHDEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <benchmark/benchmark.h>

namespace {

using namespace encode_bench;

const Picture& picture()
{
    static const Picture picture(1920, 1080, AV_PIX_FMT_YUV422P10);
    return picture;
}

std::unique_ptr<TessarayCFHDEncoder> encoder1080p()
{
    return std::make_unique<TessarayCFHDEncoder>(TsyResolution::HD1080p, TsyPixelFormat::YUV8, 3, TessarayGuid{}, 25,
                                                 CFHDStreamFlags{});
}

void BM_Cfhd1080pOursSync(benchmark::State& state)
{
    auto encoder = encoder1080p();
    encodeLoop(state, *encoder, picture().uyvy);
}
BENCHMARK(BM_Cfhd1080pOursSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cfhd1080pOursPool(benchmark::State& state)
{
    auto encoder = encoder1080p();
    if (!encoder->open(true)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    int32_t frame = 0;
    int64_t finished = 0;
    const auto takeOne = [&] {
        void* handle = nullptr;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        int32_t number = 0;
        if (encoder->getAsyncResult(&handle, &data, &size, &number, true)) {
            encoder->releaseAsync(handle);
            ++finished;
        }
    };
    const peer_ratio::LoopClock clock;
    for (auto _ : state) {
        if (frame >= TessarayCFHDEncoder::kAsyncDepth)
            takeOne();
        encoder->submitAsync(picture().uyvy.data(), frame++, "00:00:00:00", 0);
    }
    while (finished < frame)
        takeOne();
    peer_ratio::countFrames(state, clock);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cfhd1080pOursPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cfhd1080pFFmpeg(benchmark::State& state)
{
    const int threads = int(state.range(0));
    static int configuredThreads;
    configuredThreads = threads;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "quality", "film1", 0); // what our quality 3 codes at
    PeerInput input(picture(), PeerInput::Uyvy, AV_PIX_FMT_YUV422P10, picture().width, picture().height);
    ffmpegLoop(
        state, "cfhd", input, options,
        [](AVCodecContext* context) {
            context->thread_count = configuredThreads;
            context->thread_type = FF_THREAD_FRAME;
        });
}
BENCHMARK(BM_Cfhd1080pFFmpeg)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_Cfhd1080pOursSync/real_time", "BM_Cfhd1080pFFmpeg/1/real_time", "one thread"},
         {"BM_Cfhd1080pOursPool/real_time", "BM_Cfhd1080pFFmpeg/4/real_time", "pool of four"}},
        "FFmpeg's frame time over ours");
}
