#pragma once
// What an AVI file of this writer carries and how its stream headers describe it: the picture's
// four-character code, size and rate taken from the recording settings, and interleaved PCM
// sound within the limits of the WAVE format header.

#include "encode/TessarayEncoderParams.h"

#include <cstdint>
#include <string>

struct AviVideoStreamInfo {
    uint32_t fourcc = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rateNumerator = 0;
    uint32_t rateDenominator = 1;
    uint32_t fps100 = 0; // frames per second x 100
};

struct AviAudioStreamInfo {
    // Sound is described with this sample width when the first frame carries none.
    static constexpr uint32_t kDefaultBytesPerSample = 3;
    // More channels than any input delivers (quad-link SDI carries 64), and a count the common
    // readers open: FFmpeg refuses a stream of more than 512.
    static constexpr int32_t kMaxChannels = 64;
    // The speaker positions a WAVE channel mask defines; further channels have none.
    static constexpr uint32_t kSpeakerPositions = 18;

    uint32_t sampleRate = 48000;
    uint32_t bytesPerSample = 0;
    uint16_t channels = 0;

    uint32_t blockAlign() const { return bytesPerSample * channels; }
    // The first channels take the speaker positions in order; the rest are left unassigned.
    uint32_t channelMask() const;
};

// The picture stream of `params`; false, with the reason, for a codec, pixel format, raster or
// rate AVI cannot carry here.
bool describeAviVideo(const TessarayEncoderParams& params, AviVideoStreamInfo& video, std::string& reason);

// False, with the reason, for a channel count or sample width the sound stream cannot be written
// with: PCM of 1 to 4 bytes a sample, at most kMaxChannels channels.
bool checkAviAudio(int32_t channels, uint32_t bytesPerSample, std::string& reason);
