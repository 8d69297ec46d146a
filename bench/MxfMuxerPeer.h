#pragma once
// The peer of the OP1a writing benchmarks: libavformat's MXF muxer writing a take from memory, as
// a program that has its coded frames in hand would call it, with no ffmpeg program, demuxer or
// start-up around it. Every frame is the same coded picture, handed over in packets that refer to
// its bytes (no copy), and the same sound on each mono 24-bit track: given a track's share, it is
// handed over the same way; given all tracks interleaved, as a card delivers them and as our
// writers take them, each frame's sound is first split into one packet a track. The muxer
// interleaves the packets into content packages and writes the file.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace mxf_muxer_peer {

struct Take {
    AVCodecID picture;   // the codec of the coded picture
    int profile;         // its libavcodec profile, by which the muxer names the essence
    int width, height;
    int frames;          // at 25 frames a second
    int tracks;          // mono 24-bit sound tracks at 48 kHz
    bool interleaved;    // whether the sound is every track's, interleaved, rather than one track's
};

// Track `track` of a frame's interleaved sound into `packet`; false when it cannot be allocated.
inline bool splitTrack(const std::vector<uint8_t>& sound, int tracks, int track, AVPacket* packet)
{
    const size_t samples = sound.size() / 3 / size_t(tracks);
    if (av_new_packet(packet, int(samples * 3)) < 0)
        return false;
    const uint8_t* from = sound.data() + 3 * size_t(track);
    for (size_t sample = 0; sample < samples; ++sample, from += 3 * size_t(tracks))
        for (int byte = 0; byte < 3; ++byte)
            packet->data[3 * sample + size_t(byte)] = from[byte];
    return true;
}

// The packets' bytes stay the caller's.
inline void keepBytes(void*, uint8_t*) {}

// Writes `take` to `path`; false when libavformat refuses a step.
inline bool write(const std::string& path, const Take& take, const std::vector<uint8_t>& picture,
                  const std::vector<uint8_t>& sound)
{
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, "mxf", path.c_str()) < 0)
        return false;
    bool ok = true;
    AVStream* video = avformat_new_stream(context, nullptr);
    ok = video != nullptr;
    if (ok) {
        video->time_base = {1, 25};
        video->avg_frame_rate = {25, 1};
        video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        video->codecpar->codec_id = take.picture;
        video->codecpar->profile = take.profile;
        video->codecpar->width = take.width;
        video->codecpar->height = take.height;
    }
    for (int track = 0; ok && track < take.tracks; ++track) {
        AVStream* audio = avformat_new_stream(context, nullptr);
        ok = audio != nullptr;
        if (ok) {
            audio->time_base = {1, 48000};
            audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
            audio->codecpar->codec_id = AV_CODEC_ID_PCM_S24LE;
            audio->codecpar->sample_rate = 48000;
            audio->codecpar->bits_per_coded_sample = 24;
            audio->codecpar->block_align = 3;
            av_channel_layout_default(&audio->codecpar->ch_layout, 1);
        }
    }
    AVBufferRef* pictureBytes = av_buffer_create(const_cast<uint8_t*>(picture.data()), int(picture.size()), keepBytes,
                                                 nullptr, AV_BUFFER_FLAG_READONLY);
    AVBufferRef* soundBytes = av_buffer_create(const_cast<uint8_t*>(sound.data()), int(sound.size()), keepBytes,
                                               nullptr, AV_BUFFER_FLAG_READONLY);
    AVPacket* packet = av_packet_alloc();
    ok = ok && pictureBytes && soundBytes && packet && avio_open(&context->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(context, nullptr) >= 0;
    const int samples = int(sound.size() / 3) / (take.interleaved ? take.tracks : 1);
    for (int frame = 0; ok && frame < take.frames; ++frame) {
        for (int stream = 0; ok && stream <= take.tracks; ++stream) {
            if (stream > 0 && take.interleaved) {
                ok = splitTrack(sound, take.tracks, stream - 1, packet);
            } else {
                AVBufferRef* bytes = stream == 0 ? pictureBytes : soundBytes;
                packet->buf = av_buffer_ref(bytes);
                packet->data = bytes->data;
                packet->size = bytes->size;
                ok = packet->buf != nullptr;
            }
            packet->stream_index = stream;
            packet->pts = packet->dts = int64_t(frame) * (stream == 0 ? 1 : samples);
            packet->duration = stream == 0 ? 1 : samples;
            packet->flags = AV_PKT_FLAG_KEY;
            ok = ok && av_interleaved_write_frame(context, packet) >= 0;
        }
    }
    ok = ok && av_write_trailer(context) >= 0;
    av_packet_free(&packet);
    av_buffer_unref(&soundBytes);
    av_buffer_unref(&pictureBytes);
    if (context->pb)
        avio_closep(&context->pb);
    avformat_free_context(context);
    return ok;
}

} // namespace mxf_muxer_peer
