#pragma once
// The media codes of an Avid OP-Atom clip, from its picture file's description: codec, quality
// and pixel format by essence type, the resolution by picture width, the frame-rate code by edit
// rate, and AVC-Intra and DNxHR qualities by ResolutionID and coding label.

#include "readers/AvidMXFInfo.h"
#include "utils/MediaCodes.h"

#include <optional>

struct OPAtomPictureCodes {
    TessarayCodec codec = -1;
    TessarayQuality quality = -1;
    TessarayPixelFormat_t pixelFormat = -1;
};

// The codes of an essence type the reader plays; none for the others (Motion-JPEG among them).
std::optional<OPAtomPictureCodes> opAtomPictureCodes(const AvidMXFInfo& info);

// By display width (stored width when there is none) and display height; -1 for other widths.
TessarayResolution_t opAtomResolution(const AvidMXFInfo& info, bool interlaced);

// The frame-rate code of an edit rate; 0 for a rate without denominator.
TessarayFramerate_t opAtomFrameRate(const mxf::Rational& editRate, bool interlaced);

// AVC-Intra 50 or 100 by ResolutionID; `quality` when the ID is of neither.
TessarayQuality avcIntraQuality(int32_t resolutionId, TessarayQuality quality);
