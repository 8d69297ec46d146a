#pragma once
// What the intra-codec benchmarks share: a textured 8-bit 4:2:2 test picture (UYVY, v210 and
// planar for FFmpeg), a loop over one of our encoders and a loop over an FFmpeg encoder, each
// reporting frames per second.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrameBuffer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace encode_bench {

inline std::shared_ptr<TessarayAllocator> allocator()
{
    static AlignedAllocator inner;
    static const auto cache = std::make_shared<TessarayCachedAllocator>(&inner, uint64_t(1) << 30, "intra");
    return cache;
}

// An 8-bit 4:2:2 picture (UYVY) with texture and noise, and the same in planes for FFmpeg.
struct Picture {
    Picture(int width, int height, AVPixelFormat planarFormat);
    ~Picture() { av_frame_free(&planar); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    std::vector<uint8_t> uyvy;
    std::vector<uint8_t> v210;
    AVFrame* planar = nullptr;
};

inline Picture::Picture(int width, int height, AVPixelFormat planarFormat)
{
    std::mt19937 noise(1600);
    uyvy.resize(size_t(width) * size_t(height) * 2);
    const int pitch = (width + 47) / 48 * 128;
    v210.assign(size_t(pitch) * size_t(height), 0);
    planar = av_frame_alloc();
    planar->format = planarFormat;
    planar->width = width;
    planar->height = height;
    av_frame_get_buffer(planar, 0);
    const bool tenBit = planarFormat == AV_PIX_FMT_YUV422P10LE;
    for (int y = 0; y < height; ++y) {
        uint8_t* line = uyvy.data() + size_t(y) * size_t(width) * 2;
        std::vector<uint32_t> samples;
        for (int x = 0; x < width; x += 2) {
            const uint8_t s[4] = {uint8_t(96 + (x + y) % 64), uint8_t(16 + (x * 3 + y) % 200 + noise() % 16),
                                  uint8_t(160 - (x - y) % 64), uint8_t(16 + (x * 3 + 3 + y) % 200 + noise() % 16)};
            for (int k = 0; k < 4; ++k) {
                line[2 * x + k] = s[k];
                samples.push_back(uint32_t(s[k]) << 2);
            }
            auto put = [&](int plane, int i, uint8_t v) {
                uint8_t* row = planar->data[plane] + y * planar->linesize[plane];
                if (tenBit)
                    reinterpret_cast<uint16_t*>(row)[i] = uint16_t(v << 2);
                else
                    row[i] = v;
            };
            put(1, x / 2, s[0]);
            put(0, x, s[1]);
            put(2, x / 2, s[2]);
            put(0, x + 1, s[3]);
        }
        uint8_t* v210Line = v210.data() + size_t(y) * size_t(pitch);
        for (size_t w = 0; w * 3 < samples.size(); ++w) {
            uint32_t word = 0;
            for (size_t k = 0; k < 3 && w * 3 + k < samples.size(); ++k)
                word |= samples[w * 3 + k] << (10 * k);
            for (int b = 0; b < 4; ++b)
                v210Line[4 * w + b] = uint8_t(word >> (8 * b));
        }
    }
}

template <class Encoder>
void encodeLoop(benchmark::State& state, Encoder& encoder, const std::vector<uint8_t>& picture)
{
    if (!encoder.open(false)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    for (auto _ : state) {
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator());
        uint32_t size = 0;
        if (encoder.encodeRaw(picture.data(), output, size, 0, "", 0) != 1)
            state.SkipWithError("a frame failed");
        benchmark::DoNotOptimize(size);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// libavcodec's mpeg2video encoder set for IMX 50 (D-10): intra only at a constant 50 Mbit/s, DC
// precision 10 bits, fine quantisers, interlaced coding, the intra VLC and non-linear scale.
inline void configureD10(AVCodecContext* context)
{
    context->bit_rate = context->rc_min_rate = context->rc_max_rate = 50000000;
    context->rc_buffer_size = context->rc_initial_buffer_occupancy = 2000000;
    context->gop_size = 0;
    context->max_b_frames = 0;
    context->intra_dc_precision = 2;
    context->qmin = 1;
    context->qmax = 12;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY | AV_CODEC_FLAG_INTERLACED_DCT;
    av_opt_set(context->priv_data, "intra_vlc", "1", 0);
    av_opt_set(context->priv_data, "non_linear_quant", "1", 0);
}

inline void ffmpegLoop(benchmark::State& state, const char* name, AVFrame* frame, AVDictionary* options,
                void (*configure)(AVCodecContext*))
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context) {
        state.SkipWithError("FFmpeg lacks the encoder");
        av_dict_free(&options);
        return;
    }
    context->width = frame->width;
    context->height = frame->height;
    context->pix_fmt = AVPixelFormat(frame->format);
    context->time_base = {1, 25};
    configure(context);
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    if (opened < 0) {
        state.SkipWithError("FFmpeg cannot open the encoder");
    } else {
        int64_t pts = 0;
        for (auto _ : state) {
            frame->pts = pts++;
            avcodec_send_frame(context, frame);
            while (avcodec_receive_packet(context, packet) == 0)
                av_packet_unref(packet);
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

} // namespace encode_bench
