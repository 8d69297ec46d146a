#pragma once
// What the first picture of a movie's video track tells, read from the stream's own headers
// without decoding it: the scan, the pixel layout, the raster, the DNx compression ID and the
// quality the picture states. An H.264 track's scan comes from its sequence parameter set; a
// CineForm track's from the tags of its first sample. The insert writer checks a movie against
// an insert with it, through the same codes the media reader reports (mp4/MovClipCodes.h).

#include "mp4/MovClipCodes.h"
#include "mp4/Mp4File.h"

// Fills `picture` and takes the picture's scan and pixel-format index into `video`; false when
// the first sample cannot be read or its headers cannot be parsed.
bool probeMovFirstPicture(mp4::Mp4File& movie, const mp4::Track& track, MovVideoTrack& video,
                          MovPictureFacts& picture);
