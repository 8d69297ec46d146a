#pragma once
// The volume and USB notifications: listeners register a callback with a context, and every
// volume that arrives or is removed (a drive letter) and every USB device plugged in or pulled
// out (its vendor and product ids) is passed to each of them in the order they registered. The
// drive manager, which turns mount-table changes into drive letters, reports volumes here.

#include "base/TessarayCritSec.h"
#include "base/TessarayResult.h"

#include <cstdint>
#include <string>
#include <vector>

// Event kinds of both notifications.
constexpr int32_t kUnplugArrived = 0;
constexpr int32_t kUnplugRemoved = 1;

class TessarayUnplug {
public:
    using VolumeCallback = void (*)(int32_t driveLetter, int32_t kind, void* context);
    using UsbCallback = void (*)(uint16_t vendorId, uint16_t productId, int32_t kind, void* context);

    // 0; TSY_E_FAIL when the same callback with the same context is registered already.
    TessarayResult addVolumeListener(VolumeCallback callback, void* context);
    // 0; TSY_E_FAIL when no such listener is registered.
    TessarayResult removeVolumeListener(VolumeCallback callback, void* context);
    TessarayResult addUsbListener(UsbCallback callback, void* context);
    TessarayResult removeUsbListener(UsbCallback callback, void* context);

    // Logs the event and calls every listener, in order, under the listener lock: a listener
    // must not add or remove listeners, and hands work for the interface on by queued means.
    void onVolumeChanged(int32_t driveLetter, int32_t kind);
    void onUSBChanged(uint16_t vendorId, uint16_t productId, int32_t kind);

private:
    template <typename Callback>
    struct Listener {
        Callback callback;
        void* context;
        bool operator==(const Listener&) const = default;
    };
    template <typename Callback>
    TessarayResult add(std::vector<Listener<Callback>>& list, Listener<Callback> listener);
    template <typename Callback>
    TessarayResult remove(std::vector<Listener<Callback>>& list, Listener<Callback> listener);

    TessarayCritSec m_listLock;
    std::vector<Listener<VolumeCallback>> m_volumeListeners;
    std::vector<Listener<UsbCallback>> m_usbListeners;
};

// A USB device present on the machine.
struct UsbDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string path; // its sysfs folder
};

// The USB devices present now, as sysfs under `sysfsRoot` ("/sys") lists them, in name order;
// `devices` is emptied first. 0; TSY_E_FAIL when sysfs lists no USB bus.
TessarayResult enumerateUsbDevices(const std::string& sysfsRoot, std::vector<UsbDeviceInfo>& devices);
