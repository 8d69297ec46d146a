#pragma once
// The start timecode an insert writer measures its insert point from: the frame count of a
// recording's timecode component at its rounded base, its drop flag kept at bases 30 and 60.

#include "mxf/MxfSetClasses.h"
#include "utils/TessarayTimecode.h"

// 00:00:00:00 at base 25 without a component, or for one whose base or start cannot be a
// timecode's.
TessarayTimecode startTimecodeOf(const mxf::TimecodeComponent* timecode);
