/*
 * Feeds AAC access units one at a time to libavcodec and passes each decoded frame through
 * libswresample, which sets the sample format, interleaves the channels and, where needed, changes
 * the rate. The constructor opens the codec; if that fails the implementation is dropped, and the
 * null pointer is what marks the decoder unusable. The resampler is built from the first decoded
 * frame, since only then are the actual rate and format known, and is kept until configure()
 * discards it.
 */
#include "readers/AacTrackDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <vector>

namespace {
constexpr int kUnitFrames = 1024;
} // namespace

struct AacTrackDecoder::Impl {
    int32_t bytesPerSample = 0;
    int32_t channels = 0;
    int32_t framesPerUnit = kUnitFrames;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    std::vector<uint8_t> converted; // 16-bit samples, or 32-bit ones cut to 24 bits into output
    std::vector<uint8_t> output;

    // Each of these library calls accepts a pointer that is still null, so an object whose open()
    // stopped halfway is released here too.
    ~Impl()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    bool open(std::span<const uint8_t> config)
    {
        const AVCodec* aac = avcodec_find_decoder(AV_CODEC_ID_AAC);
        if (!aac || config.empty() || (bytesPerSample != 2 && bytesPerSample != 3) || channels < 1)
            return false;
        codec = avcodec_alloc_context3(aac);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame)
            return false;
        // The codec context frees its extradata itself, so the block must come from the library's
        // allocator. The zeroed padding is required because the library's bit readers may read
        // past the end of the data.
        codec->extradata = static_cast<uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!codec->extradata)
            return false;
        std::memcpy(codec->extradata, config.data(), config.size());
        codec->extradata_size = int(config.size());
        return avcodec_open2(codec, aac, nullptr) == 0;
    }

    // The resampler for the frames the decoder gives: the sample size the reader wants, and the
    // rate that makes each unit the promised frame count.
    bool prepareResampler()
    {
        if (resampler)
            return true;
        // A frame of 1024 samples at 24000 Hz with 2048 promised gives 48000 Hz, doubling the
        // samples; when the counts agree the rate is unchanged. The caller has already ruled out a
        // sample count of zero, which would divide by zero here.
        const int64_t outRate = int64_t(frame->sample_rate) * framesPerUnit / frame->nb_samples;
        const AVSampleFormat outFormat = bytesPerSample == 2 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32;
        if (swr_alloc_set_opts2(&resampler, &frame->ch_layout, outFormat, int(outRate), &frame->ch_layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0) {
            // Dropping the half-made resampler leaves the pointer null, so the next frame tries
            // again instead of using one that was never initialised.
            swr_free(&resampler);
            return false;
        }
        return true;
    }

    std::span<const uint8_t> convert()
    {
        if (frame->nb_samples <= 0 || frame->ch_layout.nb_channels != channels || !prepareResampler())
            return {};
        // This is an upper bound that includes samples the resampler still holds back; the count
        // swr_convert returns decides how much is handed out.
        const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
        if (capacity <= 0)
            return {};
        const size_t wordBytes = bytesPerSample == 2 ? 2 : 4;
        converted.resize(size_t(capacity) * size_t(channels) * wordBytes);
        uint8_t* out = converted.data();
        const int frames = swr_convert(resampler, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                       frame->nb_samples);
        if (frames <= 0)
            return {};
        const size_t samples = size_t(frames) * size_t(channels);
        if (bytesPerSample == 2)
            return std::span<const uint8_t>(converted).first(samples * 2);
        // 24-bit samples are the top three bytes of each little-endian 32-bit one.
        output.resize(samples * 3);
        // The sample 0x12345678 lies in memory as 78 56 34 12; skipping the first byte copies 56
        // 34 12, which is 0x123456.
        for (size_t i = 0; i < samples; ++i)
            std::memcpy(output.data() + 3 * i, converted.data() + 4 * i + 1, 3);
        return output;
    }
};

AacTrackDecoder::AacTrackDecoder(std::span<const uint8_t> decoderConfig, int32_t bytesPerSample, int32_t channels,
                                 int32_t sbrShift)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->bytesPerSample = bytesPerSample;
    m_impl->channels = channels;
    m_impl->framesPerUnit = sbrShift > 0 ? 2 * kUnitFrames : kUnitFrames;
    if (!m_impl->open(decoderConfig))
        m_impl.reset();
}

AacTrackDecoder::~AacTrackDecoder() = default;

bool AacTrackDecoder::usable() const { return m_impl != nullptr; }

void AacTrackDecoder::configure()
{
    if (!m_impl)
        return;
    avcodec_flush_buffers(m_impl->codec);
    // The resampler may hold samples from before the jump, so it goes too; the next frame builds a
    // new one.
    swr_free(&m_impl->resampler);
}

std::span<const uint8_t> AacTrackDecoder::decode(std::span<const uint8_t> accessUnit)
{
    constexpr size_t kLargestUnit = size_t(1) << 20; // far above any AAC access unit
    if (!m_impl || accessUnit.empty() || accessUnit.size() > kLargestUnit)
        return {};
    Impl& impl = *m_impl;
    if (av_new_packet(impl.packet, int(accessUnit.size())) < 0)
        return {};
    std::memcpy(impl.packet->data, accessUnit.data(), accessUnit.size());
    const int sent = avcodec_send_packet(impl.codec, impl.packet);
    // The codec keeps its own reference to the data it needs, so the packet can be emptied for
    // reuse whether or not sending succeeded.
    av_packet_unref(impl.packet);
    if (sent < 0 || avcodec_receive_frame(impl.codec, impl.frame) < 0)
        return {};
    const auto pcm = impl.convert();
    // The returned span points into the converted or output buffer, not into the frame, so it
    // survives this release.
    av_frame_unref(impl.frame);
    return pcm;
}

size_t AacTrackDecoder::frameBytes() const
{
    return m_impl ? size_t(m_impl->channels) * size_t(m_impl->bytesPerSample) : 0;
}
