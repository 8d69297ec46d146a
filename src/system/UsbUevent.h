#pragma once
// The kernel's announcements of USB devices plugged in or pulled out. The kernel sends one
// datagram per device event on its uevent netlink socket: a header "ACTION@DEVPATH" and then
// "KEY=VALUE" fields, every one ended by a NUL. A USB device's own event (not those of its
// interfaces or endpoints) carries SUBSYSTEM=usb, DEVTYPE=usb_device and PRODUCT=vid/pid/bcd in
// hexadecimal without leading zeros.

#include <cstddef>
#include <cstdint>
#include <optional>

struct UsbPlugEvent {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    int32_t kind = 0; // kUnplugArrived or kUnplugRemoved
    bool operator==(const UsbPlugEvent&) const = default;
};

// The USB device that arrived or was removed, from the `size` bytes at `data`; nothing for the
// events of other devices, of other actions, and for a datagram that is malformed or cut short
// (its last field has no NUL). Reads no byte beyond `size`.
std::optional<UsbPlugEvent> parseUsbUevent(const char* data, size_t size);
