#pragma once
// OP-Atom clips for the reader tests, with the bytes each frame holds: clips of our own OP-Atom
// track classes (DNxHD pictures of moving noisy waves from our encoder, noisy 24-bit tones), and
// files that FFmpeg writes (DNxHD pictures of a moving noisy test picture, one PCM channel a
// file), whose frames `ffmpeg -c copy` gives.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../writers/opatom/OPAtomCodedFrames.h"

#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomPCMTrack.h"

#include <fstream>
#include <string>
#include <vector>

struct OwnOPAtomClip {
    std::string picturePath;
    std::vector<std::string> soundPaths;
    std::vector<Bytes> pictures;             // one element a frame
    std::vector<std::vector<Bytes>> sound;   // per channel, per frame
};

// 50 frames a second of 960 sound samples from 10:00:00:00; picture file "<base>_V01.mxf", sound
// "<base>_Axx.mxf".
inline OwnOPAtomClip writeOwnOPAtomClip(const std::string& base, int frames, int channels)
{
    constexpr uint32_t kSamples = 960;
    OPAtomClip clip;
    OPAtomTrackParams picture = singleTrackParams(base, 26, DnxFrames::kWidth, DnxFrames::kHeight, {50, 1});
    picture.startTimecode.hours = 10;
    clip.tracks.push_back(OPAtomDNXTrack::create(picture, DnxFrames::kCompressionId));
    for (int c = 1; c <= channels; ++c) {
        OPAtomTrackParams sound = picture;
        sound.essenceType = 105;
        sound.storedWidth = sound.storedHeight = sound.componentDepth = 0;
        sound.trackNumber = 1 + c;
        sound.trackIndex = c;
        clip.tracks.push_back(OPAtomPCMTrack::create(sound, 3));
    }
    OwnOPAtomClip written;
    written.sound.resize(size_t(channels));
    DnxFrames coder;
    if (!coder.ready() || !clip.start())
        return {};
    for (int f = 0; f < frames; ++f) {
        written.pictures.push_back(coder.frame(f));
        if (!clip.tracks[0]->writeData(written.pictures.back().data(), uint32_t(written.pictures.back().size())))
            return {};
        for (int c = 0; c < channels; ++c) {
            written.sound[size_t(c)].push_back(noisyTone(kSamples, c, uint32_t(f) * kSamples));
            const Bytes& samples = written.sound[size_t(c)].back();
            if (!clip.tracks[size_t(1 + c)]->writeData(samples.data(), uint32_t(samples.size())))
                return {};
        }
    }
    if (!clip.complete())
        return {};
    written.picturePath = clip.tracks[0]->path();
    for (int c = 1; c <= channels; ++c)
        written.soundPaths.push_back(clip.tracks[size_t(c)]->path());
    return written;
}

// An FFmpeg OP-Atom file of `frames` DNxHD 1080 pictures at 25 frames a second (interlaced when
// asked) of a moving noisy test picture, starting at `timecode`.
inline bool makeFfmpegDnxhdFile(const std::string& path, int frames, bool interlaced = false,
                                const std::string& timecode = "10:00:00:00")
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i " +
                      shellQuote("testsrc2=size=1920x1080:rate=25,noise=alls=30:allf=t") + " -frames:v " +
                      std::to_string(frames) + " -c:v dnxhd -b:v 120M -pix_fmt yuv422p" +
                      (interlaced ? " -flags +ildct" : "") + " -timecode " + timecode + " -f mxf_opatom " +
                      shellQuote(path)) == 0;
}

// An FFmpeg OP-Atom file of one 48 kHz 24-bit channel of a noisy tone, `seconds` long, with a
// sound edit rate of 25.
inline bool makeFfmpegPcmFile(const std::string& path, double seconds, int frequency)
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i " +
                      shellQuote("sine=frequency=" + std::to_string(frequency) +
                                 ":sample_rate=48000,aeval=val(0)+0.05*(random(0)-0.5)") +
                      " -t " + std::to_string(seconds) +
                      " -c:a pcm_s24le -mxf_audio_edit_rate 25 -f mxf_opatom " + shellQuote(path)) == 0;
}

// Every picture of an MXF file as `ffmpeg -c copy` gives it: one file per frame, read back.
inline std::vector<Bytes> ffmpegPictures(const std::string& path, const std::string& folder)
{
    const std::string pattern = folder + "/copy_%05d.bin";
    if (runQuietly("ffmpeg -nostdin -y -v error -i " + shellQuote(path) + " -map 0:v -c copy -f image2 " +
                   shellQuote(pattern)) != 0)
        return {};
    std::vector<Bytes> pictures;
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/copy_%05d.bin", n);
        if (!std::ifstream(folder + name))
            break;
        pictures.push_back(readFileBytes(folder + name));
    }
    return pictures;
}

// The samples of a sound file as `ffmpeg -c copy` gives them (24-bit little-endian).
inline Bytes ffmpegSamples(const std::string& path, const std::string& folder)
{
    const std::string out = folder + "/samples.raw";
    if (runQuietly("ffmpeg -nostdin -y -v error -i " + shellQuote(path) + " -map 0:a -c copy -f s24le " +
                   shellQuote(out)) != 0)
        return {};
    return readFileBytes(out);
}
