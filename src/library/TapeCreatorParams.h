#pragma once
// What one tape-creation job makes: a new recording of black pictures, silent sound and
// continuous timecode from a start to an end timecode, both included, in the channel's video
// standard, codec and wrapping. The channel fills the record from its input and first encoder
// settings and from its tape creator set-up; the job keeps a copy. From it follow the wrapping
// the job writes, the number of frames and the record block the encoder and writer receive.

#include "encode/TessarayEncoderParams.h"
#include "utils/DppMetadata.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

struct TapeCreatorParams {
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    TessarayCodec codec = -1;
    TessarayQuality quality = -1;
    TessarayWrapper wrapper = TsyWrapper::MOV;
    int32_t audioMode = 0; // the tape creator set-up's: stereo 0, mono 1, mixed 2, track layout 3
    TessarayTimecode startTimecode;
    TessarayTimecode endTimecode;
    std::string filePath; // the file, or the folder of a folder-based wrapping
    int32_t audioChannelCount = 0;
    TessarayDPPMetadata dppMetadata;
    bool bigEndianType = false;
    bool closedCaptions = false;
};

namespace TapeAudioMode {
constexpr int32_t Mono = 1;
} // namespace TapeAudioMode

// The wrapping written: QuickTime with mono sound goes through the mono-track QuickTime writer.
TessarayWrapper tapeWrapper(const TapeCreatorParams& params);
// The frames from the start to the end timecode, both included, each counted at its own base
// and drop-frame setting; an end before the start runs across midnight into the next day.
uint32_t tapeFrameCount(const TapeCreatorParams& params);
// The record block of a tape of `frameCount` frames: the record's format, codec and sound, one
// segment as long as the tape, and every side file, burn-in and check-in off.
TessarayEncoderParams tapeEncoderParams(const TapeCreatorParams& params, uint32_t frameCount);
