#pragma once
// Movies for the read layer's tests: made by ffmpeg in a temporary folder, opened through the
// program's cached reader, and what ffprobe reads of them as the oracle.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A movie opened by the layer; the file and reader live as long as it.
struct OpenedMovie {
    InputFile file;
    CachedReader reader{nullptr};
    mp4::Mp4File movie{reader};

    // False when the file cannot be opened or the layer refuses it (see movie.error()).
    bool open(const std::string& path)
    {
        if (!file.open(path))
            return false;
        reader.setFile(&file);
        return movie.open();
    }
};

// Makes `name` in `folder` with ffmpeg from a moving, noisy picture and a tone; `options` are
// the output options (codecs, frame count). Empty when ffmpeg fails.
inline std::string makeMovie(const TempFolder& folder, const std::string& name, const std::string& options)
{
    const std::string path = folder / name;
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i "
                                "'testsrc2=size=320x180:rate=25,noise=alls=20:allf=t' "
                                "-f lavfi -i 'sine=f=440:r=48000' " +
                                options + " " + shellQuote(path);
    return runQuietly(command) == 0 ? path : std::string();
}

// One ffprobe packet: its fields by name.
using ProbedPacket = std::map<std::string, std::string>;

// Every packet of the movie per stream index, in stream order.
inline std::map<int, std::vector<ProbedPacket>> probePackets(const std::string& path)
{
    std::istringstream lines(runTool("ffprobe -v error -show_packets -of compact " + shellQuote(path)));
    std::map<int, std::vector<ProbedPacket>> packets;
    for (std::string line; std::getline(lines, line);) {
        ProbedPacket packet;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');)
            if (const size_t equals = field.find('='); equals != std::string::npos)
                packet.emplace(field.substr(0, equals), field.substr(equals + 1));
        if (packet.count("stream_index"))
            packets[std::stoi(packet["stream_index"])].push_back(packet);
    }
    return packets;
}

// The extradata bytes ffprobe reports for a stream.
inline std::vector<uint8_t> probeExtradata(const std::string& path, int stream)
{
    std::istringstream lines(runTool("ffprobe -v error -show_streams -show_data -select_streams " +
                                     std::to_string(stream) + " " + shellQuote(path)));
    std::vector<uint8_t> bytes;
    bool inDump = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "extradata=") {
            inDump = true;
            continue;
        }
        // "00000000: 1188 56e5 00                             ..V..": eight groups of hex digits.
        if (!inDump)
            continue;
        if (line.size() < 10 || line[8] != ':')
            break;
        const std::string hex = line.substr(10, 40);
        for (size_t at = 0; at + 1 < hex.size(); ++at) {
            if (hex[at] == ' ')
                continue;
            bytes.push_back(uint8_t(std::stoi(hex.substr(at, 2), nullptr, 16)));
            ++at;
        }
    }
    return bytes;
}
