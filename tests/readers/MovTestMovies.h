#pragma once
// Movies for the QuickTime reader's suites, made by ffmpeg at test time from moving, noisy
// pictures and noise sound, and what ffprobe and ffmpeg read from them: each video packet's
// place in the file, and each audio track's samples as ffmpeg decodes them.

#include "MovTestAtoms.h"

#include "../support/TempFolder.h"

#include <sstream>
#include <string>
#include <vector>

// `frames` frames of a moving, noisy picture of `size` at `rate`.
inline std::string noisyPicture(const std::string& size, int frames, const std::string& rate = "25")
{
    return "-f lavfi -i testsrc2=size=" + size + ":rate=" + rate + ":duration=" +
           std::to_string(double(frames) / std::stod(rate)) + ",noise=alls=20:allf=t ";
}

// Stereo noise at 48 kHz lasting `seconds`, as the next ffmpeg input.
inline std::string noisySound(const std::string& seconds, int rate = 48000)
{
    return "-f lavfi -i " + shellQuote("anoisesrc=r=" + std::to_string(rate) + ":a=0.5:d=" + seconds +
                                       ",pan=stereo|c0=c0|c1=-0.5*c0") + " ";
}

struct MoviePacket {
    int64_t pos = 0;
    uint32_t size = 0;
};

// The packets of the first video stream, as ffprobe lists them.
inline std::vector<MoviePacket> videoPackets(const std::string& movie)
{
    std::istringstream lines(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos,size -of "
                                     "default=nw=1 " + shellQuote(movie)));
    std::vector<MoviePacket> packets;
    std::string line;
    MoviePacket packet;
    while (std::getline(lines, line)) {
        if (line.rfind("size=", 0) == 0)
            packet.size = uint32_t(std::stoul(line.substr(5)));
        else if (line.rfind("pos=", 0) == 0)
            packet.pos = std::stoll(line.substr(4));
        else
            continue;
        if (line.rfind("pos=", 0) == 0) {
            packets.push_back(packet);
            packet = {};
        }
    }
    return packets;
}

// The samples of audio stream `stream` as ffmpeg decodes them, in `format` (s16le, s24le).
inline std::vector<uint8_t> decodedSound(const std::string& movie, int stream, const std::string& format)
{
    const std::string out = movie + ".sound" + std::to_string(stream);
    if (runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(movie) + " -map 0:a:" + std::to_string(stream) +
                   " -f " + format + " " + shellQuote(out)) != 0)
        return {};
    return movFileBytes(out);
}

// A tag of the first video or timecode stream, as ffprobe prints it.
inline std::string movieTimecode(const std::string& movie)
{
    std::string text = runTool("ffprobe -v error -show_entries stream_tags=timecode -of default=nw=1:nk=1 " +
                               shellQuote(movie));
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// An H.264 movie of `frames` frames with a sync sample every `syncEvery` frames and B pictures.
inline std::string makeH264Movie(const TempFolder& folder, int frames = 50, int syncEvery = 15)
{
    const std::string movie = folder / "h264.mov";
    const std::string sync = std::to_string(syncEvery);
    if (!makeWithFfmpeg(noisyPicture("1280x720", frames) + "-c:v libx264 -pix_fmt yuv420p -bf 2 "
                        "-x264-params keyint=" + sync + ":min-keyint=" + sync + ":scenecut=0 " + shellQuote(movie)))
        return {};
    return movie;
}

