#pragma once
// What a playing run of the probe noted of the frames the card's output aired ("aired.txt",
// WindowPlayback.h), the timecodes of the clip it plays (25 frames a second from 10:00:00:00),
// and what ffprobe and ffmpeg read of the pictures.

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace airedframes {

// One line of "aired.txt".
struct AiredFrame {
    std::string timecode;
    uint32_t channels = 0;
    uint32_t samples = 0;
};

inline std::vector<AiredFrame> airedFrames(const std::string& path)
{
    std::vector<AiredFrame> frames;
    std::istringstream lines(readFileText(path));
    AiredFrame frame;
    while (lines >> frame.timecode >> frame.channels >> frame.samples)
        frames.push_back(frame);
    return frames;
}

// "hh:mm:ss:ff" of frame `n` of the clip.
inline std::string clipTimecode(int n)
{
    char text[24];
    std::snprintf(text, sizeof text, "10:00:%02d:%02d", n / 25, n % 25);
    return text;
}

// The clip frame that a "10:00:ss:ff" timecode names; -1 for another text.
inline int clipFrame(const std::string& timecode)
{
    if (timecode.size() != 11 || timecode.compare(0, 6, "10:00:") != 0)
        return -1;
    return std::atoi(timecode.substr(6, 2).c_str()) * 25 + std::atoi(timecode.substr(9, 2).c_str());
}

// How many 1080-line pictures ffprobe reads from the v210 file at `path`, as its text.
inline std::string probedPictureCount(const std::string& path)
{
    return runTool("ffprobe -v error -f v210 -video_size 1920x1080 -count_frames -show_entries "
                   "stream=nb_read_frames -of csv=p=0 " + shellQuote(path));
}

// Where the clip's run starts: the last of the frames that held its first picture before it
// moved on (the first frame when none did).
inline size_t clipRunStart(const std::vector<AiredFrame>& aired)
{
    size_t start = 0;
    while (start + 1 < aired.size() && aired[start + 1].timecode == clipTimecode(0))
        ++start;
    return start;
}

// The MD5 of each picture ffmpeg reads from `input` (its input options and file), as 10-bit
// 4:2:2, in order.
inline std::vector<std::string> pictureDigestsOf(const std::string& input)
{
    std::vector<std::string> digests;
    std::istringstream lines(
        runTool("ffmpeg -nostdin -v error " + input + " -map 0:v:0 -pix_fmt yuv422p10le -f framemd5 -"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        digests.push_back(line.substr(line.rfind(',') + 1));
        digests.back().erase(0, digests.back().find_first_not_of(' '));
    }
    return digests;
}

} // namespace airedframes
