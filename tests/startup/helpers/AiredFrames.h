#pragma once
// What a play run of the probe kept of the frames the card's output aired (WindowPlayback.h): a
// line of "aired.txt" per frame, the timecodes of the clip it plays (25 frames a second from
// 10:00:00:00), and the sound of "aired.pcm" beside ffmpeg's decode of a movie.

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// How many of the first `samples` samples of the movie's first sound channel, as ffmpeg decodes
// them to 32 bits, differ from the first channel that aired from frame `start` on ("aired.pcm"
// in `folder`); -1 when either holds fewer.
inline long airedSoundDifference(const std::string& folder, const std::vector<AiredFrame>& aired, size_t start,
                                 size_t samples, const std::string& movie)
{
    if (start >= aired.size() || aired[start].channels == 0)
        return -1;
    size_t before = 0;
    for (size_t i = 0; i < start; ++i)
        before += size_t(aired[i].channels) * aired[i].samples;
    const uint32_t channels = aired[start].channels;
    std::vector<int32_t> sound(samples * channels);
    std::ifstream pcm(folder + "/aired.pcm", std::ios::binary);
    pcm.seekg(std::streamoff(before * sizeof(int32_t)));
    if (!pcm.read(reinterpret_cast<char*>(sound.data()), std::streamsize(sound.size() * sizeof(int32_t))))
        return -1;
    std::vector<int32_t> wanted(samples);
    FILE* decoded = popen(("exec </dev/null; ffmpeg -nostdin -v error -i " + shellQuote(movie) + " -f s32le -c:a pcm_s32le -").c_str(), "r");
    if (!decoded)
        return -1;
    const size_t got = std::fread(wanted.data(), sizeof(int32_t), wanted.size(), decoded);
    pclose(decoded);
    if (got != wanted.size())
        return -1;
    long differing = 0;
    for (size_t n = 0; n < samples; ++n)
        differing += sound[n * channels] != wanted[n];
    return differing;
}
