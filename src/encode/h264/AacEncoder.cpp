#include "encode/h264/AacEncoder.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

constexpr int kSampleRate = 48000;
constexpr int kAdtsHeader = 7;
constexpr int kSampleRateIndex48k = 3;
constexpr int kMaxAdtsFrame = 0x1FFF; // 13-bit frame length

// One sample of `bytes` little-endian bytes as a float in [-1, 1).
float sampleAt(const uint8_t* p, int bytes)
{
    int32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= int32_t(uint32_t(p[i]) << (8 * (4 - bytes + i)));
    return float(value) / 2147483648.0f;
}

} // namespace

int getAdtsHeaderSize(const uint8_t* data, int32_t count)
{
    if (!data || count < kAdtsHeader)
        return 0;
    const int size = (data[1] & 0x01) ? 7 : 9; // protection_absent
    return count < size ? 0 : size;
}

namespace embedded_encoder {

aac_encoder::aac_encoder(int32_t channels, int32_t bitRate, int32_t bytesPerSample)
    : m_channels(channels), m_bytesPerSample(bytesPerSample)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    // ADTS has channel configurations 1 to 6 (and 8 channels as 7).
    if (!codec || channels < 1 || channels > 6 || bytesPerSample < 2 || bytesPerSample > 4) {
        TSY_LOG("aac_encoder: no AAC coding for %d channels of %d-byte samples\n", channels, bytesPerSample);
        return;
    }
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet)
        return;
    m_context->sample_rate = kSampleRate;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->bit_rate = bitRate;
    m_context->profile = FF_PROFILE_AAC_LOW;
    av_channel_layout_default(&m_context->ch_layout, channels);
    if (avcodec_open2(m_context, codec, nullptr) < 0) {
        TSY_LOG("aac_encoder: libavcodec refused %d channels at %d bit/s\n", channels, bitRate);
        return;
    }
    m_inputSamples = m_context->frame_size * channels;
    // The largest ADTS frame, four times over, as room for frames the caller has not taken.
    m_maxOutputBytes = 4 * (kAdtsHeader + 6144 / 8 * channels);
    m_outBuf.resize(size_t(m_maxOutputBytes));
    m_inBuf.resize(size_t(m_inputSamples) * size_t(bytesPerSample));
    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->nb_samples = m_context->frame_size;
    m_frame->sample_rate = kSampleRate;
    m_ready = av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout) == 0
              && av_frame_get_buffer(m_frame, 0) == 0;
}

aac_encoder::~aac_encoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

int aac_encoder::encode(const void* input)
{
    if (!m_ready || m_flushed || !input)
        return 0;
    const PcmBlock& pcm = *static_cast<const PcmBlock*>(input);
    const int32_t block = int32_t(m_inBuf.size());
    int32_t p = 0;
    while (pcm.data && p < pcm.size) {
        if (m_inFill > 0) {
            const int32_t take = std::min(pcm.size - p, block - m_inFill);
            std::memcpy(m_inBuf.data() + m_inFill, pcm.data + p, size_t(take));
            m_inFill += take;
            p += take;
            if (m_inFill == block) {
                encodeBlock(m_inBuf.data());
                m_inFill = 0;
            }
        } else if (pcm.size - p >= block) {
            encodeBlock(pcm.data + p);
            p += block;
        } else {
            m_inFill = pcm.size - p;
            std::memcpy(m_inBuf.data(), pcm.data + p, size_t(m_inFill));
            p = pcm.size;
        }
    }
    return 1;
}

void aac_encoder::encodeBlock(const uint8_t* pcm)
{
    if (av_frame_make_writable(m_frame) < 0)
        return;
    const int samples = m_context->frame_size;
    for (int c = 0; c < m_channels; ++c) {
        float* plane = reinterpret_cast<float*>(m_frame->extended_data[c]);
        for (int s = 0; s < samples; ++s)
            plane[s] = sampleAt(pcm + (size_t(s) * size_t(m_channels) + size_t(c)) * size_t(m_bytesPerSample),
                                m_bytesPerSample);
    }
    if (avcodec_send_frame(m_context, m_frame) < 0) {
        TSY_LOG("aac_encoder: libavcodec refused a block of %d samples\n", samples);
        return;
    }
    drainPackets();
}

bool aac_encoder::drainPackets()
{
    for (;;) {
        const int result = avcodec_receive_packet(m_context, m_packet);
        if (result < 0)
            return result == AVERROR_EOF;
        appendFrame(m_packet->data, m_packet->size);
        av_packet_unref(m_packet);
    }
}

void aac_encoder::appendFrame(const uint8_t* payload, int32_t size)
{
    const int32_t length = kAdtsHeader + size;
    if (length > kMaxAdtsFrame)
        return;
    if (m_outRead > 0 && int32_t(m_outBuf.size()) - m_outWrite < length) {
        // Frames already taken make room at the front.
        std::memmove(m_outBuf.data(), m_outBuf.data() + m_outRead, size_t(m_outWrite - m_outRead));
        m_outWrite -= m_outRead;
        m_outRead = 0;
    }
    if (int32_t(m_outBuf.size()) - m_outWrite < length) {
        ++m_dropped;
        TSY_LOG("aac_encoder: no room for an AAC frame of %d bytes; %d frames lost\n", length, m_dropped);
        return;
    }
    uint8_t* h = m_outBuf.data() + m_outWrite;
    const int objectType = 2; // AAC LC
    h[0] = 0xFF;
    h[1] = 0xF1; // MPEG-4, layer 0, no CRC
    h[2] = uint8_t((objectType - 1) << 6 | kSampleRateIndex48k << 2 | (m_channels >> 2));
    h[3] = uint8_t((m_channels & 3) << 6 | length >> 11);
    h[4] = uint8_t(length >> 3);
    h[5] = uint8_t((length & 7) << 5 | 0x1F); // buffer fullness 0x7FF: variable rate
    h[6] = 0xFC; // one raw data block
    std::memcpy(h + kAdtsHeader, payload, size_t(size));
    m_outWrite += length;
}

const void* aac_encoder::getOutput(int32_t& size)
{
    size = 0;
    const int32_t held = m_outWrite - m_outRead;
    if (held < kAdtsHeader)
        return nullptr;
    const uint8_t* h = m_outBuf.data() + m_outRead;
    if (h[0] != 0xFF || (h[1] & 0xF0) != 0xF0)
        return nullptr;
    const int32_t length = (h[3] & 0x03) << 11 | h[4] << 3 | h[5] >> 5;
    if (length < kAdtsHeader || length > held)
        return nullptr;
    size = length;
    m_outRead += length;
    if (m_outRead == m_outWrite)
        m_outRead = m_outWrite = 0;
    return h;
}

const void* aac_encoder::getRemainingOutput(int32_t& size)
{
    size = 0;
    return nullptr;
}

void aac_encoder::flush()
{
    if (!m_ready || m_flushed)
        return;
    if (m_inFill > 0) {
        std::memset(m_inBuf.data() + m_inFill, 0, m_inBuf.size() - size_t(m_inFill));
        encodeBlock(m_inBuf.data());
        m_inFill = 0;
    }
    m_flushed = true;
    if (avcodec_send_frame(m_context, nullptr) == 0)
        drainPackets();
}

void aac_encoder::getHeaders(const uint8_t*& data, int32_t& size)
{
    data = nullptr;
    size = 0;
}

} // namespace embedded_encoder
