#pragma once
// What the reader suites share: one frame read into plain bytes, the buffers given back to the
// reader, and ffmpeg's own decoding of a file as the reference.

#include "readers/TessarayMediaFileReader.h"

#include "../support/RunTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The start of every ffmpeg command that makes a fixture.
inline const std::string kFfmpeg = "ffmpeg -nostdin -v error -y ";

struct ReadBack {
    std::vector<uint8_t> picture;
    std::vector<uint8_t> audio;
    uint32_t audioSamples = 0;
    uint32_t audioChannels = 0;
    std::string timecode;
};

// Reads a frame and gives its buffers back; on failure no picture may be left behind.
inline bool readBack(TessarayMediaFileReader& reader, uint32_t index, ReadBack& out)
{
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader.readFrame(index, &video, &audio, &timecode, false, false)) {
        EXPECT_EQ(video, nullptr);
        EXPECT_EQ(audio, nullptr);
        return false;
    }
    const auto* data = static_cast<const uint8_t*>(video->data());
    out.picture.assign(data, data + video->size());
    reader.releaseVideoFrame(video);
    out.audio.clear();
    out.audioSamples = out.audioChannels = 0;
    if (audio) {
        const auto* samples = static_cast<const uint8_t*>(audio->data());
        out.audio.assign(samples, samples + audio->size());
        out.audioSamples = audio->sampleCount();
        out.audioChannels = audio->channelCount();
        reader.releaseAudioFrame(audio);
    }
    out.timecode = timecode.toString();
    return true;
}

// ffmpeg's decoding of stream `map` of a file in a raw format ("-f rawvideo -pix_fmt uyvy422").
inline std::string ffmpegDecode(const std::string& path, const std::string& map, const std::string& output)
{
    return runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map " + map + " " + output + " -");
}

// Whether `got` equals the bytes of `reference` from `offset` on (there must be as many).
inline bool sameBytes(const std::vector<uint8_t>& got, const std::string& reference, size_t offset)
{
    return offset + got.size() <= reference.size() && std::memcmp(got.data(), reference.data() + offset, got.size()) == 0;
}

// The frames ffprobe counts by reading the first video stream.
inline int64_t ffprobeFrames(const std::string& path)
{
    const std::string text = ffprobe(path, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames");
    return std::stoll(text.substr(text.find('=') + 1));
}

// Peak signal-to-noise ratio of two pictures of 8-bit samples; 99 when they are equal.
inline double psnr(const uint8_t* a, const uint8_t* b, size_t size)
{
    double sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += double(int(a[i]) - int(b[i])) * double(int(a[i]) - int(b[i]));
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(size) / sum);
}
