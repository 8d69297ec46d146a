#pragma once
// ProRes HQ pictures made by ffmpeg from a lavfi source, each frame as its own buffer, for the
// writer tests that need real coded pictures.

#include "RunTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// `count` frames of `source` (a lavfi graph); an empty list, with a failure, when ffmpeg fails.
inline std::vector<std::vector<uint8_t>> proresFrames(const TempFolder& folder, const std::string& source, int count)
{
    const std::string raw = folder / "frames.raw";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i " + shellQuote(source) + " -frames " + std::to_string(count) +
                         " -c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le -f rawvideo -y " + shellQuote(raw)),
              0);
    const std::vector<uint8_t> stream = readFileBytes(raw);
    std::vector<std::vector<uint8_t>> frames;
    // Each frame starts with its own size, big-endian.
    for (size_t at = 0; at + 4 <= stream.size();) {
        const size_t size = size_t{stream[at]} << 24 | size_t{stream[at + 1]} << 16 | size_t{stream[at + 2]} << 8 | stream[at + 3];
        if (size < 4 || at + size > stream.size())
            break;
        frames.emplace_back(stream.begin() + static_cast<ptrdiff_t>(at), stream.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
    }
    EXPECT_EQ(frames.size(), static_cast<size_t>(count));
    return frames;
}

// A QuickTime movie of `frames` moving noisy 1280 x 720 pictures at 25 fps coded with
// `videoOptions`, with stereo 24-bit sound and timecode from 10:00:00:00, as ffmpeg writes it;
// false, with a failure, when ffmpeg fails.
inline bool makeNoisyMovie(const std::string& path, int frames, const std::string& videoOptions)
{
    const std::string command = "ffmpeg -v error -y -f lavfi -i 'testsrc2=size=1280x720:rate=25,noise=alls=20:allf=t' "
                                "-f lavfi -i 'sine=frequency=1000:sample_rate=48000' -t "
                                + std::to_string(frames / 25.0) + " " + videoOptions
                                + " -c:a pcm_s24le -ac 2 -timecode 10:00:00:00 " + shellQuote(path);
    const int status = runQuietly(command);
    EXPECT_EQ(status, 0) << command;
    return status == 0;
}
