#pragma once
// A monitor audio output engine over PortAudio: it lists the host APIs and their output devices
// and plays on one opened device. The stereo a monitor gives it is queued while a device is open
// (and dropped while none is) and played on the device's first two channels; the other
// channels, and the first two whenever the queue runs dry, play silence. The queue holds about
// 100 ms: stereo that comes when it is fuller first empties it, trading a dropout for latency.
//
// In input mode the engine records instead: it lists the devices with more than one input
// channel and hands each block the open device captures to the receivers added to it.
//
// PortAudio is initialised once per process, by the first engine, and terminated when the last
// engine is gone. A machine without a sound card still initialises it: it then lists no device,
// and every open fails with "Desired Device not found.", which never stops the program.

#include "filter/TessarayAudioEngine.h"
#include "system/AudioEngine.h"
#include "system/StereoQueue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class IAnalogAudioCallback;

// Where a host API name is not given, and where the host selection falls back: ALSA, which
// every Linux PortAudio build has.
inline constexpr const char* kDefaultAudioHostApi = "ALSA";
// Where a device name is not given: the ALSA device that follows the system's own choice.
inline constexpr const char* kDefaultAudioDevice = "default";

class TessarayAudio final : public AudioEngine, public TessarayAudioEngine {
public:
    enum class Mode { Output, Input };

    explicit TessarayAudio(Mode mode = Mode::Output);
    ~TessarayAudio() override;

    TessarayResult getHostApis(std::vector<AudioHostApi>& apis) override;
    TessarayResult getDevices(int hostApiIndex, std::vector<AudioDeviceRecord>& devices) override;
    // An empty host API name means kDefaultAudioHostApi, an empty device name kDefaultAudioDevice.
    // "Windows WDM-KS" is refused on the VL and VJ families. TSY_E_FAIL when a stream is already
    // open: the engine plays on one device, and the open one stays.
    TessarayResult openDevice(const std::string& hostApiName, const std::string& deviceName) override;
    // Stops and closes the open stream, if any.
    void stop();
    bool isOpen() const { return m_stream != nullptr; }
    // From the monitor's thread.
    void playStereo(const int16_t* samples, uint32_t frames) override;
    // The device callback's work: `frames` frames of the open device's channels.
    void playInto(int16_t* output, unsigned long frames);

    // Input mode: the receivers of the captured blocks, each added once; removeSource returns
    // once the device callback no longer delivers to the receiver.
    void addSource(IAnalogAudioCallback* receiver);
    void removeSource(IAnalogAudioCallback* receiver);
    // The device callback's work in input mode: `frames` frames of two 16-bit channels.
    void deliverInput(const int16_t* input, unsigned long frames);

private:
    TessarayResult openStream(const AudioDeviceRecord& device);

    const Mode m_mode;
    std::shared_ptr<void> m_session; // this engine's hold on the process's PortAudio
    void* m_stream = nullptr;        // the open PortAudio stream
    int m_channels = 0;              // the open device's output channels, read by the callback

    StereoQueue m_queue;
    std::atomic<bool> m_playing{false}; // the stream takes from the queue

    std::mutex m_sourcesLock; // held while the input callback delivers
    std::vector<IAnalogAudioCallback*> m_sources;
};

// The result code of a PortAudio error: 0xE0008850 + (error + 10000) for PortAudio's own codes,
// TSY_E_FAIL for any other.
TessarayResult paErrorToResult(int paError);
