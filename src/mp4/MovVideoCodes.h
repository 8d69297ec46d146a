#pragma once
// The media codes a movie reader reports for its first video track, from what the track's
// sample entry, its sample timing and its first picture told: frame rate, pixel format and the
// DNx codec and quality.

#include "utils/MediaCodes.h"

#include <cstdint>
#include <optional>
#include <utility>

// A track's frames per second as a whole rate and a 1000/1001 flag: 29.97 is 30 fractional.
struct MovRate {
    int32_t rounded = 0;
    bool fractional = false;
};
MovRate movRate(float framesPerSecond);

// The frame-rate code of a whole rate; an interlaced track is reported at its field rate
// (25 interlaced is the 50 code). Nothing for a rate without a code.
std::optional<TessarayFramerate_t> movFrameRateCode(MovRate rate, bool interlaced);

// The pixel-format code of a track's pixel-format index (0 to 3); nothing for another index.
std::optional<TessarayPixelFormat_t> movPixelFormat(int32_t pixelFormatIndex);

// Codec and quality of a DNx track from its first picture's compression ID: IDs below 1270 are
// DNxHD with the quality the ID has at that format (-1 when none), 1270 to 1274 the DNxHR
// profiles, any later ID DNxHR of unknown quality.
std::pair<TessarayCodec, TessarayQuality> movDnxCodecQuality(int compressionId, TessarayResolution_t resolution,
                                                             TessarayFramerate_t rate,
                                                             TessarayPixelFormat_t pixelFormat);
