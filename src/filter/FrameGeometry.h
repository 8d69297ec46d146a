#pragma once
// The size and scan of the pictures a filter is opened for, with their resolution code.

#include "utils/MediaCodes.h"

#include <cstdint>

struct FrameGeometry {
    TessarayResolution_t resolution = -1;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
};
