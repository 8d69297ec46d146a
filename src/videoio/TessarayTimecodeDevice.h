#pragma once
// An LTC reader or generator that input sources read a timecode from with each frame. The
// system owns the devices (the shared LTC reader and the channels' own devices) and hands them
// to the sources; each device guards itself with its own lock.

#include "base/TessarayResult.h"
#include "utils/TessarayTimecode.h"

struct TimecodeDeviceConfig {
    TessarayFramerate_t rate = 0;
    bool interlaced = false;
    int32_t mode = 0;    // master-clock device mode: 1 LTC reader, 2 LTC generator, 3 IRIG reader
    int32_t genMode = 0; // generator mode: 1 external jam sync, 2 preset
};

// The master-clock modes a device offers (getCapabilities).
enum TimecodeDeviceCapability : int32_t {
    TimecodeCapLtcReader = 0x01,
    TimecodeCapLtcGenerator = 0x02,
    TimecodeCapIrigReader = 0x04,
    TimecodeCapIrigGenerator = 0x08,
    TimecodeCapGenExtJamSync = 0x20,
    TimecodeCapGenPreset = 0x40,
};

class TessarayTimecodeDevice {
public:
    virtual ~TessarayTimecodeDevice() = default;

    // TSY_E_FAIL when already open.
    virtual TessarayResult open(const TimecodeDeviceConfig& config) = 0;
    virtual void close() = 0;
    // The device's current value with its own flags (an IRIG value carries a date).
    virtual TessarayTimecodeValue read() = 0;

    // What a device without a generator or a choice of modes answers.
    virtual TessarayResult init() { return TSY_OK; }
    virtual int32_t getCapabilities() const { return 0; }
    virtual bool isOpen() const { return false; }
    virtual bool isGeneratorActive() { return false; }
    virtual TessarayResult startGenerator() { return TSY_E_FAIL; }
    virtual TessarayResult stopGenerator() { return TSY_E_FAIL; }
    virtual int32_t isGeneratorEnabled() const { return 0; }
};
