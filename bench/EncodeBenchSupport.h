#pragma once
// What the intra-codec benchmarks share: a textured 8-bit 4:2:2 test picture (UYVY, v210 and
// planar), a loop over one of our encoders and a loop over an FFmpeg encoder, each reporting
// frames per second. The FFmpeg loop is given the same packed picture as ours and turns it into
// its coder's planes and raster inside the loop (libavcodec's v210 decoder, libswscale), as ours
// does; the program prints its time over ours ("ratio") after the runs. Both encoders are opened,
// and code one picture, before the clock runs.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrameBuffer.h"
#include "PeerRatio.h"
#include "V210Packing.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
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

    int width, height;
    std::vector<uint8_t> uyvy;
    std::vector<uint8_t> v210;
    AVFrame* planar = nullptr;
};

inline Picture::Picture(int width, int height, AVPixelFormat planarFormat) : width(width), height(height)
{
    std::mt19937 noise(1600);
    uyvy.resize(size_t(width) * size_t(height) * 2);
    const int pitch = v210Pitch(width);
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
        packV210Line(samples.data(), samples.size(), v210.data() + size_t(y) * size_t(pitch));
    }
}

// One picture an iteration, one coded frame on both sides.
template <class Encoder>
void encodeLoop(benchmark::State& state, Encoder& encoder, const std::vector<uint8_t>& picture)
{
    const auto encode = [&] {
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator());
        uint32_t size = 0;
        const bool coded = encoder.encodeRaw(picture.data(), output, size, 0, "", 0) == 1;
        benchmark::DoNotOptimize(size);
        return coded;
    };
    if (!encoder.open(false)) {
        state.SkipWithError("the encoder does not open");
        return;
    }
    if (const auto clock = peer_ratio::timeCoding(state, encode))
        peer_ratio::countFrames(state, *clock);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The packed picture ours is given, in the planes and raster of the peer's coder: v210 goes
// through libavcodec's v210 decoder (10-bit planes), UYVY through libswscale, which also brings
// the v210 decoder's planes to another format or raster when the coder asks for one.
class PeerInput {
public:
    enum Packing { Uyvy, V210 };
    // An SD raster as our SD coders are handed it: its last `pictureLines` lines hold the picture,
    // the `intervalLines` above them the interval lines (every sample 16), any lines above those
    // are black.
    struct SdRaster {
        int intervalLines, pictureLines;
    };

    PeerInput(const Picture& picture, Packing packing, AVPixelFormat format, int width, int height);
    // The UYVY 1080-line picture reduced field by field onto `sd` with libswscale's Lanczos
    // reduction (three lobes widened by the ratio, chroma sited on the even pixels: ours in kind),
    // the first field on the even lines, as ours reduces it.
    PeerInput(const Picture& picture, AVPixelFormat format, int width, int height, SdRaster sd);
    ~PeerInput();
    PeerInput(const PeerInput&) = delete;
    PeerInput& operator=(const PeerInput&) = delete;

    AVPixelFormat format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The picture for the next send, in a frame no coder still holds; null on a failure.
    AVFrame* next();

private:
    static constexpr int kFrames = 8; // more than any coder's frame threads hold at once
    AVFrame* writableFrame();
    AVFrame* reducedOntoSd();

    const Picture& m_picture;
    Packing m_packing;
    AVPixelFormat m_format;
    int m_width, m_height;
    SdRaster m_sd{0, 0};
    AVCodecContext* m_unpacker = nullptr;
    AVPacket* m_packed = nullptr;
    AVPacket* m_sent = nullptr;
    AVFrame* m_unpacked = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<AVFrame*> m_frames;
};

inline PeerInput::PeerInput(const Picture& picture, Packing packing, AVPixelFormat format, int width, int height)
    : m_picture(picture), m_packing(packing), m_format(format), m_width(width), m_height(height)
{
    if (packing == V210) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_V210);
        m_unpacker = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (m_unpacker) {
            m_unpacker->width = picture.width;
            m_unpacker->height = picture.height;
            if (avcodec_open2(m_unpacker, codec, nullptr) < 0)
                avcodec_free_context(&m_unpacker);
        }
        m_packed = av_packet_alloc();
        m_sent = av_packet_alloc();
        m_unpacked = av_frame_alloc();
        if (av_new_packet(m_packed, int(picture.v210.size())) == 0)
            std::copy(picture.v210.begin(), picture.v210.end(), m_packed->data);
    }
    for (int n = 0; n < kFrames; ++n) {
        AVFrame* frame = av_frame_alloc();
        frame->format = format;
        frame->width = width;
        frame->height = height;
        av_frame_get_buffer(frame, 0);
        m_frames.push_back(frame);
    }
}

inline PeerInput::PeerInput(const Picture& picture, AVPixelFormat format, int width, int height, SdRaster sd)
    : PeerInput(picture, Uyvy, format, width, height)
{
    m_sd = sd;
    m_scaler = sws_alloc_context();
    const struct {
        const char* name;
        int64_t value;
    } options[] = {{"srcw", picture.width},          {"srch", picture.height / 2},  {"src_format", AV_PIX_FMT_UYVY422},
                   {"dstw", width},                  {"dsth", sd.pictureLines / 2}, {"dst_format", format},
                   {"sws_flags", SWS_LANCZOS},       {"src_h_chr_pos", 0},          {"dst_h_chr_pos", 0},
                   {"threads", 1}};
    bool set = m_scaler != nullptr;
    for (const auto& o : options)
        set = set && av_opt_set_int(m_scaler, o.name, o.value, 0) >= 0;
    if (!set || sws_init_context(m_scaler, nullptr, nullptr) < 0) {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
    }
}

inline PeerInput::~PeerInput()
{
    for (AVFrame*& frame : m_frames)
        av_frame_free(&frame);
    sws_freeContext(m_scaler);
    av_frame_free(&m_unpacked);
    av_packet_free(&m_sent);
    av_packet_free(&m_packed);
    avcodec_free_context(&m_unpacker);
}

inline AVFrame* PeerInput::writableFrame()
{
    for (AVFrame* frame : m_frames)
        if (av_frame_is_writable(frame))
            return frame;
    return av_frame_make_writable(m_frames.front()) == 0 ? m_frames.front() : nullptr;
}

inline AVFrame* PeerInput::reducedOntoSd()
{
    AVFrame* frame = writableFrame();
    if (!m_scaler || !frame)
        return nullptr;
    const int top = m_height - m_sd.pictureLines, black = top - m_sd.intervalLines;
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < top; ++y)
            std::fill_n(frame->data[plane] + y * frame->linesize[plane], plane ? m_width / 2 : m_width,
                        uint8_t(y < black && plane ? 128 : 16));
    const int pitch = m_picture.width * 2;
    const int sourcePitch[1] = {2 * pitch};
    const int pitches[3] = {2 * frame->linesize[0], 2 * frame->linesize[1], 2 * frame->linesize[2]};
    for (int field = 0; field < 2; ++field) {
        const uint8_t* const source[1] = {m_picture.uyvy.data() + field * pitch};
        uint8_t* const destination[3] = {frame->data[0] + (top + field) * frame->linesize[0],
                                         frame->data[1] + (top + field) * frame->linesize[1],
                                         frame->data[2] + (top + field) * frame->linesize[2]};
        sws_scale(m_scaler, source, sourcePitch, 0, m_picture.height / 2, destination, pitches);
    }
    return frame;
}

inline AVFrame* PeerInput::next()
{
    if (m_sd.pictureLines > 0)
        return reducedOntoSd();
    const uint8_t* const* source = nullptr;
    const int* pitches = nullptr;
    const uint8_t* packedRows[1] = {m_picture.uyvy.data()};
    const int packedPitch[1] = {m_picture.width * 2};
    AVPixelFormat sourceFormat = AV_PIX_FMT_UYVY422;
    if (m_packing == V210) {
        av_frame_unref(m_unpacked);
        if (!m_unpacker || av_packet_ref(m_sent, m_packed) < 0)
            return nullptr;
        const int sent = avcodec_send_packet(m_unpacker, m_sent);
        av_packet_unref(m_sent);
        if (sent < 0 || avcodec_receive_frame(m_unpacker, m_unpacked) < 0)
            return nullptr;
        if (m_unpacked->format == m_format && m_unpacked->width == m_width && m_unpacked->height == m_height)
            return m_unpacked;
        source = m_unpacked->data;
        pitches = m_unpacked->linesize;
        sourceFormat = AVPixelFormat(m_unpacked->format);
    } else {
        source = packedRows;
        pitches = packedPitch;
    }
    m_scaler = sws_getCachedContext(m_scaler, m_picture.width, m_picture.height, sourceFormat, m_width, m_height,
                                    m_format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVFrame* frame = writableFrame();
    if (!m_scaler || !frame)
        return nullptr;
    sws_scale(m_scaler, source, pitches, 0, m_picture.height, frame->data, frame->linesize);
    return frame;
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

// `sameSettings`, when given, checks the first packet against what ours codes with.
inline void ffmpegLoop(benchmark::State& state, const char* name, PeerInput& input, AVDictionary* options,
                       void (*configure)(AVCodecContext*), bool (*sameSettings)(const AVPacket&) = nullptr)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context) {
        state.SkipWithError("FFmpeg lacks the encoder");
        av_dict_free(&options);
        return;
    }
    context->width = input.width();
    context->height = input.height();
    context->pix_fmt = input.format();
    context->time_base = {1, 25};
    configure(context);
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    int64_t pts = 0;
    bool checked = false, same = true;
    const auto encode = [&] {
        AVFrame* frame = input.next();
        if (!frame)
            return false;
        frame->pts = pts++;
        // A fixed quantiser is taken from each frame, as the ffmpeg program sets it.
        frame->quality = (context->flags & AV_CODEC_FLAG_QSCALE) ? context->global_quality : 0;
        if (avcodec_send_frame(context, frame) < 0)
            return false;
        while (avcodec_receive_packet(context, packet) == 0) {
            if (sameSettings && !checked) {
                same = sameSettings(*packet);
                checked = true;
            }
            av_packet_unref(packet);
        }
        return true;
    };
    if (opened < 0) {
        state.SkipWithError("FFmpeg cannot open the encoder");
    } else if (const auto clock = peer_ratio::timeCoding(state, encode)) {
        // Frames still in the coder's threads are part of the work.
        avcodec_send_frame(context, nullptr);
        while (avcodec_receive_packet(context, packet) == 0)
            av_packet_unref(packet);
        peer_ratio::countFrames(state, *clock);
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        if (!same)
            state.SkipWithError("FFmpeg coded with other settings than ours");
    }
    av_packet_free(&packet);
    // Given matrices are the caller's; libavcodec does not free every one with the context.
    av_freep(&context->intra_matrix);
    av_freep(&context->chroma_intra_matrix);
    avcodec_free_context(&context);
}

} // namespace encode_bench
