// The busiest picture conversions on 1080p frames against FFmpeg doing the same job (its v210
// coder, which is where FFmpeg packs and unpacks v210, and libswscale) and against memcpy of
// the same bytes. Our cases take argument 0 for the scalar twins, 1 for the SSE4.1 kernels.

#include "video/BilinearScalers.h"
#include "video/TessarayCSC.h"
#include "video/VideoSimd.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kV210Pitch = (kWidth + 47) / 48 * 128;
constexpr size_t kV210Bytes = size_t(kV210Pitch) * kHeight;
constexpr size_t kUyvyBytes = size_t(kWidth) * 2 * kHeight;
constexpr size_t kUyvy16Bytes = size_t(kWidth) * 4 * kHeight;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, Free>;

// 64-byte aligned random bytes, with room for FFmpeg's input padding.
Buffer randomBuffer(size_t bytes)
{
    Buffer b(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 64 + 63) / 64 * 64)));
    std::mt19937 rng(1);
    for (size_t i = 0; i < bytes + 64; ++i)
        b.get()[i] = static_cast<uint8_t>(rng() & 0xFF);
    return b;
}

bool chooseKernels(benchmark::State& state)
{
    setVideoSimdEnabled(state.range(0) == 1);
    if (state.range(0) == 1 && !videoSimdEnabled()) {
        state.SkipWithError("no SSE4.1");
        return false;
    }
    return true;
}

void BM_Convert(benchmark::State& state, CscFormat from, CscFormat to, int srcPitch, int dstPitch)
{
    if (!chooseKernels(state))
        return;
    const auto src = randomBuffer(size_t(srcPitch) * kHeight);
    const auto dst = randomBuffer(size_t(dstPitch) * kHeight);
    TessarayCSC csc(kWidth, kHeight, false, from, to);
    csc.setDestination(dst.get(), dstPitch);
    for (auto _ : state) {
        csc.convert(src.get(), srcPitch);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    setVideoSimdEnabled(true);
}

void BM_Memcpy(benchmark::State& state, size_t bytes)
{
    const auto src = randomBuffer(bytes);
    const auto dst = randomBuffer(bytes);
    for (auto _ : state) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::unique_ptr<AVCodecContext, CodecContextFree> openV210(bool encoder)
{
    const AVCodec* codec = encoder ? avcodec_find_encoder(AV_CODEC_ID_V210) : avcodec_find_decoder(AV_CODEC_ID_V210);
    std::unique_ptr<AVCodecContext, CodecContextFree> ctx(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!ctx)
        return ctx;
    ctx->width = kWidth;
    ctx->height = kHeight;
    ctx->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    ctx->time_base = {1, 25};
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        ctx.reset();
    return ctx;
}

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Sws = std::unique_ptr<SwsContext, SwsFree>;

Sws swsContext(int sw, int sh, AVPixelFormat from, int dw, int dh, AVPixelFormat to, int flags)
{
    return Sws(sws_getContext(sw, sh, from, dw, dh, to, flags, nullptr, nullptr, nullptr));
}

std::unique_ptr<AVFrame, FrameFree> allocFrame(int width, int height, AVPixelFormat format)
{
    std::unique_ptr<AVFrame, FrameFree> f(av_frame_alloc());
    f->width = width;
    f->height = height;
    f->format = format;
    if (av_frame_get_buffer(f.get(), 64) < 0)
        f.reset();
    return f;
}

// FFmpeg: v210 decoder to planar 10-bit, then, when `toUyvy`, libswscale to 8-bit UYVY.
void BM_FfmpegFromV210(benchmark::State& state, bool toUyvy)
{
    auto dec = openV210(false);
    const auto v210 = randomBuffer(kV210Bytes);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    auto sws = swsContext(kWidth, kHeight, AV_PIX_FMT_YUV422P10LE, kWidth, kHeight, AV_PIX_FMT_UYVY422, SWS_POINT);
    const auto uyvy = randomBuffer(kUyvyBytes);
    if (!dec || !packet || !frame || !sws) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    uint8_t* dstPlanes[4] = {uyvy.get()};
    int dstPitches[4] = {kWidth * 2};
    for (auto _ : state) {
        packet->data = v210.get();
        packet->size = int(kV210Bytes);
        if (avcodec_send_packet(dec.get(), packet.get()) < 0 || avcodec_receive_frame(dec.get(), frame.get()) < 0) {
            state.SkipWithError("decode failed");
            return;
        }
        if (toUyvy)
            sws_scale(sws.get(), frame->data, frame->linesize, 0, kHeight, dstPlanes, dstPitches);
        av_frame_unref(frame.get());
    }
    state.SetItemsProcessed(state.iterations());
}

// FFmpeg: libswscale from 8-bit UYVY to planar 10-bit, then the v210 encoder.
void BM_FfmpegUyvyToV210(benchmark::State& state)
{
    auto enc = openV210(true);
    const auto uyvy = randomBuffer(kUyvyBytes);
    auto frame = allocFrame(kWidth, kHeight, AV_PIX_FMT_YUV422P10LE);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    auto sws = swsContext(kWidth, kHeight, AV_PIX_FMT_UYVY422, kWidth, kHeight, AV_PIX_FMT_YUV422P10LE, SWS_POINT);
    if (!enc || !frame || !packet || !sws) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    const uint8_t* srcPlanes[4] = {uyvy.get()};
    const int srcPitches[4] = {kWidth * 2};
    for (auto _ : state) {
        sws_scale(sws.get(), srcPlanes, srcPitches, 0, kHeight, frame->data, frame->linesize);
        if (avcodec_send_frame(enc.get(), frame.get()) < 0 || avcodec_receive_packet(enc.get(), packet.get()) < 0) {
            state.SkipWithError("encode failed");
            return;
        }
        av_packet_unref(packet.get());
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr int kScaledWidth = 1280, kScaledHeight = 720;

void BM_ScaleUyvy1080To720(benchmark::State& state)
{
    if (!chooseKernels(state))
        return;
    const auto src = randomBuffer(kUyvyBytes);
    const auto dst = randomBuffer(size_t(kScaledWidth) * 2 * kScaledHeight);
    for (auto _ : state) {
        scaleUyvyRows(src.get(), dst.get(), kWidth, kHeight, kScaledWidth, kScaledHeight, kWidth * 2, kScaledWidth * 2, 0,
                      kScaledHeight);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    setVideoSimdEnabled(true);
}

void BM_SwscaleUyvy1080To720(benchmark::State& state)
{
    const auto src = randomBuffer(kUyvyBytes);
    const auto dst = randomBuffer(size_t(kScaledWidth) * 2 * kScaledHeight);
    auto sws = swsContext(kWidth, kHeight, AV_PIX_FMT_UYVY422, kScaledWidth, kScaledHeight, AV_PIX_FMT_UYVY422,
                          SWS_BILINEAR);
    if (!sws) {
        state.SkipWithError("libswscale setup failed");
        return;
    }
    const uint8_t* srcPlanes[4] = {src.get()};
    const int srcPitches[4] = {kWidth * 2};
    uint8_t* dstPlanes[4] = {dst.get()};
    int dstPitches[4] = {kScaledWidth * 2};
    for (auto _ : state)
        sws_scale(sws.get(), srcPlanes, srcPitches, 0, kHeight, dstPlanes, dstPitches);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(BM_Convert, v210_to_uyvy, V210, Uyvy8, kV210Pitch, kWidth * 2)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_FfmpegFromV210, v210_to_uyvy, true);
BENCHMARK_CAPTURE(BM_Convert, uyvy_to_v210, Uyvy8, V210, kWidth * 2, kV210Pitch)->Arg(0)->Arg(1);
BENCHMARK(BM_FfmpegUyvyToV210);
BENCHMARK_CAPTURE(BM_Convert, v210_to_16bit, V210, Uyvy16, kV210Pitch, kWidth * 4)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_FfmpegFromV210, v210_to_planar_16bit, false);
BENCHMARK_CAPTURE(BM_Memcpy, v210_frame, kV210Bytes);
BENCHMARK_CAPTURE(BM_Memcpy, uyvy_frame, kUyvyBytes);
BENCHMARK_CAPTURE(BM_Memcpy, uyvy16_frame, kUyvy16Bytes);
BENCHMARK(BM_ScaleUyvy1080To720)->Arg(0)->Arg(1);
BENCHMARK(BM_SwscaleUyvy1080To720);
BENCHMARK_CAPTURE(BM_Memcpy, uyvy_720p_frame, size_t(kScaledWidth) * 2 * kScaledHeight);
