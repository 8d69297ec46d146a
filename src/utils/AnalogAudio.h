#pragma once
// External analog audio for input sources: the audio engine's input devices hand blocks of
// 16-bit stereo samples to the receivers attached to them, on the engine's thread. The system
// installs its engine at start-up; without one no analog device is present. The input settings
// ask the same engine which devices they can offer.

#include <cstdint>
#include <memory>

class IAnalogAudioCallback {
public:
    virtual ~IAnalogAudioCallback() = default;
    // 16-bit interleaved stereo, `bytes` long.
    virtual void deliverAnalogAudio(const uint8_t* data, uint32_t bytes) = 0;
};

class AnalogAudioEngine {
public:
    virtual ~AnalogAudioEngine() = default;
    virtual bool isDevicePresent(int32_t deviceId) = 0;
    // Adds the receiver once; the engine's thread then delivers to it.
    virtual void addSource(int32_t deviceId, IAnalogAudioCallback* receiver) = 0;
    // Returns once the engine's thread no longer delivers to the receiver.
    virtual void removeSource(int32_t deviceId, IAnalogAudioCallback* receiver) = 0;
};

void setAnalogAudioEngine(std::shared_ptr<AnalogAudioEngine> engine);
std::shared_ptr<AnalogAudioEngine> analogAudioEngine();
