#pragma once
// Media files for the scanner's tests, made by ffmpeg at test time (a few frames of a moving
// test picture with stereo sound), and what ffprobe finds in them: the frames, the start
// timecode as a frame count and the sound channels, which a scan must put into the take rows.

#include "../support/RunTool.h"

#include <cstdio>
#include <string>
#include <vector>

struct ScanMedia {
    const char* name;     // the file name on the drive
    const char* encoding; // ffmpeg's output options for the picture
    int rate;             // frames per second
    bool timecode;        // written with the start timecode 01:00:00:00
};

// One file of each wrapping the scanner meets, and a name beyond ASCII.
inline const std::vector<ScanMedia>& scanMediaFiles()
{
    static const std::vector<ScanMedia> files = {
        {"prores.mov", "-c:v prores_ks -profile:v 2 -pix_fmt yuv422p10le -c:a pcm_s16le", 25, true},
        {"dnxhd.mxf", "-c:v dnxhd -b:v 90M -pix_fmt yuv422p -c:a pcm_s16le", 50, true},
        {"dv.avi", "-vf setfield=bff -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le", 25, false},
        {"h264.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac", 25, true},
        {"Szene \xc3\x9c\xc3\xa4 \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.mov",
         "-c:v prores_ks -profile:v 2 -pix_fmt yuv422p10le -c:a pcm_s16le", 25, true},
    };
    return files;
}

// The raster of a file: DV is PAL standard definition, the others 720p.
inline const char* scanMediaSize(const ScanMedia& media)
{
    return std::string(media.encoding).find("dvvideo") != std::string::npos ? "720x576" : "1280x720";
}

// Makes the file at `path`: five frames; false when ffmpeg failed.
inline bool makeScanMedia(const ScanMedia& media, const std::string& path)
{
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", 5.0 / media.rate);
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::string(scanMediaSize(media)) +
                                ":rate=" + std::to_string(media.rate) + " -f lavfi -t " + duration +
                                " -i sine=r=48000 -frames:v 5 -ac 2 " + media.encoding +
                                (media.timecode ? " -timecode 01:00:00:00 " : " ") + shellQuote(path);
    return runQuietly(command) == 0;
}

struct ProbedFacts {
    long frames = -1;
    long startTimecodeFrames = 0; // 0 without a timecode
    long audioChannels = 0;
};

// The value of "key=" in ffprobe's lines, empty when there is none.
inline std::string probedValue(const std::string& lines, const std::string& key)
{
    const std::string tag = key + "=";
    const size_t at = lines.rfind(tag);
    if (at == std::string::npos || (at > 0 && lines[at - 1] != '\n' && lines[at - 1] != ':'))
        return {};
    const size_t end = lines.find('\n', at);
    return lines.substr(at + tag.size(), end == std::string::npos ? std::string::npos : end - at - tag.size());
}

inline ProbedFacts probeScanMedia(const std::string& path, int rate)
{
    ProbedFacts facts;
    const std::string frames =
        ffprobe(path, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames");
    facts.frames = std::atol(probedValue(frames, "nb_read_frames").c_str());
    const std::string timecode = probedValue(
        ffprobe(path, "-show_entries format_tags=timecode:stream_tags=timecode"), "TAG:timecode");
    int h = 0, m = 0, s = 0, f = 0;
    if (std::sscanf(timecode.c_str(), "%d:%d:%d%*c%d", &h, &m, &s, &f) == 4)
        facts.startTimecodeFrames = ((h * 60L + m) * 60L + s) * rate + f;
    const std::string channels = ffprobe(path, "-select_streams a:0 -show_entries stream=channels");
    facts.audioChannels = std::atol(probedValue(channels, "channels").c_str());
    return facts;
}
