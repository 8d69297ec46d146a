// The media toolkit encoders in frames per second from 1080-line UYVY pictures, each next to
// FFmpeg driving the same libavcodec coder from the same picture; after the runs the program
// prints its time over ours ("ratio"): DVCPRO HD at 1080i50 (squeezed from 1920 to 1440) beside
// dvvideo, IMX 50 from 1080i50 (reduced to SD) beside mpeg2video with the D-10 settings on
// 720x608, and Avid JFIF 20:1 from 1080i50 (every picture) beside mjpeg on 720x592 at the
// toolkit's fixed quantiser.
// The plain rows let libswscale bring the picture to the coder's raster as FFmpeg does by
// default: a widened bilinear filter over the whole frame, no interval lines. For SD that is less
// work than ours and a softer picture (the D-10 coder takes longer on ours), so the SD rows have a
// like-for-like twin ("...LanczosFields"): FFmpeg reduces the same HD picture field by field onto
// the same SD raster (black and interval lines above the picture) with libswscale's Lanczos
// reduction, ours in kind and the one bench_video_sd_reduction compares ours with at equal
// PSNR, then codes it; both sides do the same job from the same input. What remains on our side
// alone is the re-coding of the colours from BT.709 to BT.601, which libswscale does not do
// between two YCbCr pictures. The DVCPRO HD "on our picture" row hands dvvideo the picture our
// scaler squeezed, which libswscale only unpacks, so its ratio is the cost of our layer alone.

#include "EncodeBenchSupport.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayJFIFEncoder.h"
#include "video/BilinearScalers.h"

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

// hdPicture() squeezed to 1440 pixels by our scaler, as the toolkit's DV coder squeezes it.
const Picture& ourSqueezedPicture()
{
    static Picture squeezed(1440, 1080, AV_PIX_FMT_YUV422P);
    static const bool drawn = (scaleUyvyRows(hdPicture().uyvy.data(), squeezed.uyvy.data(), 1920, 1080, 1440, 1080,
                                             1920 * 2, 1440 * 2, 0, 1080),
                               true);
    (void)drawn;
    return squeezed;
}

void BM_DvcproHd1080i50Ours(benchmark::State& state)
{
    TessarayDVCEncoder encoder(params1080i50(TsyCodec::DV, 1302));
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_DvcproHd1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void configureDvPeer(AVCodecContext* context)
{
    context->field_order = AV_FIELD_TT;
}

void BM_DvcproHd1080i50FFmpegDvvideo(benchmark::State& state)
{
    PeerInput input(hdPicture(), PeerInput::Uyvy, AV_PIX_FMT_YUV422P, 1440, 1080);
    ffmpegLoop(state, "dvvideo", input, nullptr, configureDvPeer);
}
BENCHMARK(BM_DvcproHd1080i50FFmpegDvvideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DvcproHd1080i50FFmpegOnOurPicture(benchmark::State& state)
{
    PeerInput input(ourSqueezedPicture(), PeerInput::Uyvy, AV_PIX_FMT_YUV422P, 1440, 1080);
    ffmpegLoop(state, "dvvideo", input, nullptr, configureDvPeer);
}
BENCHMARK(BM_DvcproHd1080i50FFmpegOnOurPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Imx50From1080i50Ours(benchmark::State& state)
{
    TessarayIMXEncoder encoder(params1080i50(TsyCodec::MpegIMX, 1502));
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_Imx50From1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void configureImxPeer(AVCodecContext* context)
{
    configureD10(context);
    context->thread_count = 2;
    context->thread_type = FF_THREAD_SLICE;
}

void BM_Imx50FFmpegMpeg2video(benchmark::State& state)
{
    PeerInput input(hdPicture(), PeerInput::Uyvy, AV_PIX_FMT_YUV422P, 720, 608);
    ffmpegLoop(state, "mpeg2video", input, nullptr, configureImxPeer);
}
BENCHMARK(BM_Imx50FFmpegMpeg2video)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Imx50FFmpegLanczosFields(benchmark::State& state)
{
    PeerInput input(hdPicture(), AV_PIX_FMT_YUV422P, 720, 608, {16, 576});
    ffmpegLoop(state, "mpeg2video", input, nullptr, configureImxPeer);
}
BENCHMARK(BM_Imx50FFmpegLanczosFields)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jfif20To1From1080i50Ours(benchmark::State& state)
{
    TessarayJFIFEncoder encoder(params1080i50(TsyCodec::JFIF, 205));
    // Interlaced pictures are coded every one (only progressive ones at 50 and 60 are halved).
    encodeLoop(state, encoder, hdPicture().uyvy);
}
BENCHMARK(BM_Jfif20To1From1080i50Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void configureJfifPeer(AVCodecContext* context)
{
    context->flags |= AV_CODEC_FLAG_QSCALE; // the toolkit's scale for 20:1
    context->global_quality = FF_QP2LAMBDA * 14;
}

void BM_Jfif20To1FFmpegMjpeg(benchmark::State& state)
{
    PeerInput input(hdPicture(), PeerInput::Uyvy, AV_PIX_FMT_YUVJ422P, 720, 592);
    ffmpegLoop(state, "mjpeg", input, nullptr, configureJfifPeer);
}
BENCHMARK(BM_Jfif20To1FFmpegMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jfif20To1FFmpegLanczosFields(benchmark::State& state)
{
    // In studio range, as the toolkit codes it, so that libswscale keeps the samples' range.
    PeerInput input(hdPicture(), AV_PIX_FMT_YUV422P, 720, 592, {16, 576});
    ffmpegLoop(
        state, "mjpeg", input, nullptr,
        [](AVCodecContext* context) {
            configureJfifPeer(context);
            context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        });
}
BENCHMARK(BM_Jfif20To1FFmpegLanczosFields)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_DvcproHd1080i50Ours/real_time", "BM_DvcproHd1080i50FFmpegDvvideo/real_time", "DVCPRO HD"},
         {"BM_DvcproHd1080i50Ours/real_time", "BM_DvcproHd1080i50FFmpegOnOurPicture/real_time", "DVCPRO HD on our picture"},
         {"BM_Imx50From1080i50Ours/real_time", "BM_Imx50FFmpegMpeg2video/real_time", "IMX 50"},
         {"BM_Imx50From1080i50Ours/real_time", "BM_Imx50FFmpegLanczosFields/real_time", "IMX 50, both by Lanczos fields"},
         {"BM_Jfif20To1From1080i50Ours/real_time", "BM_Jfif20To1FFmpegMjpeg/real_time", "JFIF 20:1"},
         {"BM_Jfif20To1From1080i50Ours/real_time", "BM_Jfif20To1FFmpegLanczosFields/real_time", "JFIF 20:1, both by Lanczos fields"}},
        "FFmpeg's frame time over ours");
}
