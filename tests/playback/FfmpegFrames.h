#pragma once
// What the playback tests ask ffmpeg: the start of every ffmpeg command they run, and the MD5s
// ffmpeg's framemd5 lists for the stored pictures of a movie.

#include "../support/RunTool.h"

#include <sstream>
#include <string>
#include <vector>

inline const std::string kFfmpeg = "ffmpeg -nostdin -v error -y ";

// The stored pictures' MD5s, as ffmpeg's framemd5 lists them.
inline std::vector<std::string> framemd5s(const std::string& movie)
{
    std::vector<std::string> md5s;
    std::istringstream lines(runTool(kFfmpeg + "-i " + shellQuote(movie) + " -map 0:v -c copy -f framemd5 -"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            md5s.push_back(line.substr(line.rfind(' ') + 1));
    return md5s;
}
