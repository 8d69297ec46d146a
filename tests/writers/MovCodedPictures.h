#pragma once
// Coded pictures for the movie writer's tests: what ffmpeg codes of a moving, noisy test
// picture, and the video packets a movie holds, both read by where ffprobe finds them.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The video packets of a movie as ffprobe finds them (by position and size), bytes and all.
inline std::vector<Bytes> videoPackets(const std::string& path)
{
    const Bytes file = readFileBytes(path);
    std::istringstream packets(
        runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos,size -of csv=p=0 " + shellQuote(path)));
    std::vector<Bytes> pictures;
    for (std::string line; std::getline(packets, line);) {
        const size_t comma = line.find(',');
        const size_t size = std::stoull(line.substr(0, comma));
        const size_t pos = std::stoull(line.substr(comma + 1));
        if (pos + size > file.size())
            return {};
        pictures.emplace_back(file.begin() + long(pos), file.begin() + long(pos + size));
    }
    return pictures;
}

// The coded pictures of a moving, noisy test picture that ffmpeg codes with `codecArgs`; the
// movie they are taken from is left in `folder` as `name`.
inline std::vector<Bytes> codedPictures(const TempFolder& folder, const std::string& size,
                                        const std::string& codecArgs, uint32_t count, int noise = 40,
                                        const std::string& name = "made.mov")
{
    const std::string made = folder / name;
    if (runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size + ":r=25,noise=alls=" + std::to_string(noise) +
                   ":allf=t+u -frames:v " +
                   std::to_string(count) + " " + codecArgs + " " + shellQuote(made)) != 0)
        return {};
    return videoPackets(made);
}
