#pragma once
// The file a take from the program's strips recorded, as its record file list names it, and
// what ffprobe finds of its video: the coding, its profile and the frames (packets) it reads.

#include "../../support/RunTool.h"

#include <cstdlib>
#include <string>

// The first encoder's primary file in a record file list the probe wrote.
inline std::string recordedFile(const std::string& list)
{
    return xpathText(list, "string(/RecFileList/EncoderA/Primary/File)");
}

struct ProbedVideo {
    std::string codec;   // "prores"
    std::string profile; // "HQ"
    int frames = -1;     // -1: ffprobe counted none
    std::string output;  // what ffprobe printed, for messages
};

inline ProbedVideo probeVideo(const std::string& file)
{
    ProbedVideo video;
    video.output = runTool("ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                           "stream=codec_name,profile,nb_read_packets -of default=nw=1 " +
                           shellQuote(file));
    const auto field = [&](const std::string& name) {
        const auto at = video.output.find(name + "=");
        if (at == std::string::npos)
            return std::string();
        const auto start = at + name.size() + 1;
        return video.output.substr(start, video.output.find('\n', start) - start);
    };
    video.codec = field("codec_name");
    video.profile = field("profile");
    const std::string frames = field("nb_read_packets");
    if (!frames.empty())
        video.frames = std::atoi(frames.c_str());
    return video;
}
