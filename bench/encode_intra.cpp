// JPEG 2000 and JPEG encoding in frames per second, each next to FFmpeg driving an encoder of
// the same kind on the same picture: our JPEG 2000 encoder (OpenJPEG, broadcast coding, 1080i at
// 200 Mbit/s) beside FFmpeg's libopenjpeg wrapper at the same size budget, and our Avid JFIF
// encoder (libjpeg, NTSC at quality 204) beside FFmpeg's mjpeg encoder at a like quantiser.

#include "EncodeBenchSupport.h"
#include "encode/TessarayJ2KEncoder.h"
#include "encode/TessarayJPEGEncoder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace encode_bench;

const TessarayEncoderParams kJ2k{.resolution = TsyResolution::HD1080p,
                                 .frameRate = TsyRate::Fps25,
                                 .codec = TsyCodec::J2K,
                                 .quality = 1602,
                                 .pixelFormat = TsyPixelFormat::YUV10};
const TessarayEncoderParams kJpeg{.resolution = TsyResolution::NTSC,
                                  .frameRate = TsyRate::Fps59_94,
                                  .codec = TsyCodec::JFIF,
                                  .quality = 204,
                                  .pixelFormat = TsyPixelFormat::YUV8,
                                  .wrapper = TsyWrapper::AvidMXF};

void BM_J2k1080pOurs(benchmark::State& state)
{
    static const Picture picture(1920, 1080, AV_PIX_FMT_YUV422P10LE);
    TessarayJ2KEncoder encoder(kJ2k);
    encodeLoop(state, encoder, picture.v210);
}
BENCHMARK(BM_J2k1080pOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_J2k1080pFFmpegLibopenjpeg(benchmark::State& state)
{
    static const Picture picture(1920, 1080, AV_PIX_FMT_YUV422P10LE);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "prog_order", "cprl", 0);
    av_dict_set(&options, "numresolution", "6", 0);
    ffmpegLoop(state, "libopenjpeg", picture.planar, options, [](AVCodecContext* context) {
        context->bit_rate = 200000000; // one million bytes a frame at 25
    });
}
BENCHMARK(BM_J2k1080pFFmpegLibopenjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegNtscOurs(benchmark::State& state)
{
    static const Picture picture(720, 486, AV_PIX_FMT_YUVJ422P);
    TessarayJPEGEncoder encoder(kJpeg);
    encodeLoop(state, encoder, picture.uyvy);
}
BENCHMARK(BM_JpegNtscOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegNtscFFmpegMjpeg(benchmark::State& state)
{
    static const Picture picture(720, 486, AV_PIX_FMT_YUVJ422P);
    ffmpegLoop(state, "mjpeg", picture.planar, nullptr, [](AVCodecContext* context) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 3;
    });
}
BENCHMARK(BM_JpegNtscFFmpegMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
