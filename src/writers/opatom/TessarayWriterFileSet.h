#pragma once
// How the OP-Atom file writer describes a clip to the clip writer when the first frame of a
// recording arrives: its formats, names, audio layout and the first frame's timecode.

#include "base/ColourMatrix.h"
#include "mxf/MxfTypes.h"
#include "writers/op1a/OP1AWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// The audio essence type of PCM sound, the only one a clip's sound tracks take.
constexpr int32_t kPcmEssenceType = 105;

struct TessarayWriterFileSet {
    // One essence type code per picture track (the file writer puts exactly one).
    std::vector<int32_t> essenceTypes;
    std::string tapeName;
    // The clip's file name, without folder.
    std::string clipName;
    mxf::Rational editRate{25, 1};
    // For DNxHD/DNxHR tracks.
    int32_t dnxCompressionId = 0;
    // Bits per second, for XDCAM tracks.
    int32_t bitRate = 0;
    int32_t storedWidth = 0;
    // The frame height, halved for interlaced formats.
    int32_t storedHeight = 0;
    int32_t componentDepth = 0;
    // kPcmEssenceType whenever there is audio.
    int32_t audioEssenceType = 0;
    // One track per channel; 0 for a clip without audio.
    int32_t audioTrackCount = 0;
    int32_t audioBytesPerSample = 0;
    uint8_t wideScreen = 0;
    uint8_t constantFrameSize = 0;
    // Rewrite the AAF file while recording, so that an editor can use the clip as it grows.
    uint8_t editWhileCapture = 0;
    int32_t interlaced = 0;
    // What the picture descriptor declares.
    PictureColour colour{};
    // All zero when the first frame carries no timecode.
    OP1ATimecode startTimecode;
};
