#pragma once
// The media codes of a movie's first video track: codec, quality, raster, rate, pixel format and
// start timecode, worked out from the track, from what its first picture told and from the
// timecode track. The media reader reports them and the insert writer checks an insert against
// them, so both read a movie alike.

#include "mp4/MovTracks.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>

// What the first picture told beyond its track: the raster it is coded at, the DNx compression
// ID, and the quality the picture itself states (the AVC-Intra class, the XDCAM quality), -1
// where it states none. `video`'s interlace and pixel-format index already hold the picture's
// answers.
struct MovPictureFacts {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dnxCompressionId = 0;
    TessarayQuality quality = -1;
};

struct MovClipCodes {
    TessarayCodec codec = -1;
    TessarayQuality quality = -1;
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    bool interlaced = false;
    bool dropFrame = false;
    TessarayTimecode startTimecode;
    // The timecode track counts one number for two frames (30 for 60p).
    bool halfRateTimecode = false;
};

// The AVC-Intra class of a track: of an 'AVin' track by the size of its first picture, of
// another by the profile_idc of the picture's sequence parameter set (-1 for another profile).
TessarayQuality movAvinQuality(uint64_t firstPictureBytes);
TessarayQuality movAvcIntraQuality(int profile);

MovClipCodes movClipCodes(const MovVideoTrack& video, const MovPictureFacts& picture, const MovTracks& tracks);

// A zero timecode at the rate's base; the drop flag only counts at bases 30 and 60.
TessarayTimecode movZeroTimecode(bool dropFrame, TessarayFramerate_t rate, bool interlaced);
