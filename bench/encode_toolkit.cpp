// The media toolkit encoders in frames per second from 1080-line UYVY pictures, each next to
// FFmpeg driving the same libavcodec coder on the same picture, which libswscale brings to the
// planes and raster the coder codes (as ours scales first); after the runs the program prints its
// time over ours ("ratio"): DVCPRO HD at 1080i50 (squeezed from 1920 to 1440) beside dvvideo, IMX 50 from 1080i50
// (scaled to SD) beside mpeg2video with the D-10 settings on 720x608, and Avid JFIF 20:1 from
// 1080i50 (every picture) beside mjpeg on 720x592 at the toolkit's fixed quantiser.
// Our scaler's reduction (a Lanczos kernel widened by the ratio) keeps more of the detail below the
// destination's Nyquist limit than libswscale's widened bilinear filter, so the D-10 coder takes
// longer on our picture than on libswscale's. The "OnOurPicture" rows hand each coder the
// picture ours hands it (squeezed, or scaled to SD with the interval lines), which libswscale
// only unpacks, so that their ratio is the cost of our layer alone.

#include "EncodeBenchSupport.h"
#include "encode/SdDownConversion.h"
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

// `sd` (720 wide, 592 or 608 lines) as the toolkit's coder is handed it from hdPicture(): black
// lines above the interval lines where the coded raster is taller, the interval lines, then the
// picture our scaler and matrix change made.
void drawOurSdPicture(Picture& sd)
{
    constexpr int kSampleLines = 16 + 576;
    uint8_t* line = sd.uyvy.data();
    for (int i = 0; i < (sd.height - kSampleLines) * 720; ++i, line += 2) {
        line[0] = 128;
        line[1] = 16;
    }
    fillVbiLines(line, sdVbiLines(true));
    convertHdToSd(hdPicture().uyvy.data(), TsyResolution::HD1080i, true, line + sdVbiLines(true) * kSdPitch);
}

const Picture& ourSdPicture(int codedLines)
{
    static Picture imx(720, 608, AV_PIX_FMT_YUV422P), jfif(720, 592, AV_PIX_FMT_YUV422P);
    static const bool drawn = (drawOurSdPicture(imx), drawOurSdPicture(jfif), true);
    (void)drawn;
    return codedLines == imx.height ? imx : jfif;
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

void BM_Imx50FFmpegOnOurPicture(benchmark::State& state)
{
    PeerInput input(ourSdPicture(608), PeerInput::Uyvy, AV_PIX_FMT_YUV422P, 720, 608);
    ffmpegLoop(state, "mpeg2video", input, nullptr, configureImxPeer);
}
BENCHMARK(BM_Imx50FFmpegOnOurPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void BM_Jfif20To1FFmpegOnOurPicture(benchmark::State& state)
{
    // In studio range, as the toolkit codes it, so that libswscale leaves the samples alone.
    PeerInput input(ourSdPicture(592), PeerInput::Uyvy, AV_PIX_FMT_YUV422P, 720, 592);
    ffmpegLoop(
        state, "mjpeg", input, nullptr,
        [](AVCodecContext* context) {
            configureJfifPeer(context);
            context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        });
}
BENCHMARK(BM_Jfif20To1FFmpegOnOurPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_DvcproHd1080i50Ours/real_time", "BM_DvcproHd1080i50FFmpegDvvideo/real_time", "DVCPRO HD"},
         {"BM_DvcproHd1080i50Ours/real_time", "BM_DvcproHd1080i50FFmpegOnOurPicture/real_time", "DVCPRO HD on our picture"},
         {"BM_Imx50From1080i50Ours/real_time", "BM_Imx50FFmpegMpeg2video/real_time", "IMX 50"},
         {"BM_Imx50From1080i50Ours/real_time", "BM_Imx50FFmpegOnOurPicture/real_time", "IMX 50 on our picture"},
         {"BM_Jfif20To1From1080i50Ours/real_time", "BM_Jfif20To1FFmpegMjpeg/real_time", "JFIF 20:1"},
         {"BM_Jfif20To1From1080i50Ours/real_time", "BM_Jfif20To1FFmpegOnOurPicture/real_time", "JFIF 20:1 on our picture"}},
        "FFmpeg's frame time over ours");
}
