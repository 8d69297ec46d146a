#pragma once
// One-byte port I/O to the super-I/O hardware monitor that drives the case fan. The fan thread
// reaches the chip only through this interface, so that a simulated chip can stand in for it.

#include <cstdint>
#include <memory>

class FanPortIo {
public:
    virtual ~FanPortIo() = default;
    // False when port I/O is not available; nothing else is called then.
    virtual bool initialize() = 0;
    virtual uint8_t readPort(uint16_t port) = 0;
    virtual void writePort(uint16_t port, uint8_t value) = 0;
};

// The port I/O of this workstation. No board here is known to carry the chip, and writing to
// fixed I/O ports of a board that has something else there could upset that device, so it
// reports port I/O as unavailable and the fan stays under the firmware's control. The prefs.ini
// key "fan_monitor_temperatures" ("100,100,90") puts a simulated chip in its place, whose
// temperature reads give those values in turn.
std::unique_ptr<FanPortIo> makeWorkstationFanPortIo();
