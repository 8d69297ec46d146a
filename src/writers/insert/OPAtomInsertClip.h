#pragma once
// What an insert edit needs to know of an existing OP-Atom clip before it overwrites frames in
// place: the clip's AAF, the media file of its picture track and of each sound track, where the
// essence of each begins and how long it is, the size of every frame and the start timecode.
//
// The AAF names the media files by URL; only files that lie in the AAF's own folder are taken,
// so a damaged or crafted AAF cannot lead an insert into other media. Only clips whose frames
// all have one size (a constant edit-unit byte count in the video file's index) qualify: the
// frame n then starts n frames into the essence. Sound files hold one channel each.

#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>
#include <vector>

struct OPAtomInsertMedia {
    std::string path;
    // File position of the first essence byte, just after the essence element's key and length.
    int64_t essenceOffset = 0;
    uint64_t essenceLength = 0;
    // Sound files: bytes of one sample.
    uint32_t bytesPerSample = 0;
};

struct OPAtomInsertClip {
    // The given folder, or the given path without trailing separators.
    std::string clipPath;
    std::string aafPath;
    OPAtomInsertMedia video;
    // In the AAF's descriptor order.
    std::vector<OPAtomInsertMedia> audio;
    TessarayTimecode startTimecode;
    // Frames that may be overwritten: the clip's duration, bounded by the essence in the file.
    uint32_t frameLimit = 0;
    uint32_t frameSize = 0;
};

// Finds the AAF of `path` (a clip folder holding exactly one AAF, an AAF, or a path that
// ".aaf" completes) and reads the clip for a recording with `codec`. On failure `why` says
// in words for the log why the clip cannot take the insert.
bool readOPAtomInsertClip(const std::string& path, TessarayCodec codec, OPAtomInsertClip* clip, std::string* why);
