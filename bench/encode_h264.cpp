// H.264 proxy encoding of 1080p59.94 pictures (a moving pattern with noise) with the main proxy
// preset (half size, 960x540, B-frames, CABAC, VBV 1000 kbit/s), in frames per second: through
// our encoder from 8-bit 4:2:2 (its conversion to NV12 and scaling included), and through
// FFmpeg's libx264 wrapper with the same libx264 settings on the same pictures already scaled
// to NV12.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "encode/h264/H264Settings.h"
#include "encode/h264/TessarayH264Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPictures = 8;
constexpr int32_t kProxyQuality = 1430;

const TessarayEncoderParams kParams{.resolution = TsyResolution::HD1080p,
                                    .frameRate = TsyRate::Fps59_94,
                                    .codec = TsyCodec::H264Cpu,
                                    .quality = kProxyQuality,
                                    .pixelFormat = TsyPixelFormat::YUV8};

// A few UYVY pictures of a moving ramp with noise, so that the coder has motion to find.
const std::vector<std::vector<uint8_t>>& uyvyPictures()
{
    static const std::vector<std::vector<uint8_t>> made = [] {
        std::vector<std::vector<uint8_t>> pictures;
        std::mt19937 noise(7);
        for (int n = 0; n < kPictures; ++n) {
            std::vector<uint8_t> picture(size_t(kWidth) * 2 * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth * 2; ++x)
                    picture[size_t(y) * kWidth * 2 + size_t(x)] =
                        uint8_t(x % 2 ? 32 + (x / 2 + y + 6 * n) % 180 + int(noise() % 12) : 100 + (y / 16) % 56);
            pictures.push_back(std::move(picture));
        }
        return pictures;
    }();
    return made;
}

void BM_H264ProxyOurs(benchmark::State& state)
{
    TessarayH264Encoder encoder(kParams);
    if (!encoder.open(false)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    static AlignedAllocator inner;
    const auto allocator = std::make_shared<TessarayCachedAllocator>(&inner, uint64_t(1) << 28, "h264");
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    uint32_t encodedSize = 0;
    size_t n = 0;
    for (auto _ : state) {
        waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, false, allocator));
        const auto& picture = uyvyPictures()[n++ % uyvyPictures().size()];
        if (encoder.encodeRaw(picture.data(), *waiting.back(), encodedSize, 0, "", 0) == 1)
            waiting.pop_front();
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    encoder.encodeRaw(nullptr, none, encodedSize, 0, "", 0);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_H264ProxyOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our settings in libx264's option syntax.
std::string x264Options(const x264_param_t& s)
{
    return "threads=" + std::to_string(s.i_threads) + ":keyint=" + std::to_string(s.i_keyint_max)
           + ":min-keyint=" + std::to_string(s.i_keyint_min) + ":bframes=" + std::to_string(s.i_bframe)
           + ":b-pyramid=none:ref=" + std::to_string(s.i_frame_reference)
           + ":subme=" + std::to_string(s.analyse.i_subpel_refine) + ":8x8dct="
           + std::to_string(s.analyse.b_transform_8x8) + ":weightp=0:mixed-refs=0:cabac="
           + std::to_string(s.b_cabac) + ":crf=" + std::to_string(int(s.rc.f_rf_constant))
           + ":vbv-maxrate=" + std::to_string(s.rc.i_vbv_max_bitrate)
           + ":vbv-bufsize=" + std::to_string(s.rc.i_vbv_buffer_size) + ":aq-mode=0:psnr=0:ssim=0";
}

void BM_H264ProxyFFmpegLibx264(benchmark::State& state)
{
    x264_param_t settings;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec || !buildH264Settings(kParams, settings)) {
        state.SkipWithError("FFmpeg has no libx264");
        return;
    }
    // The same pictures, scaled to the preset's NV12 size beforehand.
    std::vector<AVFrame*> frames;
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_UYVY422, settings.i_width, settings.i_height,
                                        AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr, nullptr, nullptr);
    for (const auto& picture : uyvyPictures()) {
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_NV12;
        frame->width = settings.i_width;
        frame->height = settings.i_height;
        av_frame_get_buffer(frame, 0);
        const uint8_t* source[1] = {picture.data()};
        const int pitch[1] = {kWidth * 2};
        sws_scale(scaler, source, pitch, 0, kHeight, frame->data, frame->linesize);
        frames.push_back(frame);
    }
    sws_freeContext(scaler);

    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = settings.i_width;
    context->height = settings.i_height;
    context->pix_fmt = AV_PIX_FMT_NV12;
    context->time_base = {int(settings.i_fps_den), int(settings.i_fps_num)};
    context->framerate = {int(settings.i_fps_num), int(settings.i_fps_den)};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "x264-params", x264Options(settings).c_str(), 0);
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    if (opened < 0) {
        state.SkipWithError("FFmpeg cannot open libx264 with the proxy settings");
    } else {
        int64_t pts = 0;
        for (auto _ : state) {
            AVFrame* frame = frames[size_t(pts) % frames.size()];
            frame->pts = pts++;
            avcodec_send_frame(context, frame);
            while (avcodec_receive_packet(context, packet) == 0)
                av_packet_unref(packet);
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
    for (AVFrame* frame : frames)
        av_frame_free(&frame);
}
BENCHMARK(BM_H264ProxyFFmpegLibx264)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
