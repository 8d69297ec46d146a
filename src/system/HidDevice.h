#pragma once
// One open USB HID device, as the peripheral controllers use it: input reports read with a time
// limit, output reports written, and the descriptor strings. openHidapiDevice opens a real one
// through hidapi; ScriptedHidDevice (ScriptedHidDevice.h) replays reports for tests, and
// HidReplayFile (HidReplayFile.h) follows a file of reports on machines without the device.
//
// Threads: one thread may read while another writes; each call is whole.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class HidDevice {
public:
    HidDevice() = default;
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;
    virtual ~HidDevice() = default;

    // Reads one input report into `buffer`: its byte count (a report longer than `size` is cut),
    // 0 when none came within `timeoutMs`, -1 when the device failed.
    virtual int read(unsigned char* buffer, size_t size, int timeoutMs) = 0;
    // Writes one output report, report ID first: the bytes written, or -1.
    virtual int write(const unsigned char* data, size_t size) = 0;
    // The descriptor strings; none when the device does not give one.
    virtual std::optional<std::wstring> manufacturer() = 0;
    virtual std::optional<std::wstring> product() = 0;
    virtual std::optional<std::wstring> serialNumber() = 0;
};

// Opens the first device with this vendor and product id; null when there is none.
using HidDeviceOpener = std::function<std::unique_ptr<HidDevice>(unsigned short vendorId, unsigned short productId)>;

// The opener of real devices (hidapi over hidraw).
std::unique_ptr<HidDevice> openHidapiDevice(unsigned short vendorId, unsigned short productId);
