// The media toolkit encoders in frames per second from 1080-line pictures, each next to FFmpeg
// driving the same libavcodec coder on the raster it codes: DVCPRO HD at 1080i50 (ours squeezes
// 1920 to 1440 first) beside dvvideo on a 1440x1080 picture, IMX 50 from 1080i50 (ours scales to
// SD first) beside mpeg2video with the D-10 settings on 720x608, and Avid JFIF 20:1 from 1080i50
// beside mjpeg on 720x592.

#include "EncodeBenchSupport.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayJFIFEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <benchmark/benchmark.h>

namespace {

using namespace encode_bench;

TessarayEncoderParams params1080i50(TessarayCodec codec, TessarayQuality quality)
{
    return TessarayEncoderParams{.resolution = TsyResolution::HD1080i,
                                 .frameRate = TsyRate::Fps50,
                                 .codec = codec,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::AvidMXF};
}

const Picture& hdPicture()
{
    static const Picture picture(1920, 1080, AV_PIX_FMT_YUV422P);
    return picture;
}

void BM_DvcproHd1080i50Ours(benchmark::State& state)
{
    TessarayDVCEncoder encoder(params1080i50(TsyCodec::DV, 1302));
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_DvcproHd1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DvcproHd1080i50FFmpegDvvideo(benchmark::State& state)
{
    static const Picture picture(1440, 1080, AV_PIX_FMT_YUV422P);
    ffmpegLoop(state, "dvvideo", picture.planar, nullptr, [](AVCodecContext* context) {
        context->field_order = AV_FIELD_TT;
    });
}
BENCHMARK(BM_DvcproHd1080i50FFmpegDvvideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Imx50From1080i50Ours(benchmark::State& state)
{
    TessarayIMXEncoder encoder(params1080i50(TsyCodec::MpegIMX, 1502));
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_Imx50From1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Imx50FFmpegMpeg2video(benchmark::State& state)
{
    static const Picture picture(720, 608, AV_PIX_FMT_YUV422P);
    ffmpegLoop(state, "mpeg2video", picture.planar, nullptr, [](AVCodecContext* context) {
        configureD10(context);
        context->thread_count = 2;
        context->thread_type = FF_THREAD_SLICE;
    });
}
BENCHMARK(BM_Imx50FFmpegMpeg2video)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jfif20To1From1080i50Ours(benchmark::State& state)
{
    TessarayJFIFEncoder encoder(params1080i50(TsyCodec::JFIF, 205));
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_Jfif20To1From1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jfif20To1FFmpegMjpeg(benchmark::State& state)
{
    static const Picture picture(720, 592, AV_PIX_FMT_YUVJ422P);
    ffmpegLoop(state, "mjpeg", picture.planar, nullptr, [](AVCodecContext* context) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 14;
    });
}
BENCHMARK(BM_Jfif20To1FFmpegMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
