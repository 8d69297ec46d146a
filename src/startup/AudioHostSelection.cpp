#include "startup/AudioHostSelection.h"

#include "base/TessarayDbg.h"
#include "system/TessarayAudio.h"
#include "system/TessaraySystem.h"
#include "utils/Prefs.h"

#include <QSettings>

#include <array>
#include <string>
#include <vector>

namespace {

// Where the host API of the stored choice is missing, and where an open with another host API
// failed: the fall-back host API every Linux machine has.
constexpr const char* kFallbackApi = kDefaultAudioHostApi;

// A device whose name holds this is never chosen automatically.
bool isExcluded(const std::string& name)
{
    return name.find("agic") != std::string::npos;
}

bool contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

// Each value is written with its own settings object.
void writePrefsText(const char* name, const std::string& value)
{
    openPrefsIni()->setValue(prefsKey(name), QString::fromStdString(value));
}

// The listed host APIs, logged with `foundFormat`; the index and position of the fall-back and of
// the one named `name` (the last match wins; -1 when absent).
struct HostApiChoice {
    int fallback = -1;
    int fallbackPosition = -1;
    int named = -1;
    int namedPosition = -1;
};

HostApiChoice listHostApis(AudioEngine& engine, const std::string& name, const char* foundFormat)
{
    std::vector<AudioHostApi> apis;
    engine.getHostApis(apis);
    HostApiChoice choice;
    for (size_t position = 0; position < apis.size(); ++position) {
        const AudioHostApi& api = apis[position];
        TSY_LOG(foundFormat, api.name.c_str());
        if (api.name == kFallbackApi) {
            choice.fallback = api.index;
            choice.fallbackPosition = static_cast<int>(position);
        }
        if (api.name == name) {
            choice.named = api.index;
            choice.namedPosition = static_cast<int>(position);
        }
    }
    return choice;
}

void logDevice(const AudioDeviceRecord& device)
{
    TSY_LOG("\t%s [%d in, %d out]", device.deviceName.c_str(), static_cast<int>(device.inputChannels),
            static_cast<int>(device.outputChannels));
}

// Opens `device` with `api`; when that fails and `api` was not the fall-back, once more with the
// fall-back (`api` then names it). The last result.
TessarayResult openWithFallback(AudioEngine& engine, std::string& api, const std::string& device, bool apiIsFallback,
                                const char* retryFormat)
{
    TessarayResult result = engine.openDevice(api, device);
    if (tsyFailed(result) && !apiIsFallback) {
        TSY_LOG(retryFormat, api.c_str(), static_cast<unsigned>(result), kFallbackApi);
        api = kFallbackApi;
        result = engine.openDevice(api, device);
    }
    return result;
}

// The headphone-like devices, most likely first; each is looked for over the whole list before
// the next is tried.
constexpr std::array<const char*, 6> kHeadphoneNames = {
    "eadphone", "Speakers (Realtek", "Speakers (VIA", "Realtek", "Logitech H360 Headset", "USB"};

} // namespace

TessarayResult initChannelAudio(AudioEngine& engine)
{
    TSY_LOG("Entering %s", "initChannelAudio");
    std::string api = readPrefsString("channel_audio_api");
    std::string device = readPrefsString("channel_audio");

    const HostApiChoice choice = listHostApis(engine, api, "Channel audio API found: %s");
    int chosen = choice.named;
    if (chosen == -1) {
        if (choice.fallback == -1) {
            TSY_LOG("No channel audio API selected");
            return TSY_E_FAIL;
        }
        api = kFallbackApi;
        chosen = choice.fallback;
    }
    TSY_LOG("%s selected for channel audio API", api.c_str());

    std::vector<AudioDeviceRecord> devices;
    engine.getDevices(chosen, devices);
    TSY_LOG("Checking for valid channel audio devices...");
    for (const AudioDeviceRecord& candidate : devices) {
        logDevice(candidate);
        if (isExcluded(candidate.deviceName))
            continue;
        // A multi-channel USB interface is what the channels are monitored on, whatever is stored.
        if (contains(candidate.deviceName, "USB Multi-Channel") && candidate.outputChannels >= 2) {
            TSY_LOG("Found %s [%d in, %d out]", candidate.deviceName.c_str(),
                    static_cast<int>(candidate.inputChannels), static_cast<int>(candidate.outputChannels));
            device = candidate.deviceName;
            break;
        }
    }

    TessarayResult result = TSY_E_FAIL;
    if (!device.empty()) {
        TSY_LOG("Opening audio monitor for channels with %s: %s", api.c_str(), device.c_str());
        result = openWithFallback(engine, api, device, chosen == choice.fallback,
                                  "Could not open channel audio with %s, result = 0x%08X, trying %s...");
        if (tsySucceeded(result))
            TSY_LOG("Channel audio open successful with %s", api.c_str());
    }
    if (device.empty() || tsyFailed(result)) {
        device.clear();
        api.clear();
        TSY_LOG("No channel audio selected.");
        result = TSY_E_FAIL;
    }
    writePrefsText("channel_audio", device);
    writePrefsText("channel_audio_api", api);
    return result;
}

TessarayResult initHeadphoneAudio(AudioEngine& engine)
{
    TSY_LOG("Entering %s", "initHeadphoneAudio");
    std::string api = readPrefsString("headphone_audio_api");
    std::string device = readPrefsString("headphone_audio");

    const HostApiChoice choice = listHostApis(engine, api, "Headphone API found: %s");
    int chosen = choice.named;
    int chosenPosition = choice.namedPosition;
    if (chosen == -1) {
        // Nothing stored is not an invalid choice: the first start takes the fall-back silently.
        if (!api.empty())
            TSY_LOG("Invalid headphone audio API (%s) in prefs.", api.c_str());
        if (choice.fallback == -1) {
            TSY_LOG("No headphone API selected");
            return TSY_E_FAIL;
        }
        api = kFallbackApi;
        chosen = choice.fallback;
        chosenPosition = choice.fallbackPosition;
    }
    TSY_LOG("%s selected for channel audio API", api.c_str());

    std::vector<AudioDeviceRecord> devices;
    engine.getDevices(chosen, devices);
    TSY_LOG("Available headphone audio devices:");
    bool available = false;
    for (const AudioDeviceRecord& candidate : devices) {
        if (isExcluded(candidate.deviceName))
            continue;
        logDevice(candidate);
        available = available || (!device.empty() && candidate.deviceName == device);
    }
    for (size_t n = 0; !available && n < kHeadphoneNames.size(); ++n) {
        for (const AudioDeviceRecord& candidate : devices) {
            if (!isExcluded(candidate.deviceName) && contains(candidate.deviceName, kHeadphoneNames[n])) {
                device = candidate.deviceName;
                available = true;
                break;
            }
        }
    }
    // Where nothing stored is present and nothing looks like headphones, the fall-back host API's
    // own default device: on a Linux machine it follows the system's sound set-up (and is a null
    // or file device on a machine without a sound card that is set up for one).
    if (!available && device.empty() && api == kFallbackApi) {
        for (const AudioDeviceRecord& candidate : devices) {
            if (candidate.deviceName == kDefaultAudioDevice) {
                device = candidate.deviceName;
                break;
            }
        }
    }
    TSY_LOG("Headphone Audio API: %s %d (%d)", api.c_str(), chosen, chosenPosition);
    if (device.empty()) {
        TSY_LOG("No headphone audio selected.");
        return TSY_E_FAIL;
    }

    TSY_LOG("Opening audio monitor for headphones with %s: %s", api.c_str(), device.c_str());
    const TessarayResult result = openWithFallback(engine, api, device, chosen == choice.fallback,
                                                   "Could not open headphones with %s API, result = 0x%08X, trying %s...");
    if (tsyFailed(result))
        return result;
    TSY_LOG("Headphones audio open successful with %s", api.c_str());
    writePrefsText("headphone_audio", device);
    writePrefsText("headphone_audio_api", api);
    return TSY_OK;
}

TessarayResult initChannelAudio(TessaraySystem& system)
{
    return initChannelAudio(*system.getAudio(kChannelAudioEngine));
}

TessarayResult initHeadphoneAudio(TessaraySystem& system)
{
    return initHeadphoneAudio(*system.getAudio(kHeadphoneAudioEngine));
}
