#pragma once
// The media toolkit's description of an XDCAM long-GOP recording, from one fixed template:
// compression name, signal standard, rate and raster by quality, frame rate and resolution.

#include "encode/TessarayEncoderParams.h"
#include "utils/TessarayTimecode.h"

#include <string>

std::string buildXdcamAmtXml(const TessarayEncoderParams& params, const TessarayTimecode& start);
