#pragma once
// One command that a VDCP command port hands to a signal port: copied by value into the
// signal port's queue and carried out later on the main thread. `flags` says which of the
// optional fields the command carries.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

class TessarayVdcpPortStatus;

struct VdcpPortCmd {
    static constexpr uint32_t kIdSet = 0x1;
    static constexpr uint32_t kStartTcSet = 0x10;
    static constexpr uint32_t kDurationTcSet = 0x20;
    static constexpr uint32_t kJogFramesSet = 0x1000;
    static constexpr uint32_t kSpeedSet = 0x4000;
    // The keys of the two requests the command port makes of the port itself.
    static constexpr int kSelectKey = 0x2022;
    static constexpr int kUnselectKey = 0x20FF;

    int key = 0; // the command key of the frame, or one of the two above
    std::string id; // the clip of a cue or a record initialisation
    std::string id2;
    TessarayTimecode startTc; // a cue's start point, or a record initialisation's duration
    TessarayTimecode durationTc; // a cue's duration
    int jogFrames = 0;
    float speed = 0.0f;
    TessarayVdcpPortStatus* status = nullptr; // the selecting connection's status (select only)
    uint32_t flags = 0;
};
