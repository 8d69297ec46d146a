#pragma once
// A peer decoder's planes packed into the picture our decoders give, so that both sides deliver
// the same bytes: 2vuy (Cb Y Cr Y) rows through libswscale, v210 through libswscale to 10-bit
// planes of the target size (when the decoder's differ) and libavcodec's v210 encoder, which is
// where FFmpeg packs v210.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <vector>

class PeerPacker {
public:
    enum Packing { TwoVuy, V210 };

    PeerPacker(Packing packing, int width, int height);
    ~PeerPacker();
    PeerPacker(const PeerPacker&) = delete;
    PeerPacker& operator=(const PeerPacker&) = delete;

    // False when a step fails.
    bool pack(const AVFrame* planes);

private:
    Packing m_packing;
    int m_width, m_height;
    SwsContext* m_scaler = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVPacket* m_packet = av_packet_alloc();
    AVFrame* m_scaled = av_frame_alloc(); // v210: the 10-bit planes at the target size
    std::vector<uint8_t> m_rows; // 2vuy
};

inline PeerPacker::PeerPacker(Packing packing, int width, int height)
    : m_packing(packing), m_width(width), m_height(height)
{
    if (packing == TwoVuy) {
        m_rows.resize(size_t(width) * 2 * size_t(height));
        return;
    }
    m_scaled->format = AV_PIX_FMT_YUV422P10LE;
    m_scaled->width = width;
    m_scaled->height = height;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_V210);
    if (av_frame_get_buffer(m_scaled, 0) < 0 || !codec || !(m_encoder = avcodec_alloc_context3(codec)))
        return;
    m_encoder->width = width;
    m_encoder->height = height;
    m_encoder->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    m_encoder->time_base = {1, 25};
    if (avcodec_open2(m_encoder, codec, nullptr) < 0)
        avcodec_free_context(&m_encoder);
}

inline PeerPacker::~PeerPacker()
{
    av_frame_free(&m_scaled);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_encoder);
    sws_freeContext(m_scaler);
}

inline bool PeerPacker::pack(const AVFrame* planes)
{
    const bool direct = m_packing == V210 && planes->format == AV_PIX_FMT_YUV422P10LE && planes->width == m_width
                        && planes->height == m_height;
    if (!direct) {
        const AVPixelFormat target = m_packing == V210 ? AV_PIX_FMT_YUV422P10LE : AV_PIX_FMT_UYVY422;
        m_scaler = sws_getCachedContext(m_scaler, planes->width, planes->height, AVPixelFormat(planes->format),
                                        m_width, m_height, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
        uint8_t* rows[1] = {m_rows.data()};
        const int pitch[1] = {m_width * 2};
        uint8_t* const* destination = m_packing == V210 ? m_scaled->data : rows;
        const int* pitches = m_packing == V210 ? m_scaled->linesize : pitch;
        if (!m_scaler || sws_scale(m_scaler, planes->data, planes->linesize, 0, planes->height, destination, pitches) <= 0)
            return false;
        if (m_packing == TwoVuy)
            return true;
    }
    if (!m_encoder || avcodec_send_frame(m_encoder, direct ? planes : m_scaled) < 0
        || avcodec_receive_packet(m_encoder, m_packet) < 0)
        return false;
    av_packet_unref(m_packet);
    return true;
}
