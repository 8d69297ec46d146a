// AVC-Intra class 100 encoding of 1080i25 pictures (a textured test pattern with noise), in
// frames per second, from the same v210 picture on both sides: through our encoder (its
// conversion into planes included) and through FFmpeg's libx264 wrapper in AVC-Intra mode after
// libavcodec's v210 decoder; after the runs the program prints its time over ours ("ratio"). Both
// let libx264 use every processor, and both code one picture before the clock runs and 100 while
// it runs.

#include "EncodeBenchSupport.h"

#include "encode/TessarayRoviAVCIEncoder.h"

#include <deque>
#include <string>

namespace {

// The frames of a run, on both sides alike: the clock also runs while the frames still in flight
// are flushed, which a run of the few frames the benchmark's own sizing picks for a coder this
// slow makes the larger part of the time.
constexpr int kFrames = 100;

const encode_bench::Picture& picture()
{
    static const encode_bench::Picture made(1920, 1080, AV_PIX_FMT_YUV422P10LE);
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
    // The encoder completes the oldest waiting buffer, so they live until then.
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    uint32_t encodedSize = 0;
    const auto encode = [&] {
        waiting.push_back(
            std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, false, encode_bench::allocator()));
        const int result = encoder.encodeRaw(picture().v210.data(), *waiting.back(), encodedSize, 0, "", 0);
        if (result == 1)
            waiting.pop_front();
        return result != 0;
    };
    const auto clock = peer_ratio::timeCoding(state, encode);
    if (!clock)
        return;
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, encode_bench::allocator());
    encoder.encodeRaw(nullptr, none, encodedSize, 0, "", 0);
    peer_ratio::countFrames(state, *clock);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvcIntra100Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void BM_AvcIntra100FFmpegLibx264(benchmark::State& state)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "x264-params", "avcintra-class=100:interlaced=1:aud=1", 0);
    encode_bench::PeerInput input(picture(), encode_bench::PeerInput::V210, AV_PIX_FMT_YUV422P10LE,
                                  picture().width, picture().height);
    encode_bench::ffmpegLoop(
        state, "libx264", input, options,
        [](AVCodecContext* context) {
            context->framerate = {25, 1};
            context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
        });
}
BENCHMARK(BM_AvcIntra100FFmpegLibx264)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace

int main(int argc, char** argv)
{
    const std::string run = "/iterations:" + std::to_string(kFrames) + "/real_time";
    return peer_ratio::runPrintingRatios(
        argc, argv, {{"BM_AvcIntra100Ours" + run, "BM_AvcIntra100FFmpegLibx264" + run, "AVC-Intra 100"}},
        "libx264's frame time over ours");
}
