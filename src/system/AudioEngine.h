#pragma once
// What the start-up's audio host selection asks of a monitor audio engine: the host APIs, the
// output devices of one host API, and opening one device. TessarayAudio answers from PortAudio;
// tests answer from a table.

#include "base/TessarayResult.h"

#include <cstdint>
#include <string>
#include <vector>

struct AudioHostApi {
    std::string name;
    int index = -1; // the PortAudio host API index
};

struct AudioDeviceRecord {
    std::string deviceName;
    std::string hostApiName;
    int64_t deviceIndex = -1; // the global PortAudio device index
    int64_t outputChannels = 0;
    int64_t inputChannels = 0;
};

// PortAudio is not initialised (or the engine holds no initialisation).
constexpr TessarayResult TSY_E_AUDIO_NOT_INITIALISED = tsyCode(0xE0008850);

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    // Clears `apis`, then lists every host API that has at least one device.
    virtual TessarayResult getHostApis(std::vector<AudioHostApi>& apis) = 0;
    // Clears `devices`, then lists the usable output devices of the host API `hostApiIndex`;
    // TSY_E_FAIL for an index that names no host API.
    virtual TessarayResult getDevices(int hostApiIndex, std::vector<AudioDeviceRecord>& devices) = 0;
    // Opens the device `deviceName` of the host API `hostApiName` and starts playing; 0 on success.
    virtual TessarayResult openDevice(const std::string& hostApiName, const std::string& deviceName) = 0;

protected:
    AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
};
