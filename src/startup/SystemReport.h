#pragma once
// The machine a log was made on, written at its start: the hardware family, the addresses,
// user and machine, the system, the processors, the monitors and the USB devices. The video
// devices follow after discovery (VideoIOManager::logDevices).

#include "system/TessarayUnplug.h"

#include <cstdint>
#include <string>
#include <vector>

// A monitor's rectangle on the desktop; right and bottom lie just outside it.
struct MonitorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the report says about the host besides the processor count and hardware family, which
// come from SystemInfo.h.
struct HostFacts {
    std::vector<std::string> ipv4Addresses; // without the loopback addresses
    std::string userName;
    std::string computerName; // the fully qualified name when the resolver knows one
    std::string osText;       // "Linux <release> <machine> 64-bit (64-bit process)"
    double clockGHz = 0.0;    // the processor's highest clock; 0 when the system does not say
    std::vector<MonitorRect> monitors; // the screens of the Qt application; none without one
};

HostFacts readHostFacts();

// "%s hardware.", "IP Addresses:" with one line per address (only when there is one),
// "User: %s, Machine: %s", "OS: %s", "Processor: %u procs @ %.2f GHz", "Monitors: %u" with
// one line per monitor.
void logSystemInfo(const HostFacts& facts);
// "USB devices available:" and one line per device.
void logUsbDevices(const std::vector<UsbDeviceInfo>& devices);
