#include "assetprobe/readers/MediaImport.h"
#include "assetprobe/readers/MediaImportAv.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace mediaimport {

namespace {

// One decoded sample, whatever its format, as a signed 32-bit value with its most significant
// bit at the top.
int32_t sampleAt(const AVFrame& frame, int channel, int index)
{
    const auto format = AVSampleFormat(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* plane = frame.extended_data[planar ? channel : 0];
    const int at = planar ? index : index * channels + channel;
    const auto fromReal = [](double v) {
        return int32_t(std::clamp(std::lround(v * 2147483648.0), long(INT32_MIN), long(INT32_MAX)));
    };
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return int32_t(uint32_t(plane[at] ^ 0x80) << 24);
    case AV_SAMPLE_FMT_S16:
        return int32_t(uint32_t(uint16_t(reinterpret_cast<const int16_t*>(plane)[at])) << 16);
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const int32_t*>(plane)[at];
    case AV_SAMPLE_FMT_S64:
        return int32_t(reinterpret_cast<const int64_t*>(plane)[at] >> 32);
    case AV_SAMPLE_FMT_FLT:
        return fromReal(reinterpret_cast<const float*>(plane)[at]);
    case AV_SAMPLE_FMT_DBL:
        return fromReal(reinterpret_cast<const double*>(plane)[at]);
    default:
        return 0;
    }
}

} // namespace

struct ImportStream::Impl {
    std::string path;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    int index = -1;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* converter = nullptr;
    bool draining = false;
    // Video: the picture rate and the index of the picture last delivered.
    AVRational rate{0, 1};
    int64_t lastPicture = -1;
    // Audio: decoded samples not yet handed out (interleaved, the stream's channels wide) and
    // the stream position of the first of them; samples before `wantedFrom` are dropped.
    std::vector<int32_t> pending;
    size_t pendingAt = 0;
    int64_t position = 0;
    int64_t wantedFrom = 0;

    ~Impl()
    {
        sws_freeContext(converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // The next decoded frame of the stream: 0, AVERROR_EOF at its end, or another error.
    int receive()
    {
        for (;;) {
            int result = avcodec_receive_frame(decoder, frame);
            if (result != AVERROR(EAGAIN))
                return result;
            for (;;) {
                result = av_read_frame(format, packet);
                if (result < 0) {
                    draining = true;
                    result = avcodec_send_packet(decoder, nullptr);
                    break;
                }
                if (packet->stream_index == index) {
                    result = avcodec_send_packet(decoder, packet);
                    av_packet_unref(packet);
                    break;
                }
                av_packet_unref(packet);
            }
            if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF)
                return result;
        }
    }

    // Back to the stream position `timestamp` (or the key picture before it) by the container's index.
    int seekTo(int64_t timestamp)
    {
        const int result = av_seek_frame(format, index, timestamp, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder);
        draining = false;
        return result < 0 ? result : 0;
    }

    // A decoder of the stream made afresh.
    int openDecoder()
    {
        avcodec_free_context(&decoder);
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec || !(decoder = avcodec_alloc_context3(codec)))
            return AVERROR(EINVAL);
        int result = avcodec_parameters_to_context(decoder, stream->codecpar);
        if (result < 0)
            return result;
        decoder->thread_count = 1;
        decoder->pkt_timebase = stream->time_base;
        draining = false;
        return avcodec_open2(decoder, codec, nullptr);
    }

    // Back to the start with a demultiplexer opened afresh: a file without a usable index (one
    // cut short, say) is then read from its first packet on, whatever state a failed seek left.
    int restart()
    {
        avformat_close_input(&format);
        int32_t result = 0;
        format = openDemuxer(path, result);
        if (!format || unsigned(index) >= format->nb_streams)
            return result < 0 ? result : AVERROR(EINVAL);
        stream = format->streams[index];
        discardOthers();
        avcodec_flush_buffers(decoder);
        draining = false;
        return 0;
    }

    void discardOthers()
    {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != index)
                format->streams[i]->discard = AVDISCARD_ALL;
    }

    // The index of a decoded picture by its timestamp; -1 when it has none.
    int64_t pictureIndexOf(const AVFrame& picture) const
    {
        if (picture.best_effort_timestamp == AV_NOPTS_VALUE)
            return -1;
        return av_rescale_q_rnd(picture.best_effort_timestamp - streamStart(*stream), stream->time_base,
                                av_inv_q(rate), AV_ROUND_NEAR_INF);
    }

    int deliver(uint8_t* uyvy, int32_t pitch)
    {
        const AVCodecParameters& coded = *stream->codecpar;
        if (frame->width != coded.width || frame->height != coded.height || pitch < coded.width * 2)
            return AVERROR(EINVAL);
        converter = sws_getCachedContext(converter, frame->width, frame->height, AVPixelFormat(frame->format),
                                         frame->width, frame->height, AV_PIX_FMT_UYVY422, SWS_BICUBIC, nullptr,
                                         nullptr, nullptr);
        if (!converter)
            return AVERROR(EINVAL);
        uint8_t* planes[4] = {uyvy, nullptr, nullptr, nullptr};
        int pitches[4] = {pitch, 0, 0, 0};
        if (sws_scale(converter, frame->data, frame->linesize, 0, frame->height, planes, pitches) != frame->height)
            return AVERROR(EINVAL);
        return 0;
    }

    // Decodes audio into `pending` until it holds at least `count` samples past its read point.
    int fill(size_t count)
    {
        const int channels = std::max(1, stream->codecpar->ch_layout.nb_channels);
        while ((pending.size() - pendingAt) / size_t(channels) < count) {
            const int result = receive();
            if (result < 0)
                return result;
            if (frame->ch_layout.nb_channels != channels)
                continue; // a frame of another layout does not fit the stream's samples
            if (pendingAt > 0) {
                pending.erase(pending.begin(), pending.begin() + ptrdiff_t(pendingAt));
                pendingAt = 0;
            }
            const int64_t available = int64_t(pending.size() / size_t(channels));
            int64_t start = position + available;
            if (frame->best_effort_timestamp != AV_NOPTS_VALUE && pending.empty())
                start = av_rescale_q(frame->best_effort_timestamp - streamStart(*stream), stream->time_base,
                                     AVRational{1, stream->codecpar->sample_rate});
            const int skip = int(std::clamp<int64_t>(wantedFrom - start, 0, frame->nb_samples));
            if (pending.empty())
                position = start + skip;
            for (int i = skip; i < frame->nb_samples; ++i)
                for (int c = 0; c < channels; ++c)
                    pending.push_back(sampleAt(*frame, c, i));
        }
        return 0;
    }
};

std::unique_ptr<ImportStream> ImportStream::create(const ImportFile& file, int32_t title, int32_t index)
{
    if (title != 0)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    int32_t result = 0;
    impl->format = openDemuxer(file.path(), result);
    if (!impl->format || !impl->packet || !impl->frame || index < 0 || unsigned(index) >= impl->format->nb_streams)
        return nullptr;
    impl->path = file.path();
    impl->index = index;
    impl->stream = impl->format->streams[index];
    impl->discardOthers();
    if (impl->openDecoder() < 0)
        return nullptr;
    impl->rate = pictureRate(*impl->stream);
    std::unique_ptr<ImportStream> stream(new ImportStream);
    stream->m_impl = std::move(impl);
    return stream;
}

ImportStream::~ImportStream() = default;

int32_t ImportStream::nextPicture(uint8_t* uyvy, int32_t pitch)
{
    Impl& impl = *m_impl;
    if (impl.stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return AVERROR(EINVAL);
    const int result = impl.receive();
    if (result < 0)
        return result;
    const int64_t at = impl.pictureIndexOf(*impl.frame);
    impl.lastPicture = at >= 0 ? at : impl.lastPicture + 1;
    return impl.deliver(uyvy, pitch);
}

int32_t ImportStream::seekPicture(int64_t wanted, uint8_t* uyvy, int32_t pitch)
{
    Impl& impl = *m_impl;
    if (impl.stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || impl.rate.num <= 0 || wanted < 0)
        return AVERROR(EINVAL);
    // By the container's index, where the pictures carry timestamps that place them.
    const int64_t timestamp =
        streamStart(*impl.stream) + av_rescale_q(wanted, av_inv_q(impl.rate), impl.stream->time_base);
    if (impl.seekTo(timestamp) == 0) {
        for (;;) {
            if (impl.receive() < 0)
                break;
            const int64_t at = impl.pictureIndexOf(*impl.frame);
            if (at < 0 || at > wanted)
                break;
            impl.lastPicture = at;
            if (at == wanted)
                return impl.deliver(uyvy, pitch);
        }
    }
    // Otherwise from the first picture on, counting.
    impl.lastPicture = -1;
    int result = impl.restart();
    while (result == 0) {
        result = impl.receive();
        if (result < 0)
            break;
        if (++impl.lastPicture == wanted)
            return impl.deliver(uyvy, pitch);
    }
    impl.lastPicture = -1;
    return result < 0 ? result : AVERROR(ERANGE);
}

int32_t ImportStream::seekSamples(int64_t position)
{
    Impl& impl = *m_impl;
    if (impl.stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || position < 0 || impl.stream->codecpar->sample_rate <= 0)
        return AVERROR(EINVAL);
    impl.pending.clear();
    impl.pendingAt = 0;
    impl.wantedFrom = position;
    impl.position = position;
    // PCM is positioned by the container's index, to the sample. Coded audio (AAC) decoded after
    // such a seek differs from the same samples decoded in one run from the start, so it is
    // decoded from the start by a fresh demultiplexer and decoder, up to the position.
    const AVCodecID codec = impl.stream->codecpar->codec_id;
    if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT) {
        const AVRational samples{1, impl.stream->codecpar->sample_rate};
        if (impl.seekTo(streamStart(*impl.stream) + av_rescale_q(position, samples, impl.stream->time_base)) == 0)
            return 0;
    }
    impl.position = 0; // counted from the first sample on, up to `wantedFrom`
    const int result = impl.restart();
    return result < 0 ? result : impl.openDecoder();
}

int32_t ImportStream::nextSamples(uint32_t count, uint32_t channels, uint32_t bytesPerSample, uint8_t* out,
                                  uint32_t& returned)
{
    Impl& impl = *m_impl;
    returned = 0;
    const size_t outBytes = size_t(count) * channels * bytesPerSample;
    std::memset(out, 0, outBytes);
    if (impl.stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || bytesPerSample < 1 || bytesPerSample > 4)
        return AVERROR(EINVAL);
    const int result = impl.fill(count);
    const uint32_t streamChannels = uint32_t(std::max(1, impl.stream->codecpar->ch_layout.nb_channels));
    returned = uint32_t(std::min<size_t>(count, (impl.pending.size() - impl.pendingAt) / streamChannels));
    for (uint32_t i = 0; i < returned; ++i) {
        const int32_t* source = &impl.pending[impl.pendingAt + size_t(i) * streamChannels];
        for (uint32_t c = 0; c < std::min(channels, streamChannels); ++c) {
            const auto value = uint32_t(source[c]);
            uint8_t* at = out + (size_t(i) * channels + c) * bytesPerSample;
            for (uint32_t b = 0; b < bytesPerSample; ++b)
                at[b] = uint8_t(value >> (32 - 8 * (bytesPerSample - b)));
        }
    }
    impl.pendingAt += size_t(returned) * streamChannels;
    impl.position += returned;
    impl.wantedFrom = impl.position;
    return returned == count ? 0 : (result < 0 ? result : AVERROR_EOF);
}

} // namespace mediaimport
