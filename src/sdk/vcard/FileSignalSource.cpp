#include "sdk/vcard/FileSignalSource.h"

#include "base/TessarayDbg.h"
#include "sdk/vcard/PicturePacker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>

namespace vcard {

namespace {

constexpr size_t kMaxBufferedSeconds = 2;

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

CodecPtr openDecoder(AVStream* stream, std::string& error)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = "no decoder for " + std::string(avcodec_get_name(stream->codecpar->codec_id));
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    int rc = context ? avcodec_parameters_to_context(context.get(), stream->codecpar) : AVERROR(ENOMEM);
    if (rc >= 0) {
        context->thread_count = 1;
        rc = avcodec_open2(context.get(), codec, nullptr);
    }
    if (rc < 0) {
        error = "cannot open the " + std::string(codec->name) + " decoder: " + avError(rc);
        return nullptr;
    }
    return context;
}

} // namespace

// The demuxer, both decoders and the converters; used by one delivery thread at a time.
struct FileSignalSource::Decoder {
    std::string path;
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    CodecPtr video;
    CodecPtr audio;
    SwsContext* scaler = nullptr;
    // The resampler converts to the audio's layout at open, so that the buffered samples keep
    // one width when a stream changes its layout, sample format or rate on the way; it is made
    // again for each new input shape.
    SwrContext* resampler = nullptr;
    AVChannelLayout outLayout{};
    AVChannelLayout inLayout{};
    int inFormat = -1;
    int inRate = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* scaled = av_frame_alloc(); // the scaler's output, kept from picture to picture
    std::deque<int32_t> samples; // interleaved, outLayout.nb_channels wide
    bool draining = false;
    bool failed = false;

    ~Decoder()
    {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&inLayout);
        av_frame_free(&scaled);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&format);
    }

    bool open(std::string& error)
    {
        if (!packet || !frame || !scaled) {
            error = "out of memory";
            return false;
        }
        int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (rc >= 0)
            rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) {
            error = avError(rc);
            return false;
        }
        videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) {
            error = "no video stream";
            return false;
        }
        video = openDecoder(format->streams[videoIndex], error);
        if (!video)
            return false;
        audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (audioIndex >= 0) {
            std::string audioError;
            audio = openDecoder(format->streams[audioIndex], audioError);
            if (!audio || av_channel_layout_copy(&outLayout, &audio->ch_layout) < 0
                || !fitResampler(audio->ch_layout, audio->sample_fmt, audio->sample_rate)) {
                TSY_LOG("FileSignalSource: '%s': audio left out: %s", path.c_str(), audioError.c_str());
                audio.reset();
                audioIndex = -1;
            }
        }
        // Decode one picture now so that a file without any is refused here.
        if (!nextPicture()) {
            error = "no picture could be decoded";
            return false;
        }
        return true;
    }

    // Makes the resampler take audio of this shape, keeping what the previous one still held.
    bool fitResampler(AVChannelLayout& layout, int format, int rate)
    {
        if (resampler && format == inFormat && rate == inRate && !av_channel_layout_compare(&layout, &inLayout))
            return true;
        if (resampler)
            resample(nullptr, 0); // flush
        if (swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S32, 48000, &layout,
                                static_cast<AVSampleFormat>(format), rate, 0, nullptr)
                < 0
            || swr_init(resampler) < 0 || av_channel_layout_copy(&inLayout, &layout) < 0) {
            swr_free(&resampler);
            return false;
        }
        inFormat = format;
        inRate = rate;
        return true;
    }

    // Converts `count` input samples (none: what the resampler holds back) into `samples`.
    void resample(const uint8_t** in, int count)
    {
        const int channels = outLayout.nb_channels;
        const int room = swr_get_out_samples(resampler, count);
        std::vector<int32_t> out(static_cast<size_t>(std::max(room, 0) * channels));
        auto* to = reinterpret_cast<uint8_t*>(out.data());
        const int got = swr_convert(resampler, &to, room, in, count);
        if (got > 0)
            samples.insert(samples.end(), out.begin(), out.begin() + got * channels);
        const size_t limit = kMaxBufferedSeconds * 48000 * static_cast<size_t>(channels);
        if (samples.size() > limit)
            samples.erase(samples.begin(), samples.begin() + static_cast<long>(samples.size() - limit));
    }

    void decodeAudio()
    {
        if (avcodec_send_packet(audio.get(), packet) < 0)
            return;
        while (avcodec_receive_frame(audio.get(), frame) >= 0) {
            if (fitResampler(frame->ch_layout, frame->format, frame->sample_rate))
                resample(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
        }
    }

    bool rewind()
    {
        if (av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(video.get());
        if (audio)
            avcodec_flush_buffers(audio.get());
        draining = false;
        return true;
    }

    // Leaves the next picture in `frame`; loops at the end of the file.
    bool nextPicture()
    {
        bool rewound = false;
        for (;;) {
            const int got = avcodec_receive_frame(video.get(), frame);
            if (got >= 0)
                return true;
            if (got == AVERROR_EOF) {
                if (rewound || !rewind())
                    return false; // a whole pass without a picture
                rewound = true;
                continue;
            }
            if (got != AVERROR(EAGAIN))
                return false;
            if (draining)
                return false; // a drained decoder that still wants input
            const int rc = av_read_frame(format, packet);
            if (rc == AVERROR_EOF) {
                draining = true;
                avcodec_send_packet(video.get(), nullptr);
                continue;
            }
            if (rc < 0)
                return false;
            if (packet->stream_index == videoIndex)
                avcodec_send_packet(video.get(), packet);
            else if (packet->stream_index == audioIndex)
                decodeAudio();
            av_packet_unref(packet);
        }
    }

    // Packs the picture in `frame` into `out`'s size and layout. A picture that already is
    // planar 10-bit 4:2:2 of that size is packed where it lies; any other is scaled first.
    bool convertPicture(CardFrame& out)
    {
        const int w = out.format.width;
        const int h = out.format.height;
        const bool direct = frame->format == AV_PIX_FMT_YUV422P10LE && frame->width == w && frame->height == h;
        if (!direct && !scale(w, h))
            return false;
        const AVFrame* from = direct ? frame : scaled;
        for (int row = 0; row < h; ++row) {
            auto samples = [&](int plane) {
                return reinterpret_cast<const uint16_t*>(from->data[plane] + static_cast<ptrdiff_t>(row) * from->linesize[plane]);
            };
            packLine(out.layout, PlanarRow{samples(0), samples(1), samples(2), w},
                     out.video.data() + static_cast<size_t>(row) * out.rowBytes);
        }
        return true;
    }

    // Scales the picture in `frame` into `scaled`, which gets new memory only when the size changes.
    bool scale(int w, int h)
    {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      w, h, AV_PIX_FMT_YUV422P10LE, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        if (scaled->width != w || scaled->height != h) {
            av_frame_unref(scaled);
            scaled->format = AV_PIX_FMT_YUV422P10LE;
            scaled->width = w;
            scaled->height = h;
            if (av_frame_get_buffer(scaled, 0) < 0) {
                av_frame_unref(scaled);
                return false;
            }
        }
        return sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, scaled->data, scaled->linesize) == h;
    }

    // The frame's share of the decoded audio, channel for channel; silence where it runs short.
    void takeAudio(CardFrame& out, uint32_t count)
    {
        out.audio.assign(static_cast<size_t>(count) * out.audioChannels, 0);
        const auto inChannels = static_cast<uint32_t>(audio ? outLayout.nb_channels : 0);
        if (!inChannels)
            return;
        const uint32_t available = static_cast<uint32_t>(samples.size() / inChannels);
        const uint32_t take = std::min(count, available);
        const uint32_t shared = std::min(inChannels, out.audioChannels);
        for (uint32_t s = 0; s < take; ++s) {
            for (uint32_t c = 0; c < shared; ++c)
                out.audio[static_cast<size_t>(s) * out.audioChannels + c] = samples[static_cast<size_t>(s) * inChannels + c];
        }
        samples.erase(samples.begin(), samples.begin() + static_cast<long>(take * inChannels));
    }
};

FileSignalSource::FileSignalSource(std::unique_ptr<Decoder> decoder, std::string startTimecode)
    : decoder_(std::move(decoder)), startTimecode_(std::move(startTimecode))
{
}

FileSignalSource::~FileSignalSource() = default;

std::unique_ptr<FileSignalSource> FileSignalSource::open(const std::string& path, std::string startTimecode,
                                                         std::string& error)
{
    auto decoder = std::make_unique<Decoder>();
    decoder->path = path;
    if (!decoder->open(error)) {
        error = "media file '" + path + "': " + error;
        return nullptr;
    }
    return std::unique_ptr<FileSignalSource>(new FileSignalSource(std::move(decoder), std::move(startTimecode)));
}

CardFramePtr FileSignalSource::render(const FrameRequest& request)
{
    auto& d = *decoder_;
    if (d.failed)
        return nullptr;
    const uint32_t pitch = rowBytes(request.layout, request.format.width);
    // The picture is written whole below, so a recycled buffer needs no clearing.
    auto frame = frames_.make(static_cast<size_t>(pitch) * static_cast<size_t>(request.format.height));
    frame->format = request.format;
    frame->layout = request.layout;
    frame->rowBytes = pitch;
    // The picture decoded last waits in the decoder's frame until this tick takes it.
    bool ok = d.convertPicture(*frame);
    av_frame_unref(d.frame);
    if (!ok || !d.nextPicture()) {
        TSY_LOG("FileSignalSource: '%s' cannot be decoded any further; no signal from now on", d.path.c_str());
        d.failed = true;
        return nullptr;
    }
    if (request.stereo)
        frame->rightVideo = frame->video;
    frame->audioChannels = request.audioChannels;
    d.takeAudio(*frame, audioSamplesForFrame(request.format.rate, request.tick));
    frame->sourceFrame = request.tick;
    frame->timecode = runningTimecode(startTimecode_, request.format.rate, request.tick);
    return frame;
}

} // namespace vcard
