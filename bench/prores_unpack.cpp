// The encoder's input stage on a 1080p frame: every macroblock row prepared (row conversion or
// chroma filter where the source needs one) and every macroblock unpacked into blocks, scalar
// references (argument 0) against the SSE4.1 twins (argument 1). Next to it, FFmpeg turning the
// same kind of frame into 16-bit (v210: 10-bit) planar pictures: its v210 decoder, and
// libswscale from UYVY, from 10-bit RGB in a little-endian word with two spare top bits (it reads
// neither "R10k" nor "r210") and from 16-bit big-endian RGBA (the "b64a" depth). Each FFmpeg
// row's time over that of the SSE4.1 twins on the same layout is printed after the runs ("ratio",
// above 1 when ours is faster).

#include "PeerRatio.h"
#include "prores/InputUnpackers.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"
#include "prores/SourceConversion.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

using namespace ProResPixelFormat;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMbColumns = kWidth / 16, kMbRows = (kHeight + 15) / 16;
// Groups of 48 pixels take 128 bytes, so 1920 pixels need 40 groups, 5120 bytes a line.
constexpr int32_t kV210Pitch = (kWidth + 47) / 48 * 128;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<uint8_t, Free>;

// The fixed seed gives every call the same byte sequence, so the scalar and SSE4.1 runs read
// identical pictures. Output buffers are made here too: filling them touches their pages before
// the timed loop starts.
Bytes randomBytes(size_t bytes)
{
    Bytes b(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64)));
    std::mt19937 rng(1);
    for (size_t i = 0; i < bytes; ++i)
        b.get()[i] = uint8_t(rng());
    return b;
}

void BM_UnpackFrame(benchmark::State& state, uint32_t fourcc, int32_t chroma, int32_t pitch, int32_t bytesPerPixel)
{
    // Set before the conversion and the unpacker are selected, and put back to false at the end
    // because the setting outlives this function. The early return happens only with argument 1,
    // when it is already false.
    setProResScalarOnly(state.range(0) == 0);
    if (state.range(0) == 1 && !proResSimdAvailable()) {
        state.SkipWithError("no SSE4.1");
        return;
    }
    const SourceConversion conversion = selectSourceConversion(fourcc, chroma);
    // The unpacker is chosen for the layout the conversion leaves behind, not for the source's own
    // fourcc, so the conversion has to be selected first.
    const UnpackerSelection unpacker = selectUnpacker(conversion.unpackFourcc, chroma, 1);
    const auto frame = randomBytes(size_t(pitch) * kHeight);
    const int32_t rowPitch = sourceConversionPitch(conversion, kWidth);
    const auto row = randomBytes(size_t(rowPitch) * 16);
    // A macroblock has 4 luma blocks plus 4 chroma blocks in 4:2:2 or 8 in 4:4:4. Each block is 64
    // values of 16 bits, the 128 bytes in the next size; the buffer holds one macroblock row and
    // is overwritten by the next.
    const int blocksPerMb = chroma == 3 ? 12 : 8;
    const auto blocks = randomBytes(size_t(kMbColumns) * blocksPerMb * 128);
    for (auto _ : state) {
        for (int my = 0; my < kMbRows; ++my) {
            const int lines = std::min(16, kHeight - 16 * my);
            const uint8_t* rowStart = frame.get() + ptrdiff_t(16 * my) * pitch;
            int32_t unpackPitch = pitch, unpackBytes = bytesPerPixel;
            // Start, pitch and bytes per pixel must change together, since from here on they
            // describe the converted row instead of the frame. v210 is registered with 0 bytes per
            // pixel, so its step between macroblocks can only come from the conversion; with 0
            // every macroblock would read the same place.
            if (conversion.convert) {
                conversion.convert(rowStart, pitch, row.get(), rowPitch, kWidth, lines, 1);
                rowStart = row.get();
                unpackPitch = rowPitch;
                unpackBytes = conversion.bytesPerPixel;
            }
            // Source and target advance by different steps: at 4 bytes per pixel macroblock 2
            // starts 16 * 2 * 4 = 128 bytes into the line, while its 4:2:2 blocks start 2 * 8 * 64
            // = 1024 values into the output.
            for (int mx = 0; mx < kMbColumns; ++mx)
                unpacker.kernel(rowStart + 16 * mx * unpackBytes,
                                reinterpret_cast<int16_t*>(blocks.get()) + mx * blocksPerMb * 64, lines, 16, unpackPitch,
                                unpacker.matrix);
        }
        // Makes the compiler assume that the blocks are read, so that it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    setProResScalarOnly(false);
}

// FFmpeg's free functions for contexts, frames and packets take the address of a pointer and null
// it. The deleter hands over its own parameter, so only that copy is nulled.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// FFmpeg's v210 decoder: a frame to planar 10-bit 4:2:2.
void BM_FfmpegV210Decoder(benchmark::State& state)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_V210);
    // Without a codec the context stays null, so the one check below also covers a missing
    // decoder.
    std::unique_ptr<AVCodecContext, CodecContextFree> ctx(codec ? avcodec_alloc_context3(codec) : nullptr);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!ctx || !packet || !frame) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    // Raw v210 data carries no picture size, so the decoder has to be told before it is opened.
    ctx->width = kWidth;
    ctx->height = kHeight;
    // One thread matches the unpacking loop, which runs on the calling thread, and rules out frame
    // threading, which would hold pictures back and make the receive straight after the send fail.
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    const auto v210 = randomBytes(size_t(kV210Pitch) * kHeight);
    for (auto _ : state) {
        // The packet only borrows these bytes: it has no buffer reference, so freeing it leaves
        // them to v210.
        packet->data = v210.get();
        packet->size = kV210Pitch * kHeight;
        if (avcodec_send_packet(ctx.get(), packet.get()) < 0 || avcodec_receive_frame(ctx.get(), frame.get()) < 0) {
            state.SkipWithError("decode failed");
            return;
        }
        av_frame_unref(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// libswscale: a packed frame to planar 16-bit.
void BM_Swscale(benchmark::State& state, AVPixelFormat from, int32_t pitch, AVPixelFormat to)
{
    // Both sizes are equal, so the run times the change of pixel format and not a resize.
    std::unique_ptr<SwsContext, SwsFree> sws(
        sws_getContext(kWidth, kHeight, from, kWidth, kHeight, to, SWS_POINT, nullptr, nullptr, nullptr));
    std::unique_ptr<AVFrame, FrameFree> out(av_frame_alloc());
    if (!sws || !out) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    // av_frame_get_buffer works out the planes from width, height and format, so all three must be
    // set before it is called.
    out->width = kWidth;
    out->height = kHeight;
    out->format = to;
    if (av_frame_get_buffer(out.get(), 64) < 0) {
        state.SkipWithError("FFmpeg setup failed");
        return;
    }
    const auto src = randomBytes(size_t(pitch) * kHeight);
    // Packed formats have a single plane; the remaining pointers and pitches are zero-initialised.
    const uint8_t* srcPlanes[4] = {src.get()};
    const int srcPitches[4] = {pitch};
    for (auto _ : state) {
        sws_scale(sws.get(), srcPlanes, srcPitches, 0, kHeight, out->data, out->linesize);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// The capture name and the argument form the benchmark's name, here BM_UnpackFrame/v210_422/1 for
// the SSE4.1 run. main pairs runs by these strings, so a renamed capture must be renamed there
// too.
BENCHMARK_CAPTURE(BM_UnpackFrame, v210_422, kV210, 2, kV210Pitch, 0)->Arg(0)->Arg(1);
BENCHMARK(BM_FfmpegV210Decoder);
BENCHMARK_CAPTURE(BM_UnpackFrame, 2vuy_422, k2vuy, 2, kWidth * 2, 2)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Swscale, uyvy_to_yuv422p16, AV_PIX_FMT_UYVY422, kWidth * 2, AV_PIX_FMT_YUV422P16LE);
BENCHMARK_CAPTURE(BM_UnpackFrame, R10k_422, kR10k, 2, kWidth * 4, 4)->Arg(0)->Arg(1);
// The same source layout is registered with chroma 2 and 3, since 4:4:4 fills 12 blocks a
// macroblock instead of 8; each has its own swscale peer with the matching planar format.
BENCHMARK_CAPTURE(BM_UnpackFrame, R10k_444, kR10k, 3, kWidth * 4, 4)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Swscale, x2rgb10le_to_yuv422p16, AV_PIX_FMT_X2RGB10LE, kWidth * 4, AV_PIX_FMT_YUV422P16LE);
BENCHMARK_CAPTURE(BM_Swscale, x2rgb10le_to_yuv444p16, AV_PIX_FMT_X2RGB10LE, kWidth * 4, AV_PIX_FMT_YUV444P16LE);
BENCHMARK_CAPTURE(BM_UnpackFrame, b64a_444, kB64a, 3, kWidth * 8, 8)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Swscale, rgba64be_to_yuv444p16, AV_PIX_FMT_RGBA64BE, kWidth * 8, AV_PIX_FMT_YUV444P16LE);

int main(int argc, char** argv)
{
    // Our side of each pair ends in /1, the SSE4.1 run; the scalar runs are measured but enter no
    // ratio.
    return peer_ratio::runPrintingRatios(
        argc, argv,
        {{"BM_UnpackFrame/v210_422/1", "BM_FfmpegV210Decoder", "v210 4:2:2"},
         {"BM_UnpackFrame/2vuy_422/1", "BM_Swscale/uyvy_to_yuv422p16", "2vuy 4:2:2"},
         {"BM_UnpackFrame/R10k_422/1", "BM_Swscale/x2rgb10le_to_yuv422p16", "R10k 4:2:2"},
         {"BM_UnpackFrame/R10k_444/1", "BM_Swscale/x2rgb10le_to_yuv444p16", "R10k 4:4:4"},
         {"BM_UnpackFrame/b64a_444/1", "BM_Swscale/rgba64be_to_yuv444p16", "b64a 4:4:4"}},
        "FFmpeg's frame time over the SSE4.1 twins'");
}
