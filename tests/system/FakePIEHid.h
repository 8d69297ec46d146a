#pragma once
// The keypad library for the tests: keypads that the test describes, whose setup results and
// write lengths it chooses, and whose reports it replays through the callback the controller
// registered, from a thread of its own as the library's reading thread does. Every write, close
// and cleanup is recorded. The library's calls are plain functions, so its state is one object.

#include "system/PIEHidLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct FakePIKeypad {
    PIDeviceInfo info;
    uint32_t setupError = 0;
    uint32_t callbackError = 0;
    uint32_t writeLength = 36;
    uint32_t readLength = 33;
};

struct FakePIEHidState {
    std::mutex lock;
    uint32_t enumerateError = 0;
    std::vector<FakePIKeypad> keypads;
    std::map<uint32_t, PIDataCallback> callbacks; // enabled ones
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> writes;
    std::map<uint32_t, uint32_t> writeErrors; // from the nth write on (0-based)
    std::vector<uint32_t> closed;
    std::vector<uint32_t> cleanedUp;
    std::set<std::string> missing;

    static FakePIEHidState& get()
    {
        static FakePIEHidState state;
        return state;
    }
    void reset()
    {
        const std::lock_guard hold(lock);
        enumerateError = 0;
        keypads.clear();
        callbacks.clear();
        writes.clear();
        writeErrors.clear();
        closed.clear();
        cleanedUp.clear();
        missing.clear();
    }
    FakePIKeypad* keypad(uint32_t handle)
    {
        for (FakePIKeypad& k : keypads)
            if (k.info.handle == handle)
                return &k;
        return nullptr;
    }
    // Sends `report` (padded to the keypad's read length) or `error` as the reading thread does.
    void replay(uint32_t handle, std::vector<uint8_t> report, uint32_t error = 0)
    {
        PIDataCallback callback = nullptr;
        {
            const std::lock_guard hold(lock);
            if (callbacks.count(handle))
                callback = callbacks[handle];
            if (FakePIKeypad* k = keypad(handle))
                report.resize(k->readLength);
        }
        if (callback)
            std::thread([&] { callback(report.data(), handle, error); }).join();
    }
};

namespace fakepie {
inline uint32_t enumerate(uint32_t vendorId, PIDeviceInfo* devices, uint32_t* count)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    if (s.enumerateError != 0)
        return s.enumerateError;
    uint32_t n = 0;
    for (const FakePIKeypad& k : s.keypads)
        if (vendorId == 0x05F3 && n < *count)
            devices[n++] = k.info;
    *count = n;
    return 0;
}
inline uint32_t setup(uint32_t handle, uint32_t)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    return s.keypad(handle) ? s.keypad(handle)->setupError : 201;
}
inline void close(uint32_t handle)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    s.closed.push_back(handle);
}
inline void cleanup(uint32_t handle)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    s.cleanedUp.push_back(handle);
    s.callbacks.erase(handle);
    // Cleaned up after it was unplugged: no longer there to be found.
    std::erase_if(s.keypads, [handle](const FakePIKeypad& k) { return k.info.handle == handle; });
}
inline uint32_t setCallback(uint32_t handle, uint32_t enable, PIDataCallback callback, uint32_t)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    const FakePIKeypad* k = s.keypad(handle);
    if (!k)
        return 301;
    if (k->callbackError != 0)
        return k->callbackError;
    if (enable)
        s.callbacks[handle] = callback;
    else
        s.callbacks.erase(handle);
    return 0;
}
inline uint32_t writeLength(uint32_t handle)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    return s.keypad(handle) ? s.keypad(handle)->writeLength : 0;
}
inline uint32_t readLength(uint32_t handle)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    return s.keypad(handle) ? s.keypad(handle)->readLength : 0;
}
inline uint32_t write(uint32_t handle, uint8_t* data)
{
    FakePIEHidState& s = FakePIEHidState::get();
    const std::lock_guard hold(s.lock);
    const FakePIKeypad* k = s.keypad(handle);
    if (!k)
        return 401;
    const auto error = s.writeErrors.upper_bound(uint32_t(s.writes.size()));
    s.writes.emplace_back(handle, std::vector<uint8_t>(data, data + k->writeLength));
    if (error != s.writeErrors.begin())
        return std::prev(error)->second;
    return 0;
}
inline uint32_t unused()
{
    return 0;
}
} // namespace fakepie

class FakePIEHidLibrary final : public PIEHidLibrary {
public:
    void* resolve(const char* name) override
    {
        FakePIEHidState& s = FakePIEHidState::get();
        {
            const std::lock_guard hold(s.lock);
            if (s.missing.count(name))
                return nullptr;
        }
        static const std::map<std::string, void*> entries = {
            {"EnumeratePIE", reinterpret_cast<void*>(&fakepie::enumerate)},
            {"SetupInterfaceEx", reinterpret_cast<void*>(&fakepie::setup)},
            {"CloseInterface", reinterpret_cast<void*>(&fakepie::close)},
            {"CleanupInterface", reinterpret_cast<void*>(&fakepie::cleanup)},
            {"SetDataCallbackEx", reinterpret_cast<void*>(&fakepie::setCallback)},
            {"WriteData", reinterpret_cast<void*>(&fakepie::write)},
            {"GetWriteLength", reinterpret_cast<void*>(&fakepie::writeLength)},
            {"GetReadLength", reinterpret_cast<void*>(&fakepie::readLength)},
        };
        const auto found = entries.find(name);
        return found != entries.end() ? found->second : reinterpret_cast<void*>(&fakepie::unused);
    }
};
