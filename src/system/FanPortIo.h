#pragma once
// One-byte port I/O to the super-I/O hardware monitor that drives the case fan. The fan thread
// reaches the chip only through this interface, so that a simulated chip can stand in for it.

#include <cstdint>
#include <memory>
#include <string>

class FanPortIo {
public:
    virtual ~FanPortIo() = default;
    // False when port I/O is not available; nothing else is called then.
    virtual bool initialize() = 0;
    virtual uint8_t readPort(uint16_t port) = 0;
    virtual void writePort(uint16_t port, uint8_t value) = 0;
};

// Where the fan regulation reaches the chip on this workstation.
struct FanPortSources {
    std::string hwmonRoot = "/sys/class/hwmon";
    bool portIo = true; // raw port I/O may be tried
};

// The chip's ports on this workstation, the first of: a simulated chip, when the prefs.ini key
// "fan_monitor_temperatures" ("100,100,90") lists the temperatures its reads give in turn; the
// files of the chip's hwmon driver, where one is loaded and this process may write its fan
// output; raw port I/O, where this process may do it (root) and a Winbond or Nuvoton chip
// answers at the index port. Otherwise port I/O is reported unavailable (logged) and the fan
// stays under the firmware's control: no port of a board that has something else there is
// written.
std::unique_ptr<FanPortIo> makeWorkstationFanPortIo(const FanPortSources& sources = {});
