#pragma once
// The MD5 of every picture of a movie as ffmpeg decodes it, for comparing pictures bit for bit.

#include "../../support/RunTool.h"

#include <sstream>
#include <string>
#include <vector>

// In order, decoded into `pixelFormat`; `demuxer` names how to read a file that has no
// container ("-f v210 -video_size 1920x1080 -framerate 25").
inline std::vector<std::string> pictureDigests(const std::string& path, const std::string& pixelFormat = "yuv422p10le",
                                               const std::string& demuxer = "")
{
    std::vector<std::string> digests;
    std::istringstream lines(runTool("ffmpeg -nostdin -v error " + demuxer + " -i " + shellQuote(path) +
                                     " -map 0:v:0 -pix_fmt " + pixelFormat + " -f framemd5 -"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        digests.push_back(line.substr(line.rfind(',') + 1));
        digests.back().erase(0, digests.back().find_first_not_of(' '));
    }
    return digests;
}
