// AVC-Intra class 100 encoding of 1080i25 pictures (a textured test pattern with noise), in
// frames per second: through our encoder from v210 (its conversion into planes included) and
// through FFmpeg's libx264 wrapper in AVC-Intra mode from the same picture already in 10-bit
// planes. Both let libx264 use every processor.

#include "EncodeBenchSupport.h"

#include "encode/TessarayRoviAVCIEncoder.h"

#include <deque>

namespace {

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
    for (auto _ : state) {
        waiting.push_back(
            std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, false, encode_bench::allocator()));
        if (encoder.encodeRaw(picture().v210.data(), *waiting.back(), encodedSize, 0, "", 0) == 1)
            waiting.pop_front();
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, encode_bench::allocator());
    encoder.encodeRaw(nullptr, none, encodedSize, 0, "", 0);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvcIntra100Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvcIntra100FFmpegLibx264(benchmark::State& state)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "x264-params", "avcintra-class=100:interlaced=1:aud=1", 0);
    encode_bench::ffmpegLoop(state, "libx264", picture().planar, options, [](AVCodecContext* context) {
        context->framerate = {25, 1};
        context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    });
}
BENCHMARK(BM_AvcIntra100FFmpegLibx264)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
