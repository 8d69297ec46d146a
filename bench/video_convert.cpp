// The busiest picture conversions and scalers on 1080p and UHD frames, single-threaded, against
// FFmpeg doing the same job on the same pictures (its v210 coder, which is where FFmpeg packs
// and unpacks v210, and libswscale), and against memcpy of the same bytes. After the runs the
// program prints each FFmpeg row's time over that of ours at the best vector level of this
// processor ("ratio", above 1 when ours is faster), so run the pairs in one run, e.g.
//   build/release/bench/bench_video_convert --benchmark_min_time=0.3
// Our cases take the vector level first (0 scalar twins, 1 SSE4.1, 2 AVX2), then the size
// (0 1080p, 1 UHD; for the scalers the source size, the destination being the other one).
// The preview's decimation, which has no peer and no vector twins, takes the size and the factor.

#include "PeerRatio.h"
#include "RawCoder.h"
#include "utils/FrameGeometry.h"
#include "video/BilinearScalers.h"
#include "video/PreviewDecimation.h"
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
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

Size sizeArg(const benchmark::State& state, int index) { return kSizes[state.range(index) ? 1 : 0]; }
Size otherSize(const benchmark::State& state, int index) { return kSizes[state.range(index) ? 0 : 1]; }

int v210Pitch(int width) { return (width + 47) / 48 * 128; }

// Bytes a line of our layouts takes.
int linePitch(CscFormat format, int width)
{
    switch (format) {
    case V210: return v210Pitch(width);
    case Uyvy8: return width * 2;
    case Uyvy16: return width * 4;
    default: return width * 4; // Bgra8, R210
    }
}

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
    const auto level = static_cast<SimdLevel>(state.range(0));
    setVideoSimdLevel(level);
    if (videoSimdLevel() != level) {
        state.SkipWithError("this processor lacks the vector level");
        return false;
    }
    return true;
}

void BM_Convert(benchmark::State& state, CscFormat from, CscFormat to)
{
    if (!chooseKernels(state))
        return;
    const Size size = sizeArg(state, 1);
    const int srcPitch = linePitch(from, size.width), dstPitch = linePitch(to, size.width);
    const auto src = randomBuffer(size_t(srcPitch) * size.height);
    const auto dst = randomBuffer(size_t(dstPitch) * size.height);
    TessarayCSC csc(size.width, size.height, false, from, to);
    csc.setDestination(dst.get(), dstPitch);
    for (auto _ : state) {
        csc.convert(src.get(), srcPitch);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    setVideoSimdLevel(videoSimdBest());
}

void BM_Memcpy(benchmark::State& state, CscFormat format)
{
    const Size size = sizeArg(state, 0);
    const size_t bytes = size_t(linePitch(format, size.width)) * size.height;
    const auto src = randomBuffer(bytes);
    const auto dst = randomBuffer(bytes);
    for (auto _ : state) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// A frame into the preview's upload buffer, every factor-th line and pixel.
void BM_DecimateForPreview(benchmark::State& state, TessarayPixelFormat_t format)
{
    const Size size = sizeArg(state, 0);
    const int factor = int(state.range(1));
    const int pitch = getPitch(format, size.width);
    const auto src = randomBuffer(size_t(pitch) * size.height);
    const auto dst = randomBuffer(size_t(size.width / factor) * size_t(size.height / factor) * 4);
    const PreviewDecimator decimate = previewDecimator(format, factor);
    for (auto _ : state) {
        decimate(dst.get(), src.get(), size.width, size.height, factor, pitch);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

using Scaler = void (*)(const uint8_t*, uint8_t*, int, int, int, int, int, int, int, int);

void BM_Scale(benchmark::State& state, Scaler scaler, CscFormat format)
{
    if (!chooseKernels(state))
        return;
    const Size from = sizeArg(state, 1), to = otherSize(state, 1);
    const int srcPitch = linePitch(format, from.width), dstPitch = linePitch(format, to.width);
    const auto src = randomBuffer(size_t(srcPitch) * from.height);
    const auto dst = randomBuffer(size_t(dstPitch) * to.height);
    for (auto _ : state) {
        scaler(src.get(), dst.get(), from.width, from.height, to.width, to.height, srcPitch, dstPitch, 0, to.height);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    setVideoSimdLevel(videoSimdBest());
}

// ---- FFmpeg -------------------------------------------------------------------------------------

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Sws = std::unique_ptr<SwsContext, SwsFree>;

Frame allocFrame(Size size, AVPixelFormat format)
{
    Frame f(av_frame_alloc());
    f->width = size.width;
    f->height = size.height;
    f->format = format;
    if (av_frame_get_buffer(f.get(), 64) < 0)
        f.reset();
    return f;
}

void keepBuffer(void*, uint8_t*) {} // the benchmark's own buffer outlives the packet

// What FFmpeg does for one of our conversions: optionally a raw decoder (libavcodec's v210 or
// r210, into its planes `from`), then libswscale from `from` into `to` (AV_PIX_FMT_NONE: no
// scaling step), then optionally a raw encoder (v210 or r210, from `to`). A source without a
// decoder is read straight from a buffer in `from`.
struct FfmpegPath {
    AVCodecID decode;
    AVPixelFormat from;
    AVPixelFormat to;
    AVCodecID encode;
    int flags;
    bool resize; // the destination is the other size
};

void BM_Ffmpeg(benchmark::State& state, FfmpegPath path)
{
    const Size in = sizeArg(state, 0), out = path.resize ? otherSize(state, 0) : in;
    const bool decodes = path.decode != AV_CODEC_ID_NONE, encodes = path.encode != AV_CODEC_ID_NONE;
    const size_t inputBytes =
        decodes ? size_t(linePitch(path.decode == AV_CODEC_ID_V210 ? V210 : R210, in.width)) * in.height
                : size_t(av_image_get_buffer_size(path.from, in.width, in.height, 1));
    const auto input = randomBuffer(inputBytes);
    CodecContext dec = decodes ? openRawCoder(path.decode, false, in.width, in.height, path.from) : nullptr;
    CodecContext enc = encodes ? openRawCoder(path.encode, true, out.width, out.height, path.to) : nullptr;
    Packet packet(av_packet_alloc());
    Packet encoded(av_packet_alloc());
    Frame decoded(av_frame_alloc());
    Frame scaled = path.to != AV_PIX_FMT_NONE ? allocFrame(out, path.to) : nullptr;
    Sws sws(path.to != AV_PIX_FMT_NONE ? sws_getContext(in.width, in.height, path.from, out.width, out.height, path.to,
                                                         path.flags, nullptr, nullptr, nullptr)
                                       : nullptr);
    if ((decodes && !dec) || (encodes && !enc) || !packet || !encoded || !decoded ||
        (path.to != AV_PIX_FMT_NONE && (!scaled || !sws))) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    // The packet references its buffer, so the decoder reads it in place instead of copying it.
    packet->buf = av_buffer_create(input.get(), int(inputBytes), keepBuffer, nullptr, AV_BUFFER_FLAG_READONLY);
    packet->data = input.get();
    packet->size = int(inputBytes);
    uint8_t* inputPlanes[4] = {};
    int inputPitches[4] = {};
    if (!decodes)
        av_image_fill_arrays(inputPlanes, inputPitches, input.get(), path.from, in.width, in.height, 1);
    for (auto _ : state) {
        uint8_t* const* planes = inputPlanes;
        const int* pitches = inputPitches;
        if (dec) {
            if (avcodec_send_packet(dec.get(), packet.get()) < 0 || avcodec_receive_frame(dec.get(), decoded.get()) < 0) {
                state.SkipWithError("decode failed");
                return;
            }
            planes = decoded->data;
            pitches = decoded->linesize;
        }
        if (sws)
            sws_scale(sws.get(), planes, pitches, 0, in.height, scaled->data, scaled->linesize);
        if (enc) {
            if (avcodec_send_frame(enc.get(), scaled.get()) < 0 || avcodec_receive_packet(enc.get(), encoded.get()) < 0) {
                state.SkipWithError("encode failed");
                return;
            }
            av_packet_unref(encoded.get());
        }
        av_frame_unref(decoded.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr AVPixelFormat kP10 = AV_PIX_FMT_YUV422P10LE;
constexpr AVPixelFormat kNone = AV_PIX_FMT_NONE;
constexpr AVPixelFormat kRgb10 = AV_PIX_FMT_GBRP10LE; // what libavcodec's r210 coder takes and gives
constexpr AVCodecID kV210 = AV_CODEC_ID_V210, kR210 = AV_CODEC_ID_R210, kRaw = AV_CODEC_ID_NONE;

void ours(benchmark::internal::Benchmark* b)
{
    for (int size : {0, 1})
        for (int level : {0, 1, 2})
            b->Args({level, size});
    b->ArgNames({"simd", "uhd"});
}

void factors(benchmark::internal::Benchmark* b)
{
    for (int size : {0, 1})
        for (int factor : {1, 2, 4})
            b->Args({size, factor});
    b->ArgNames({"uhd", "factor"});
}

void peer(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->ArgName("uhd"); }

} // namespace

// Repacking (where we lead).
BENCHMARK_CAPTURE(BM_Convert, v210_to_uyvy, V210, Uyvy8)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, v210_to_uyvy, FfmpegPath{kV210, kP10, AV_PIX_FMT_UYVY422, kRaw, SWS_POINT, false})->Apply(peer);
BENCHMARK_CAPTURE(BM_Convert, uyvy_to_v210, Uyvy8, V210)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, uyvy_to_v210, FfmpegPath{kRaw, AV_PIX_FMT_UYVY422, kP10, kV210, SWS_POINT, false})->Apply(peer);
// v210 unpacked to 16 bits a sample: FFmpeg's v210 decoder alone.
BENCHMARK_CAPTURE(BM_Convert, v210_to_16bit, V210, Uyvy16)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, v210_to_16bit, FfmpegPath{kV210, kP10, kNone, kRaw, 0, false})->Apply(peer);
// Colour conversion (FFmpeg has no packed 16-bit UYVY: its planar 16-bit 4:2:2 stands in; r210 goes
// through libavcodec's r210 coder).
BENCHMARK_CAPTURE(BM_Convert, v210_to_bgra, V210, Bgra8)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, v210_to_bgra, FfmpegPath{kV210, kP10, AV_PIX_FMT_BGRA, kRaw, SWS_POINT, false})->Apply(peer);
BENCHMARK_CAPTURE(BM_Convert, uyvy_to_bgra, Uyvy8, Bgra8)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, uyvy_to_bgra, FfmpegPath{kRaw, AV_PIX_FMT_UYVY422, AV_PIX_FMT_BGRA, kRaw, SWS_POINT, false})
    ->Apply(peer);
BENCHMARK_CAPTURE(BM_Convert, v210_to_r210, V210, R210)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, v210_to_r210, FfmpegPath{kV210, kP10, kRgb10, kR210, SWS_POINT, false})
    ->Apply(peer);
BENCHMARK_CAPTURE(BM_Convert, uyvy16_to_r210, Uyvy16, R210)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, uyvy16_to_r210, FfmpegPath{kRaw, AV_PIX_FMT_YUV422P16LE, kRgb10, kR210, SWS_POINT, false})
    ->Apply(peer);
BENCHMARK_CAPTURE(BM_Convert, r210_to_v210, R210, V210)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, r210_to_v210, FfmpegPath{kR210, kRgb10, kP10, kV210, SWS_POINT, false})
    ->Apply(peer);
// Bilinear scaling between 1080p and UHD; v210 is unpacked to planes and packed again around it.
BENCHMARK_CAPTURE(BM_Scale, v210, scaleV210Rows, V210)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, scale_v210, FfmpegPath{kV210, kP10, kP10, kV210, SWS_BILINEAR, true})->Apply(peer);
BENCHMARK_CAPTURE(BM_Scale, uyvy, scaleUyvyRows, Uyvy8)->Apply(ours);
BENCHMARK_CAPTURE(BM_Ffmpeg, scale_uyvy, FfmpegPath{kRaw, AV_PIX_FMT_UYVY422, AV_PIX_FMT_UYVY422, kRaw, SWS_BILINEAR, true})
    ->Apply(peer);
BENCHMARK_CAPTURE(BM_Memcpy, v210_frame, V210)->Apply(peer);
BENCHMARK_CAPTURE(BM_Memcpy, uyvy_frame, Uyvy8)->Apply(peer);

// The preview's decimation into its upload buffer.
BENCHMARK_CAPTURE(BM_DecimateForPreview, yuv8, TsyPixelFormat::YUV8)->Apply(factors);
BENCHMARK_CAPTURE(BM_DecimateForPreview, yuv10, TsyPixelFormat::YUV10)->Apply(factors);
BENCHMARK_CAPTURE(BM_DecimateForPreview, rgb10, TsyPixelFormat::RGB10)->Apply(factors);
BENCHMARK_CAPTURE(BM_DecimateForPreview, rgb12, TsyPixelFormat::RGB12)->Apply(factors);

int main(int argc, char** argv)
{
    // Our benchmark of each FFmpeg job.
    const struct {
        const char *ours, *peer;
    } jobs[] = {{"BM_Convert/v210_to_uyvy", "v210_to_uyvy"},     {"BM_Convert/uyvy_to_v210", "uyvy_to_v210"},
                {"BM_Convert/v210_to_16bit", "v210_to_16bit"},   {"BM_Convert/v210_to_bgra", "v210_to_bgra"},
                {"BM_Convert/uyvy_to_bgra", "uyvy_to_bgra"},     {"BM_Convert/v210_to_r210", "v210_to_r210"},
                {"BM_Convert/uyvy16_to_r210", "uyvy16_to_r210"}, {"BM_Convert/r210_to_v210", "r210_to_v210"},
                {"BM_Scale/v210", "scale_v210"},                 {"BM_Scale/uyvy", "scale_uyvy"}};
    const std::string best = "/simd:" + std::to_string(int(videoSimdBest()));
    std::vector<peer_ratio::RatioCase> cases;
    for (const auto& job : jobs)
        for (const char* uhd : {"0", "1"})
            cases.push_back({job.ours + best + "/uhd:" + uhd, std::string("BM_Ffmpeg/") + job.peer + "/uhd:" + uhd,
                             job.peer + std::string(uhd[0] == '1' ? " UHD" : " 1080p")});
    return peer_ratio::runPrintingRatios(argc, argv, cases, "FFmpeg's time over ours");
}
