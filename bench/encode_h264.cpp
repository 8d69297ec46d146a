// H.264 proxy encoding of 1080p59.94 pictures (a moving pattern with noise) with the main proxy
// preset (half size, 960x540, B-frames, CABAC, VBV 1000 kbit/s), in frames per second, on the
// same 8-bit 4:2:2 pictures on both sides: through our encoder (its conversion to NV12 and
// scaling included), and through FFmpeg's libx264 wrapper with libswscale converting and scaling
// each picture to NV12 first. Both encoders are opened, and given their first picture, before
// the clock runs; the peer checks that libx264 reports the same settings for both streams, and
// after the runs the program prints its time over ours ("ratio").

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "encode/h264/H264Settings.h"
#include "encode/h264/TessarayH264Encoder.h"
#include "encode/h264/X264Encoder.h"
#include "PeerRatio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

// The settings text libx264 writes into the first SEI of a stream ("options: cabac=1 ref=1
// ..."), which names every coding parameter; empty when there is none.
std::string x264OptionsText(const uint8_t* data, size_t size)
{
    static const std::string kKey = "options: ";
    const auto* end = data + size;
    const auto* found = std::search(data, end, kKey.begin(), kKey.end());
    if (found == end)
        return {};
    const auto* stop = std::find_if(found, end, [](uint8_t c) { return c < 0x20 || c > 0x7e; });
    return std::string(found, stop);
}

// What our engine codes with: libx264 opened on our settings, its header units read back.
std::string oursOptionsText()
{
    x264_param_t settings;
    if (!buildH264Settings(kParams, settings))
        return {};
    embedded_encoder::x264_encoder engine(settings);
    const uint8_t* headers = nullptr;
    int32_t size = 0;
    engine.getHeaders(headers, size);
    return headers ? x264OptionsText(headers, size_t(size)) : std::string();
}

void BM_H264ProxyOurs(benchmark::State& state)
{
    TessarayH264Encoder encoder(kParams);
    static AlignedAllocator inner;
    const auto allocator = std::make_shared<TessarayCachedAllocator>(&inner, uint64_t(1) << 28, "h264");
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    uint32_t encodedSize = 0;
    size_t n = 0;
    const auto encode = [&] {
        waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, false, allocator));
        const auto& picture = uyvyPictures()[n++ % uyvyPictures().size()];
        const int result = encoder.encodeRaw(picture.data(), *waiting.back(), encodedSize, 0, "", 0);
        if (result == 1)
            waiting.pop_front();
        return result != 0;
    };
    if (!encoder.open(false)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    // The engine starts on the first picture, which is coded before the clock runs.
    const auto clock = peer_ratio::timeCoding(state, encode);
    if (!clock)
        return;
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    encoder.encodeRaw(nullptr, none, encodedSize, 0, "", 0);
    peer_ratio::countFrames(state, *clock);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_H264ProxyOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our settings in libx264's option syntax; the peer's benchmark checks that libx264 reads them
// back as it reads ours.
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

struct SwsFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

void BM_H264ProxyFFmpegLibx264(benchmark::State& state)
{
    x264_param_t settings;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec || !buildH264Settings(kParams, settings)) {
        state.SkipWithError("FFmpeg has no libx264");
        return;
    }
    // The same UYVY pictures in, converted to NV12 and scaled to the preset's size in the loop,
    // as ours does.
    const std::unique_ptr<SwsContext, SwsFree> scaler(sws_getContext(kWidth, kHeight, AV_PIX_FMT_UYVY422,
                                                                     settings.i_width, settings.i_height,
                                                                     AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr,
                                                                     nullptr, nullptr));
    const std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_NV12;
    frame->width = settings.i_width;
    frame->height = settings.i_height;
    std::unique_ptr<AVCodecContext, ContextFree> context(avcodec_alloc_context3(codec));
    context->width = settings.i_width;
    context->height = settings.i_height;
    context->pix_fmt = AV_PIX_FMT_NV12;
    context->time_base = {int(settings.i_fps_den), int(settings.i_fps_num)};
    context->framerate = {int(settings.i_fps_num), int(settings.i_fps_den)};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "x264-params", x264Options(settings).c_str(), 0);
    const int opened = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!scaler || opened < 0 || av_frame_get_buffer(frame.get(), 0) < 0) {
        state.SkipWithError("FFmpeg cannot open libx264 with the proxy settings");
        return;
    }
    int64_t pts = 0;
    std::string peerOptions;
    const auto encode = [&] {
        const auto& picture = uyvyPictures()[size_t(pts) % uyvyPictures().size()];
        const uint8_t* source[1] = {picture.data()};
        const int pitch[1] = {kWidth * 2};
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        sws_scale(scaler.get(), source, pitch, 0, kHeight, frame->data, frame->linesize);
        frame->pts = pts++;
        if (avcodec_send_frame(context.get(), frame.get()) < 0)
            return false;
        while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
            if (peerOptions.empty())
                peerOptions = x264OptionsText(packet->data, size_t(packet->size));
            av_packet_unref(packet.get());
        }
        return true;
    };
    const auto clock = peer_ratio::timeCoding(state, encode);
    if (!clock)
        return;
    avcodec_send_frame(context.get(), nullptr);
    while (avcodec_receive_packet(context.get(), packet.get()) == 0)
        av_packet_unref(packet.get());
    // Ours ends its stream by closing its engine (libx264's threads and look-ahead) on the
    // clock: the peer's coder is closed on it too.
    context.reset();
    peer_ratio::countFrames(state, *clock);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The stream's own account of its settings must be ours, or the two did not do the same work.
    static const std::string ours = oursOptionsText();
    if (!peerOptions.empty() && peerOptions != ours) {
        std::fprintf(stderr, "ours:  %s\npeer:  %s\n", ours.c_str(), peerOptions.c_str());
        state.SkipWithError("libx264 coded with other settings than ours");
    }
}
BENCHMARK(BM_H264ProxyFFmpegLibx264)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
        {{"BM_H264ProxyOurs/real_time", "BM_H264ProxyFFmpegLibx264/real_time", "H.264 proxy"}},
        "libx264's frame time over ours");
}
