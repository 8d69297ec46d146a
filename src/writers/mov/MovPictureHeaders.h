#pragma once
// What the first picture of a movie's video track says of itself in its own stream's headers,
// for the kinds that need no decoder for it: ProRes, DNx and AVC-Intra (scan, pixel layout, the
// DNx compression ID and raster, the AVC-Intra quality), DV and uncompressed (the scan their
// raster implies). The media reader and the insert writer read a movie through this alike.

#include "mp4/MovClipCodes.h"

#include <cstdint>
#include <functional>
#include <vector>

// Reads the track's first picture into its argument; false when it cannot be read.
using MovFirstSampleReader = std::function<bool(std::vector<uint8_t>&)>;

// Fills `picture` and the scan and pixel-format index of `video` from the first picture (read
// only where the kind needs it); false when it cannot be read or its headers parsed, for a ProRes
// picture larger than every raster (logged), and for the kinds that need a decoder or a probe of
// their own (H.264, MPEG-2, CineForm).
bool probeMovPictureHeaders(const MovFirstSampleReader& firstSample, MovVideoTrack& video,
                            MovPictureFacts& picture);
