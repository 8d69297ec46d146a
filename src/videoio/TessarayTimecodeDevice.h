#pragma once
// An LTC reader or generator that input sources read a timecode from with each frame. The
// system owns the devices (the shared LTC reader and the channels' own devices) and hands them
// to the sources; each device guards itself with its own lock.

#include "base/TessarayResult.h"
#include "utils/TessarayTimecode.h"

struct TimecodeDeviceConfig {
    TessarayFramerate_t rate = 0;
    bool interlaced = false;
    int32_t mode = 0;
};

class TessarayTimecodeDevice {
public:
    virtual ~TessarayTimecodeDevice() = default;

    // TSY_E_FAIL when already open.
    virtual TessarayResult open(const TimecodeDeviceConfig& config) = 0;
    virtual void close() = 0;
    // The device's current value with its own flags (an IRIG value carries a date).
    virtual TessarayTimecodeValue read() = 0;
};
