#pragma once
// What the header of a sequence's first DPX file says about the whole clip. The fields are read
// the way this system's DPX writer puts them (big-endian "SDPX" headers): the reference low code
// tells full range (0) from head range, the element's bit size the pixel format, the creation
// time text a drop-frame timecode (";"), and the television header the scan, the standard, the
// rate and the start timecode. Pictures are delivered in the standard raster of the resolution.

#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstddef>
#include <cstdint>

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

// False for a header whose element is neither 10 nor 12 bits (no picture of ours could come
// from it). `header` holds the file's 2048 header bytes; fields at or beyond the image data
// offset that the header gives (a file with a shorter header, whose picture starts there) are
// taken as absent, so that picture bytes are never read as a rate or a timecode.
bool readDpxClipFormat(const uint8_t* header, DpxClipFormat& format);
