#pragma once
// The OP1a file the MXF reading benchmarks read, written by ffmpeg on first use into a scratch
// folder of the temporary folder: ten seconds of 1080i25 long-GOP MPEG-2 4:2:2 at 50 Mbit/s
// (XDCAM HD 422's rate, GOP and field coding) from a moving, noisy picture, with four mono
// 24-bit sound tracks.

#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace xdcam_hd_mxf {

constexpr int kFrames = 250;
constexpr int kSoundTracks = 4;

// The file's path; empty when ffmpeg could not write it.
inline const std::string& path()
{
    static const ScratchFolder folder(std::filesystem::temp_directory_path(), "tsy-bench-mxf-");
    static const std::string file = [] {
        if (!folder.made())
            return std::string();
        const std::string name = folder.file("xdcam-hd.mxf");
        std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25,noise=alls=20:allf=t "
                              "-f lavfi -i sine=r=48000 -t " + std::to_string(kFrames / 25) + " -map 0:v";
        for (int track = 0; track < kSoundTracks; ++track)
            command += " -map 1:a";
        command += " -c:v mpeg2video -pix_fmt yuv422p -profile:v 0 -level:v 2 -g 12 -bf 2 -b:v 50M -minrate 50M "
                   "-maxrate 50M -bufsize 17M -flags +ildct+ilme -top 1 -c:a pcm_s24le -f mxf '" + name + "'";
        return std::system(command.c_str()) == 0 ? name : std::string();
    }();
    return file;
}

} // namespace xdcam_hd_mxf
