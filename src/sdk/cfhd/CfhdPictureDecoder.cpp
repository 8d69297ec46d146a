#include "sdk/cfhd/CfhdPictureDecoder.h"

#include "sdk/cfhd/CfhdSample.h"
#include "utils/V210Pack.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstring>

namespace cfhd {

namespace {

// The decoder takes pictures up to DCI 4K (4096x2160), the largest raster the system records:
// libavcodec is held to that many pixels, so a sample that declares a larger picture is refused
// rather than allocated for. FFmpeg's cfhd decoder checks each frame at its width rounded up to
// 64 plus 512 columns.
constexpr int64_t kMaxPixels = (int64_t{4096} + 512) * 2160;

const uint16_t* planeLine(const AVFrame& frame, int plane, int32_t line)
{
    return reinterpret_cast<const uint16_t*>(frame.data[plane] + ptrdiff_t(line) * frame.linesize[plane]);
}

// A sample of `bits` bits at 8 or 10, rounded.
uint32_t narrowed(uint16_t sample, int bits, int to)
{
    const int shift = bits - to;
    return std::min<uint32_t>((uint32_t(sample) + (1u << (shift - 1))) >> shift, (1u << to) - 1);
}

void write2vuy(const AVFrame& frame, uint8_t* output, int32_t pitch)
{
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint16_t *luma = planeLine(frame, 0, y), *cb = planeLine(frame, 1, y), *cr = planeLine(frame, 2, y);
        uint8_t* line = output + ptrdiff_t(y) * pitch;
        for (int32_t x = 0; x < frame.width; ++x) {
            line[2 * x] = uint8_t(narrowed(x % 2 ? cr[x / 2] : cb[x / 2], 10, 8));
            line[2 * x + 1] = uint8_t(narrowed(luma[x], 10, 8));
        }
    }
}

void writeV210(const AVFrame& frame, uint8_t* output, int32_t pitch)
{
    for (int32_t y = 0; y < frame.height; ++y)
        packV210Line(planeLine(frame, 0, y), planeLine(frame, 1, y), planeLine(frame, 2, y), frame.width,
                     output + ptrdiff_t(y) * pitch);
}

// r210: big-endian words with R in bits 20-29, G 10-19, B 0-9; the planes are G, B, R.
void writeR210(const AVFrame& frame, uint8_t* output, int32_t pitch)
{
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint16_t *g = planeLine(frame, 0, y), *b = planeLine(frame, 1, y), *r = planeLine(frame, 2, y);
        uint8_t* line = output + ptrdiff_t(y) * pitch;
        for (int32_t x = 0; x < frame.width; ++x) {
            const uint32_t word = narrowed(r[x], 12, 10) << 20 | narrowed(g[x], 12, 10) << 10 | narrowed(b[x], 12, 10);
            line[4 * x] = uint8_t(word >> 24), line[4 * x + 1] = uint8_t(word >> 16);
            line[4 * x + 2] = uint8_t(word >> 8), line[4 * x + 3] = uint8_t(word);
        }
    }
}

} // namespace

PictureDecoder::~PictureDecoder()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_context);
}

bool PictureDecoder::decode(const uint8_t* sample, size_t size)
{
    if (!m_context) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CFHD);
        m_context = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!m_context)
            return false;
        m_context->max_pixels = kMaxPixels;
        m_context->thread_count = 1; // one picture out for each sample in
        if (avcodec_open2(m_context, codec, nullptr) < 0) {
            avcodec_free_context(&m_context);
            return false;
        }
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    if (!m_packet || !m_frame || !sample || size == 0 || size > size_t(INT32_MAX)
        || av_new_packet(m_packet, int(size)) < 0)
        return false;
    std::memcpy(m_packet->data, sample, size);
    av_frame_unref(m_frame);
    const bool decoded = avcodec_send_packet(m_context, m_packet) == 0 && avcodec_receive_frame(m_context, m_frame) == 0;
    av_packet_unref(m_packet);
    if (!decoded)
        av_frame_unref(m_frame);
    return decoded;
}

int32_t PictureDecoder::width() const
{
    return m_frame ? m_frame->width : 0;
}

int32_t PictureDecoder::height() const
{
    return m_frame ? m_frame->height : 0;
}

bool PictureDecoder::write(uint32_t format, uint8_t* output, int32_t pitch) const
{
    if (!m_frame || !m_frame->data[0] || !output)
        return false;
    const bool yuv = m_frame->format == AV_PIX_FMT_YUV422P10;
    const bool rgb = m_frame->format == AV_PIX_FMT_GBRP12 || m_frame->format == AV_PIX_FMT_GBRAP12;
    if (yuv && format == fourCC("2vuy"))
        write2vuy(*m_frame, output, pitch);
    else if (yuv && format == fourCC("v210"))
        writeV210(*m_frame, output, pitch);
    else if (rgb && format == fourCC("r210"))
        writeR210(*m_frame, output, pitch);
    else
        return false;
    return true;
}

} // namespace cfhd
