#pragma once
// What the clip writer tells each OP-Atom track of the clip: the format, the place of the track
// in the clip, and the base path its file name is made from.

#include "base/ColourMatrix.h"
#include "mxf/MxfTypes.h"
#include "writers/op1a/OP1AWriter.h"

#include <cstdint>
#include <string>

struct OPAtomTrackParams {
    // Selects the track class and, within it, the exact format (105: PCM sound).
    int32_t essenceType = 0;
    // 1-based position in the clip, picture tracks first.
    int32_t trackNumber = 0;
    // 1-based position among the clip's picture tracks, or among its sound tracks.
    int32_t trackIndex = 0;
    mxf::Rational editRate{25, 1};
    OP1ATimecode startTimecode;
    int32_t storedWidth = 0;
    // The frame height, halved for interlaced formats.
    int32_t storedHeight = 0;
    int32_t componentDepth = 0;
    uint8_t wideScreen = 0;
    uint8_t constantFrameSize = 0;
    // Durations are preset to four hours so that an editor can use the files while they grow.
    uint8_t editWhileCapture = 0;
    int32_t interlaced = 0;
    // What the picture descriptor declares; all 0: the colour of the raster.
    PictureColour colour{};
    // The clip's base path; the track appends its own suffix ("_V01.mxf", "_A12.mxf").
    std::string path;
    std::string clipName;
};
