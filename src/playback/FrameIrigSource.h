#pragma once
// Where a single-file clip's reader thread finds the time of day recorded with each frame (the
// clip's frame-to-IRIG database). The clip database has no such table yet, so no clip opens one
// today; the reader thread already stamps the time when it is given a source.

#include "utils/TessarayTimecode.h"

#include <cstdint>

class FrameIrigSource {
public:
    virtual ~FrameIrigSource() = default;
    // The IRIG time of clip frame `frame` (counted from the clip's first frame); false when the
    // source does not know the frame.
    virtual bool select(uint32_t frame, TessarayTimecode& irig) = 0;
};
