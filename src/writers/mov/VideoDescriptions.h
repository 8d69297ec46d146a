#pragma once
// The video sample description entry of a track ("stsd" holds exactly one): the fixed 86 bytes
// QuickTime defines for video, then the extension atoms of the codec.

#include "writers/mov/MovAtom.h"
#include "writers/mov/TrakParams.h"

// One per codec family; the entry's compressor name, spatial quality and extension atoms
// follow from it.
enum class VideoEntry {
    UncompVide, // "2vuy", "v210", "r210"
    AVCVide,    // "avc1"
    PRVide,     // ProRes
    DNXVide,    // DNxHD, at most 1920 wide
    DNXHRVide,  // DNxHR, wider than 1920
    IMXVide,
    AVCIVide,
    XDCAMVide,
    DVCVide,
    CFVide,
};

// The fixed part of a video entry: format code, size, compressor name, quality.
class Vide : public MovAtom {
public:
    Vide(const TrakParams& params, const std::string& compressorName, int32_t spatialQuality);
};

// The whole entry of the codec family.
std::shared_ptr<MovAtom> makeVideoEntry(VideoEntry entry, const TrakParams& params);
