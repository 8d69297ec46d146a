#pragma once
// The media toolkit's description of a recording ("AmtMediaAttributes"): picture format,
// compression, rate, raster, sound layout and tape, and the uncompressed description file that
// goes with uncompressed recordings.

#include "encode/TessarayEncoderParams.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

// The uncompressed description file for a rate, resolution and pixel format (the 10-bit one for
// 10-bit YUV), a name relative to the program's folder ("XML\UNC_1080p_24.XML"); empty, with a
// log line, for a rate code above 7.
std::string selectAmtXmlDescription(int32_t frameRate, int32_t resolution, int32_t pixelFormat);

struct AvidMxfXml {
    std::string text;
    // 1 for uncompressed essence, described further by `descriptionFile` (may be empty).
    int32_t descriptionMode = 0;
    std::string descriptionFile;
};

// The description of a recording with these settings starting at `start`.
AvidMxfXml buildAvidMxfXml(const TessarayEncoderParams& params, const TessarayTimecode& start);
