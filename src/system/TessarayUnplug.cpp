/*
 * Keeps one listener list for volumes and one for USB devices behind a single lock, and passes
 * each reported event on to the matching list. The public add and remove methods pair a callback
 * with its context and leave the search to two shared templates. Listing the USB devices present
 * now is separate: it reads sysfs directly and touches neither the lists nor the lock.
 */
#include "system/TessarayUnplug.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace {

const char* kindName(int32_t kind)
{
    switch (kind) {
    case kUnplugArrived:
        return "Arrived";
    case kUnplugRemoved:
        return "Removed";
    default:
        return "Changed";
    }
}

// A four-digit hexadecimal id file of sysfs ("0781"); false when it is missing or malformed.
bool readHexId(const std::filesystem::path& file, uint16_t& id)
{
    std::ifstream in(file);
    std::string text;
    // The length and digit tests come before stoul, which would accept a sign or a 0x prefix and
    // would throw on text without digits. Four hex digits also fill uint16_t exactly: "0781" gives
    // 0x0781, which is 1921.
    if (!(in >> text) || text.size() != 4 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    id = uint16_t(std::stoul(text, nullptr, 16));
    return true;
}

} // namespace

template <typename Callback>
TessarayResult TessarayUnplug::add(std::vector<Listener<Callback>>& list, Listener<Callback> listener)
{
    std::lock_guard guard(m_listLock);
    // Callback and context must both match, so one function can be registered several times with
    // different contexts.
    if (std::find(list.begin(), list.end(), listener) != list.end())
        return TSY_E_FAIL;
    list.push_back(listener);
    return TSY_OK;
}

template <typename Callback>
TessarayResult TessarayUnplug::remove(std::vector<Listener<Callback>>& list, Listener<Callback> listener)
{
    std::lock_guard guard(m_listLock);
    const auto found = std::find(list.begin(), list.end(), listener);
    if (found == list.end())
        return TSY_E_FAIL;
    list.erase(found);
    return TSY_OK;
}

TessarayResult TessarayUnplug::addVolumeListener(VolumeCallback callback, void* context)
{
    return add(m_volumeListeners, {callback, context});
}

TessarayResult TessarayUnplug::removeVolumeListener(VolumeCallback callback, void* context)
{
    return remove(m_volumeListeners, {callback, context});
}

TessarayResult TessarayUnplug::addUsbListener(UsbCallback callback, void* context)
{
    return add(m_usbListeners, {callback, context});
}

TessarayResult TessarayUnplug::removeUsbListener(UsbCallback callback, void* context)
{
    return remove(m_usbListeners, {callback, context});
}

void TessarayUnplug::onVolumeChanged(int32_t driveLetter, int32_t kind)
{
    // The lock is held through the whole round of calls, so a removal on another thread waits for
    // the round to end, and its context is not used after the removal returns.
    std::lock_guard guard(m_listLock);
    TSY_LOG("onVolumeChanged: %s - %c", kindName(kind), driveLetter);
    for (const auto& listener : m_volumeListeners) {
        if (listener.callback)
            listener.callback(driveLetter, kind, listener.context);
    }
}

void TessarayUnplug::onUSBChanged(uint16_t vendorId, uint16_t productId, int32_t kind)
{
    std::lock_guard guard(m_listLock);
    TSY_LOG("onUSBChanged: %s - VID:0x%04x PID:0x%04x", kindName(kind), vendorId, productId);
    for (const auto& listener : m_usbListeners) {
        if (listener.callback)
            listener.callback(vendorId, productId, kind, listener.context);
    }
}

TessarayResult enumerateUsbDevices(const std::string& sysfsRoot, std::vector<UsbDeviceInfo>& devices)
{
    namespace fs = std::filesystem;
    devices.clear();
    std::error_code error;
    fs::directory_iterator entries(fs::path(sysfsRoot) / "bus/usb/devices", error);
    if (error) {
        TSY_LOG("Error enumerating USB devices");
        return TSY_E_FAIL;
    }
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : entries)
        folders.push_back(entry.path());
    // A directory iterator gives no fixed order. The order is textual, so "1-10" comes before
    // "1-2".
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // Made anew for each folder, so an id read from a folder that is then skipped does not
        // carry over.
        UsbDeviceInfo device;
        // Interfaces ("1-2:1.0") have no ids of their own and are skipped.
        if (readHexId(folder / "idVendor", device.vendorId) && readHexId(folder / "idProduct", device.productId)) {
            device.path = folder.string();
            devices.push_back(device);
        }
    }
    return TSY_OK;
}
