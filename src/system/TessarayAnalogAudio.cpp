/*
 * Finds the known line inputs by device name, opens a capture engine for each, and routes
 * receivers by device code to that engine or, when the input is not open, to the never-opened
 * enumerator, so no caller needs a null check.
 */
#include "system/TessarayAnalogAudio.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The match is case-sensitive but for the two spellings: "Line in (Realtek Audio)" fits "Realtek",
// while "LINE IN (Realtek Audio)" does not.
bool isLineInOf(const std::string& name, const char* device)
{
    const bool lineIn = name.find("Line In") != std::string::npos || name.find("Line in") != std::string::npos;
    return lineIn && name.find(device) != std::string::npos;
}

} // namespace

TessarayAnalogAudio::TessarayAnalogAudio() : m_enumerator(std::make_shared<TessarayAudio>(TessarayAudio::Mode::Input))
{
}

int TessarayAnalogAudio::openInputs(const std::string& hostApiName)
{
    m_count = 0;
    std::vector<AudioHostApi> apis;
    m_enumerator->getHostApis(apis);
    const auto api = std::find_if(apis.begin(), apis.end(), [&](const AudioHostApi& a) { return a.name == hostApiName; });
    std::vector<AudioDeviceRecord> devices;
    if (api == apis.end() || m_enumerator->getDevices(api->index, devices) != TSY_OK || devices.empty())
        return 0;
    for (const auto& [code, maker] : {std::pair{kAnalogAudio2i2, "2i2"}, std::pair{kAnalogAudioRealtek, "Realtek"}}) {
        // A plain variable for the lambda to capture, as not every compiler lets it capture a
        // structured binding.
        const char* name = maker;
        const auto input = std::find_if(devices.begin(), devices.end(),
                                        [name](const AudioDeviceRecord& d) { return isLineInOf(d.deviceName, name); });
        if (input == devices.end())
            continue;
        auto engine = std::make_shared<TessarayAudio>(TessarayAudio::Mode::Input);
        // An engine that fails to open is dropped here, so the map holds only engines that opened,
        // and the search goes on with the next device.
        if (engine->openDevice(input->hostApiName, input->deviceName) == TSY_OK) {
            m_engines[code] = std::move(engine);
            ++m_count;
        }
    }
    return m_count;
}

std::shared_ptr<TessarayAudio> TessarayAnalogAudio::get(TessarayAnalogAudioDevice code) const
{
    const auto found = m_engines.find(code);
    return found != m_engines.end() ? found->second : m_enumerator;
}

bool TessarayAnalogAudio::isDevicePresent(int32_t deviceId)
{
    return get(deviceId)->isOpen();
}

void TessarayAnalogAudio::addSource(int32_t deviceId, IAnalogAudioCallback* receiver)
{
    get(deviceId)->addSource(receiver);
}

void TessarayAnalogAudio::removeSource(int32_t deviceId, IAnalogAudioCallback* receiver)
{
    get(deviceId)->removeSource(receiver);
}
