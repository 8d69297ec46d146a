#pragma once
// The quality code of an XDCAM long-GOP stream, from what its MPEG-2 sequence header states.

#include "utils/MediaCodes.h"

#include <cstdint>

// By the coded width and chroma format (the decoder's chroma_format code); -1 for a width no
// XDCAM format has.
TessarayQuality xdcamQuality(int32_t horizontalSize, int32_t chromaFormat);
