#pragma once
// What the record benchmarks' peer shares: a take of raw 1080p59.94 v210 pictures and 24-bit
// sound written once to the benchmark's folder, and the ffmpeg program copying both unchanged
// into an AVI file beside them, as ours records the same pictures and sound.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace avipeer {

// Writes `frames` copies of `picture` to "frames.v210" and `samples` silent samples of `channels`
// 24-bit channels to "sound.pcm" in `folder`.
inline void writeRawTake(const std::string& folder, const std::vector<uint8_t>& picture, uint32_t frames,
                         uint32_t channels, uint64_t samples)
{
    std::ofstream video(folder + "/frames.v210", std::ios::binary);
    for (uint32_t i = 0; i < frames; ++i)
        video.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    const std::vector<char> silence(size_t(samples) * channels * 3, 0);
    std::ofstream sound(folder + "/sound.pcm", std::ios::binary);
    sound.write(silence.data(), std::streamsize(silence.size()));
}

// The ffmpeg program copying the raw take of `folder` into `output`.
inline std::string copyIntoAvi(const std::string& folder, uint32_t channels, const std::string& output)
{
    return "ffmpeg -v error -y -f v210 -video_size 1920x1080 -framerate 60000/1001 -i " + folder +
           "/frames.v210 -f s24le -ar 48000 -ac " + std::to_string(channels) + " -i " + folder +
           "/sound.pcm -map 0:v -map 1:a -c copy -f avi " + output + " </dev/null";
}

} // namespace avipeer
