/*
 * Plays queued stereo on a PortAudio output device, or records from an input device and hands the
 * blocks to receivers. openDevice resolves a host API and a device by name and leaves it to
 * openStream to start the stream; from then on PortAudio calls playQueue or deliverCapture, which
 * pass on to playInto or deliverInput. The monitor's thread and the output callback meet in
 * m_queue, the receivers and the input callback under m_sourcesLock. Each engine holds a share of
 * the process's PortAudio session, and listing and opening are refused without one.
 */
#include "system/TessarayAudio.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "system/AudioLibraryMessages.h"
#include "utils/AnalogAudio.h"

#include <portaudio.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr double kSampleRate = 48000.0;
constexpr unsigned long kInputFramesPerBuffer = 2048;
constexpr const char* kRefusedOnVlVj = "Windows WDM-KS";

// The process's hold on PortAudio: initialised by the first engine that asks, terminated when
// the last hold is dropped. Null when PortAudio cannot be initialised.
std::shared_ptr<void> portAudioSession()
{
    static std::mutex lock;
    // Only a weak reference, so that this static does not keep PortAudio alive: the engines'
    // shares do. After a failed Pa_Initialize nothing is stored, and the next engine tries again.
    static std::weak_ptr<void> current;
    std::lock_guard guard(lock);
    if (std::shared_ptr<void> held = current.lock())
        return held;
    dropAudioLibraryMessages();
    const PaError error = Pa_Initialize();
    logAudioLibraryMessages();
    if (error != paNoError) {
        TSY_LOG("Unable to initialize audio engine.");
        return nullptr;
    }
    TSY_LOG("Initialized PortAudio: %s", Pa_GetVersionText());
    // The shared_ptr needs some non-null address to stand for the session; its deleter leaves the
    // int alone and calls Pa_Terminate, which balances the Pa_Initialize above.
    static int session;
    std::shared_ptr<void> held(&session, [](void*) { Pa_Terminate(); });
    current = held;
    return held;
}

// Plays the queued stereo, and silence where there is none.
int playQueue(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
              void* engine)
{
    static_cast<TessarayAudio*>(engine)->playInto(static_cast<int16_t*>(output), frames);
    return paContinue;
}

// Hands the captured block to the receivers.
int deliverCapture(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* engine)
{
    if (input)
        static_cast<TessarayAudio*>(engine)->deliverInput(static_cast<const int16_t*>(input), frames);
    return paContinue;
}

// A device name that PortAudio reports but no one can choose: missing, empty, or filled with
// the byte 0xCC of an uninitialised buffer.
bool isUsableName(const char* name)
{
    return name && name[0] != '\0' && static_cast<unsigned char>(name[0]) != 0xCC;
}

} // namespace

TessarayResult paErrorToResult(int paError)
{
    // -10000 gives 0xE0008850 and -9972, the end of the range, 0xE000886C; paInvalidDevice, -9996,
    // gives 0xE0008854.
    if (paError >= -10000 && paError <= -9972)
        return tsyCode(0xE0008850u + static_cast<uint32_t>(paError + 10000));
    return TSY_E_FAIL;
}

TessarayAudio::TessarayAudio(Mode mode) : m_mode(mode), m_session(portAudioSession()) {}

TessarayAudio::~TessarayAudio()
{
    // The stream has to be closed before the members go: its callback holds this object's pointer,
    // and m_session must outlive the stream.
    stop();
}

TessarayResult TessarayAudio::getHostApis(std::vector<AudioHostApi>& apis)
{
    apis.clear();
    if (!m_session)
        return TSY_E_AUDIO_NOT_INITIALISED;
    const PaHostApiIndex count = Pa_GetHostApiCount();
    for (PaHostApiIndex index = 0; index < count; ++index) {
        const PaHostApiInfo* info = Pa_GetHostApiInfo(index);
        if (!info || info->deviceCount < 1)
            continue;
        if (isVlOrVjHardware() && std::strcmp(info->name, kRefusedOnVlVj) == 0)
            continue;
        // The index kept is PortAudio's own, not the place in the list: skipped APIs leave gaps,
        // and getDevices expects PortAudio's number.
        apis.push_back({info->name, index});
    }
    return TSY_OK;
}

TessarayResult TessarayAudio::getDevices(int hostApiIndex, std::vector<AudioDeviceRecord>& devices)
{
    devices.clear();
    if (!m_session)
        return TSY_E_AUDIO_NOT_INITIALISED;
    const PaHostApiInfo* api = hostApiIndex >= 0 && hostApiIndex < Pa_GetHostApiCount()
                                   ? Pa_GetHostApiInfo(hostApiIndex)
                                   : nullptr;
    if (!api)
        return TSY_E_FAIL;
    for (int n = 0; n < api->deviceCount; ++n) {
        // PortAudio numbers devices within a host API and globally; the record keeps the global
        // index, which openStream needs.
        const PaDeviceIndex device = Pa_HostApiDeviceIndexToDeviceIndex(hostApiIndex, n);
        const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
        const bool usable = m_mode == Mode::Input ? info && info->maxInputChannels > 1 : info && info->maxOutputChannels >= 2;
        if (!usable || !isUsableName(info->name))
            continue;
        devices.push_back({info->name, api->name, device, info->maxOutputChannels, info->maxInputChannels});
    }
    return TSY_OK;
}

TessarayResult TessarayAudio::openDevice(const std::string& hostApiName, const std::string& deviceName)
{
    if (!m_session)
        return TSY_E_AUDIO_NOT_INITIALISED;
    if (isOpen()) {
        TSY_LOG("Currently does not support multiple devices with callbacks - need to set up callbacks and "
                "buffers to handle double channels.");
        return TSY_E_FAIL;
    }
    const std::string apiName = hostApiName.empty() ? kDefaultAudioHostApi : hostApiName;
    const std::string name = deviceName.empty() ? kDefaultAudioDevice : deviceName;
    if (isVlOrVjHardware() && apiName == kRefusedOnVlVj) {
        TSY_LOG("WDM-KS API not supported on VL or VJ.");
        return TSY_E_FAIL;
    }
    // The first host API of that exact name, unfiltered.
    int apiIndex = -1;
    for (PaHostApiIndex index = 0; index < Pa_GetHostApiCount() && apiIndex < 0; ++index) {
        const PaHostApiInfo* info = Pa_GetHostApiInfo(index);
        if (info && apiName == info->name)
            apiIndex = index;
    }
    std::vector<AudioDeviceRecord> devices;
    // An unknown API name leaves apiIndex at -1; getDevices then clears the list and fails, and
    // the search ends in the same message as for an unknown device.
    getDevices(apiIndex, devices);
    for (const AudioDeviceRecord& device : devices) {
        if (device.deviceName == name) {
            TSY_LOG("Opening audio device: %s (%s)", name.c_str(), apiName.c_str());
            return openStream(device);
        }
    }
    TSY_LOG("Desired Device not found.");
    return TSY_E_FAIL;
}

TessarayResult TessarayAudio::openStream(const AudioDeviceRecord& device)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(static_cast<PaDeviceIndex>(device.deviceIndex));
    if (!info)
        return TSY_E_FAIL;
    const bool input = m_mode == Mode::Input;
    PaStreamParameters params{};
    params.device = static_cast<PaDeviceIndex>(device.deviceIndex);
    params.channelCount = input ? info->maxInputChannels : info->maxOutputChannels;
    params.sampleFormat = paInt16;
    params.suggestedLatency = info->defaultLowOutputLatency;
    // Set before the stream exists, because the output callback reads it to lay out its frames and
    // can run as soon as Pa_StartStream is called.
    m_channels = params.channelCount;
    PaStream* stream = nullptr;
    PaError error = input ? Pa_OpenStream(&stream, &params, nullptr, kSampleRate, kInputFramesPerBuffer, paNoFlag,
                                          deliverCapture, this)
                          : Pa_OpenStream(&stream, nullptr, &params, kSampleRate, paFramesPerBufferUnspecified,
                                          paNoFlag, playQueue, this);
    if (error != paNoError) {
        TSY_LOG("Error %d opening audio output stream", error);
        return paErrorToResult(error);
    }
    TSY_LOG("Starting audio stream.");
    error = Pa_StartStream(stream);
    if (error != paNoError) {
        TSY_LOG("Error %d starting output stream", error);
        // A stream that opened but did not start must be closed here: m_stream is not set yet, so
        // stop would not find it.
        Pa_CloseStream(stream);
        return paErrorToResult(error);
    }
    m_stream = stream;
    m_playing = true;
    return TSY_OK;
}

void TessarayAudio::playStereo(const int16_t* samples, uint32_t frames)
{
    if (m_playing)
        m_queue.add(samples, frames);
}

void TessarayAudio::playInto(int16_t* output, unsigned long frames)
{
    m_queue.fill(output, frames, m_channels);
}

void TessarayAudio::addSource(IAnalogAudioCallback* receiver)
{
    const std::lock_guard hold(m_sourcesLock);
    if (receiver && std::find(m_sources.begin(), m_sources.end(), receiver) == m_sources.end())
        m_sources.push_back(receiver);
}

void TessarayAudio::removeSource(IAnalogAudioCallback* receiver)
{
    const std::lock_guard hold(m_sourcesLock);
    std::erase(m_sources, receiver);
}

void TessarayAudio::deliverInput(const int16_t* input, unsigned long frames)
{
    // The lock is held through each deliverAnalogAudio call and is not recursive: a receiver that
    // called addSource or removeSource from there would deadlock. The size passed is in bytes, 4
    // for a frame of two 16-bit samples, so a 2048-frame block is announced as 8192 bytes.
    const std::lock_guard hold(m_sourcesLock);
    for (IAnalogAudioCallback* receiver : m_sources)
        receiver->deliverAnalogAudio(reinterpret_cast<const uint8_t*>(input), uint32_t(frames * 4));
}

void TessarayAudio::stop()
{
    if (!m_stream)
        return;
    // m_playing goes first, so that playStereo stops adding; the abort then drops what the device
    // still buffers, and the queue is cleared after the close, when no callback reads it.
    m_playing = false;
    if (Pa_IsStreamStopped(m_stream) == 0)
        Pa_AbortStream(m_stream);
    Pa_CloseStream(m_stream);
    m_stream = nullptr;
    m_queue.clear();
}
