#include "sdk/cfhd/CfhdCoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace cfhd {

namespace {

constexpr uint32_t k2vuy = fourCC("2vuy");
constexpr uint32_t kV210 = fourCC("v210");
constexpr uint32_t kR210 = fourCC("r210");

// The library's qualities (1 low ... 5 film scan 2, 0x4000005 film scan 3) onto FFmpeg's
// quantiser levels (12 low ... 0 finest).
int ffmpegQuality(int32_t quality)
{
    switch (quality) {
    case 1: return 12;
    case 2: return 10;
    case 3: return 8;
    case 4: return 6;
    case 5: return 3;
    case 0x4000005: return 1;
    default: return 6;
    }
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

} // namespace

Coder::~Coder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

bool Coder::prepare(const CoderSettings& settings)
{
    const bool rgb = settings.inputFormat == kR210;
    if (settings.inputFormat != k2vuy && settings.inputFormat != kV210 && !rgb)
        return false;
    if (settings.encodedFormat != (rgb ? 1 : 0))
        return false;
    if (settings.width < 16 || settings.height < 16 || settings.width > 8192 || settings.height > 8192
        || settings.width % 2)
        return false;
    // FFmpeg's cfhd coder makes samples its decoder reads for heights in whole 16-line rows and
    // for the 1080-line HD rasters; on others (486-line NTSC among them) it fails or crashes.
    if (settings.height % 16 != 0 && !(settings.height == 1080 && settings.width >= 960))
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_CFHD);
    if (!codec)
        return false;
    avcodec_free_context(&m_context);
    m_context = avcodec_alloc_context3(codec);
    if (!m_frame)
        m_frame = av_frame_alloc();
    if (!m_packet)
        m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet)
        return false;
    m_context->width = settings.width;
    m_context->height = settings.height;
    m_context->pix_fmt = rgb ? AV_PIX_FMT_GBRP12 : AV_PIX_FMT_YUV422P10;
    m_context->time_base = {1, 25};
    m_context->thread_count = 1;
    av_opt_set_int(m_context->priv_data, "quality", ffmpegQuality(settings.quality), 0);
    av_frame_unref(m_frame);
    m_frame->format = m_context->pix_fmt;
    m_frame->width = settings.width;
    m_frame->height = settings.height;
    if (avcodec_open2(m_context, codec, nullptr) < 0 || av_frame_get_buffer(m_frame, 0) < 0) {
        avcodec_free_context(&m_context);
        return false;
    }
    m_settings = settings;
    return true;
}

size_t Coder::pictureBytes(int32_t pitch) const
{
    return size_t(pitch) * size_t(m_settings.height);
}

void Coder::convert(const uint8_t* data, int32_t pitch)
{
    const int width = m_settings.width;
    for (int y = 0; y < m_settings.height; ++y) {
        const uint8_t* line = data + ptrdiff_t(y) * pitch;
        auto* p0 = reinterpret_cast<uint16_t*>(m_frame->data[0] + ptrdiff_t(y) * m_frame->linesize[0]);
        auto* p1 = reinterpret_cast<uint16_t*>(m_frame->data[1] + ptrdiff_t(y) * m_frame->linesize[1]);
        auto* p2 = reinterpret_cast<uint16_t*>(m_frame->data[2] + ptrdiff_t(y) * m_frame->linesize[2]);
        if (m_settings.inputFormat == k2vuy) {
            // 8-bit samples widened to 10 bits.
            for (int x = 0; x < width; x += 2) {
                p1[x / 2] = uint16_t(line[2 * x] << 2);
                p0[x] = uint16_t(line[2 * x + 1] << 2);
                p2[x / 2] = uint16_t(line[2 * x + 2] << 2);
                p0[x + 1] = uint16_t(line[2 * x + 3] << 2);
            }
        } else if (m_settings.inputFormat == kV210) {
            // Six pixels in four words: Cb Y Cr, Y Cb Y, Cr Y Cb, Y Cr Y.
            uint16_t samples[12];
            for (int x = 0; x < width; x += 6) {
                const uint8_t* group = line + (x / 6) * 16;
                for (int w = 0; w < 4; ++w) {
                    const uint32_t word = le32(group + 4 * w);
                    for (int k = 0; k < 3; ++k)
                        samples[3 * w + k] = uint16_t((word >> (10 * k)) & 0x3FF);
                }
                for (int k = 0; k < 6 && x + k < width; k += 2) {
                    p1[(x + k) / 2] = samples[2 * k];
                    p0[x + k] = samples[2 * k + 1];
                    p2[(x + k) / 2] = samples[2 * k + 2];
                    p0[x + k + 1] = samples[2 * k + 3];
                }
            }
        } else {
            // r210: R bits 20-29, G 10-19, B 0-9 of a big-endian word, widened to 12 bits; the
            // planes of the coder are G, B, R.
            for (int x = 0; x < width; ++x) {
                const uint32_t word = be32(line + 4 * x);
                p0[x] = uint16_t(((word >> 10) & 0x3FF) << 2);
                p1[x] = uint16_t((word & 0x3FF) << 2);
                p2[x] = uint16_t(((word >> 20) & 0x3FF) << 2);
            }
        }
    }
}

bool Coder::encode(const uint8_t* data, int32_t pitch, const std::vector<MetadataTuple>& metadata,
                   std::vector<uint8_t>& sample)
{
    if (!m_context || !data || av_frame_make_writable(m_frame) < 0)
        return false;
    convert(data, pitch);
    m_frame->pts = m_pts++;
    if (avcodec_send_frame(m_context, m_frame) < 0 || avcodec_receive_packet(m_context, m_packet) < 0)
        return false;

    // The header segments, then the container of the metadata chunk and the rest of the sample.
    const uint8_t* coded = m_packet->data;
    const size_t codedSize = size_t(m_packet->size);
    const size_t split = segmentBoundaryAfter(coded, codedSize, 32);
    if (split == 0) {
        av_packet_unref(m_packet);
        return false;
    }
    std::vector<uint8_t> chunk;
    appendMetadataChunk(chunk, metadata);
    const size_t containerWords = (chunk.size() + codedSize - split) / 4;
    sample.clear();
    sample.reserve(codedSize + chunk.size() + 4);
    sample.insert(sample.end(), coded, coded + split);
    appendSegment(sample, int16_t(-((kContainerLast & 0xFF00) | int(containerWords >> 16))),
                  uint16_t(containerWords & 0xFFFF));
    sample.insert(sample.end(), chunk.begin(), chunk.end());
    sample.insert(sample.end(), coded + split, coded + codedSize);
    av_packet_unref(m_packet);
    return containerWords <= 0xFFFFFF;
}

} // namespace cfhd
