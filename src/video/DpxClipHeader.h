#pragma once
// What the header of a sequence's first DPX file says about the whole clip. The magic gives the
// byte order of every numeric field ("SDPX" big-endian, as this system's DPX writer puts them,
// anything else little-endian): the reference low code tells full range (0) from head range, the
// element's bit size the pixel format, the creation time text a drop-frame timecode (";"), and
// the television header the scan, the standard, the rate and the start timecode. A rate the
// television header does not state is the film header's, and 25 frames a second where neither
// states one. Pictures are delivered in the standard raster of the resolution.

#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct DpxClipFormat {
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = 0;
    TessarayPixelFormat_t pixelFormat = 0;
    bool interlaced = false;
    bool dropFrame = false;
    bool fullRange = false;
    TessarayTimecode startTimecode;
    // The raster delivered: the standard one of the resolution code.
    int32_t width = 0;
    int32_t height = 0;
    // The bytes of one delivered picture: 4 a pixel for 10-bit RGB, 8 for 12-bit.
    uint32_t pictureBytes = 0;
};

// True when the magic marks the file big-endian; its header fields and picture words then are.
bool isBigEndianDpx(const uint8_t* header);

// False, with the reason in `refusal` when given, for a header whose pictures no pixel format
// of the system carries as stored: an element other than 10 or 12 bits (16-bit RGB among them),
// or a little-endian 12-bit one (12-bit pictures are handed out in the writer's byte order).
// `header` holds the file's 2048 header bytes; fields at or beyond the image data offset that
// the header gives (a file with a shorter header, whose picture starts there) are taken as
// absent, so that picture bytes are never read as a rate or a timecode.
bool readDpxClipFormat(const uint8_t* header, DpxClipFormat& format, std::string* refusal = nullptr);
