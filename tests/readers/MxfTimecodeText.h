#pragma once
// An MXF timecode as the readers' tests write it: "hh:mm:ss:ff", ';' before the frames of a
// drop-frame one.

#include "readers/mxf_reader/MxfPlayoutTimecode.h"

#include <cstdio>
#include <string>

inline std::string timecodeText(const MXFTimecode& timecode)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d%c%02d", timecode.hour, timecode.min, timecode.sec,
                  timecode.isDropFrame ? ';' : ':', timecode.frame);
    return buffer;
}
