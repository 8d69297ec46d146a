#include "decode/RoviAVCIdecoder.h"

#include "base/TessarayDbg.h"
#include "utils/FrameGeometry.h"
#include "utils/V210Pack.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <vector>

struct RoviAVCIdecoder::Stream {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    Stream()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        context = codec ? avcodec_alloc_context3(codec) : nullptr;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!context || !packet || !frame)
            return;
        // One thread: the decoder then reports the damage it finds in any slice, which fails
        // the unit instead of being concealed.
        context->thread_count = 1;
        context->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
        // Nothing much larger than DCI 4K, the largest raster the system records, is allocated
        // for; the margin takes the coded size of whole macroblock rows and aligned lines.
        context->max_pixels = int64_t{4096 + 64} * (2160 + 32);
        if (avcodec_open2(context, codec, nullptr) < 0)
            avcodec_free_context(&context);
    }
    ~Stream()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool ready() const { return context && packet && frame; }

    // The unit's picture in `frame`; false when it does not decode cleanly. The stream is
    // drained after every unit, so a picture never comes out for a later unit.
    bool decodeUnit(const uint8_t* data, size_t size)
    {
        if (size == 0 || size > size_t(INT32_MAX) || av_new_packet(packet, int(size)) < 0)
            return false;
        std::memcpy(packet->data, data, size);
        const bool sent = avcodec_send_packet(context, packet) == 0;
        av_packet_unref(packet);
        bool pictured = sent && avcodec_send_packet(context, nullptr) == 0
                        && avcodec_receive_frame(context, frame) == 0;
        if (pictured && frame->decode_error_flags) {
            av_frame_unref(frame);
            pictured = false;
        }
        avcodec_flush_buffers(context);
        return pictured;
    }
};

namespace {

// Coded width to display width: class 50 codes 1920 as 1440 and 1280 as 960.
int32_t displayWidthOf(int32_t codedWidth)
{
    return codedWidth == 1440 ? 1920 : codedWidth == 960 ? 1280 : codedWidth;
}

const uint16_t* planeLine(const AVFrame& frame, int plane, int32_t line)
{
    return reinterpret_cast<const uint16_t*>(frame.data[plane] + ptrdiff_t(line) * frame.linesize[plane]);
}

// Each run of three samples s0 s1 s2 becomes s0 s1 s2 (s0 + s1 + 2 s2) / 4; `count` is a
// multiple of 3.
void stretchThreeToFour(const uint16_t* in, int32_t count, uint16_t* out)
{
    for (int32_t i = 0; i < count; i += 3, in += 3, out += 4) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
        out[3] = uint16_t((in[0] + in[1] + 2 * in[2]) / 4);
    }
}

void pack422(const AVFrame& frame, uint8_t* destination, size_t pitch, int32_t lines)
{
    for (int32_t y = 0; y < lines; ++y)
        packV210Line(planeLine(frame, 0, y), planeLine(frame, 1, y), planeLine(frame, 2, y), frame.width,
                     destination + size_t(y) * pitch);
}

void pack420Stretched(const AVFrame& frame, uint8_t* destination, size_t pitch, int32_t lines, int32_t width)
{
    const size_t chromaWidth = size_t(width / 2);
    std::vector<uint16_t> luma(static_cast<size_t>(width)), cb(chromaWidth), cr(chromaWidth);
    for (int32_t y = 0; y < lines; ++y) {
        stretchThreeToFour(planeLine(frame, 0, y), frame.width, luma.data());
        stretchThreeToFour(planeLine(frame, 1, y / 2), frame.width / 2, cb.data());
        stretchThreeToFour(planeLine(frame, 2, y / 2), frame.width / 2, cr.data());
        packV210Line(luma.data(), cb.data(), cr.data(), width, destination + size_t(y) * pitch);
    }
}

} // namespace

RoviAVCIdecoder::RoviAVCIdecoder(bool xavc) : m_xavc(xavc), m_stream(std::make_unique<Stream>())
{
    if (!m_stream->ready())
        TSY_LOG("AVC-Intra decoder: the H.264 decoder could not be made\n");
}

RoviAVCIdecoder::~RoviAVCIdecoder() = default;

bool RoviAVCIdecoder::decode(const uint8_t* data, size_t size, uint8_t* destination, int32_t width, int32_t lines)
{
    if (!data || !destination || !m_stream->ready() || !m_stream->decodeUnit(data, size))
        return false;
    const AVFrame& frame = *m_stream->frame;
    const int32_t displayWidth = displayWidthOf(frame.width);
    const bool planar422 = frame.format == AV_PIX_FMT_YUV422P10;
    const bool stretched420 = frame.format == AV_PIX_FMT_YUV420P10 && displayWidth != frame.width;
    bool packed = false;
    if (displayWidth == width && frame.height == lines && (planar422 || stretched420)) {
        if (!m_sawPicture)
            m_progressive = !frame.interlaced_frame;
        m_sawPicture = true;
        const size_t pitch = size_t(getPitch(TsyPixelFormat::YUV10, width));
        if (planar422)
            pack422(frame, destination, pitch, lines);
        else
            pack420Stretched(frame, destination, pitch, lines, width);
        packed = true;
    } else {
        TSY_LOG("AVC-Intra decoder: a %dx%d picture of format %d does not fit a %dx%d v210 picture\n", frame.width,
                frame.height, frame.format, width, lines);
    }
    av_frame_unref(m_stream->frame);
    return packed;
}
