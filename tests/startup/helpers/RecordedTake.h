#pragma once
// The files a take from the program's strips recorded, as its record file list names them, and
// what ffprobe finds of their video (the coding, its profile and the frames, as packets, it
// reads) and of their sound.

#include "../../support/RunTool.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A file the list names, as a path from where the list is: the probe writes the list into the
// program's working folder, to which a path on drive C: is relative.
inline std::string listedPath(const std::string& list, const std::string& file)
{
    return std::filesystem::path(list).parent_path() / file;
}

// The first encoder's primary file in a record file list the probe wrote.
inline std::string recordedFile(const std::string& list)
{
    return listedPath(list, xpathText(list, "string(/RecFileList/EncoderA/Primary/File)"));
}

struct RecordedFile {
    std::string type; // the media file kind: "MXF OP-Atom Video", "MXF OP-Atom Audio", ...
    std::string path;
};

// Every primary file of the first encoder, in the list's order.
inline std::vector<RecordedFile> recordedFiles(const std::string& list)
{
    const int count = std::atoi(xpathText(list, "count(/RecFileList/EncoderA/Primary/File)").c_str());
    std::vector<RecordedFile> files;
    for (int i = 1; i <= count; ++i) {
        const std::string file = "/RecFileList/EncoderA/Primary/File[" + std::to_string(i) + "]";
        files.push_back(
            {xpathText(list, "string(" + file + "/@type)"), listedPath(list, xpathText(list, "string(" + file + ")"))});
    }
    return files;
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

// One sound stream as ffprobe describes it: "codec_name" ("pcm_s16le"), "sample_rate", "channels".
using ProbedSound = std::map<std::string, std::string>;

inline std::vector<ProbedSound> probeSound(const std::string& file)
{
    std::istringstream lines(runTool("ffprobe -v error -select_streams a -show_entries "
                                     "stream=codec_name,sample_rate,channels -of compact=p=0 " +
                                     shellQuote(file)));
    std::vector<ProbedSound> streams;
    for (std::string line; std::getline(lines, line);) {
        ProbedSound& stream = streams.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');)
            if (const auto equals = field.find('='); equals != std::string::npos)
                stream[field.substr(0, equals)] = field.substr(equals + 1);
    }
    return streams;
}
