#pragma once
// A stand-in for the super-I/O hardware monitor that drives the case fan, as its ports present
// it: the index port selects a register of the current bank, the data port reads or writes it,
// and register 0x4E, reachable in every bank, chooses the bank. Bank 1 register 0x50 reads the
// temperature: each read gives the next of a list of temperatures, the last one repeating. Bank 0
// register 0x03 is the fan speed, which the chip obeys only after bank 0 register 0x04 has been
// given 1.

#include "system/FanPortIo.h"
#include "system/FanRegisters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class SimulatedFanMonitor : public FanPortIo {
public:
    // `available` false: port I/O is refused, as on a machine without the chip.
    explicit SimulatedFanMonitor(std::vector<uint8_t> temperatures, bool available = true);

    bool initialize() override;
    uint8_t readPort(uint16_t port) override;
    void writePort(uint16_t port, uint8_t value) override;

    // Every value the fan obeyed, in order.
    std::vector<int> speeds() const;
    // The temperature the next read gives from now on, and after it.
    void setTemperature(uint8_t temperature);

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_temperatures;
    size_t m_nextTemperature = 0;
    bool m_available;
    FanRegisterSelection m_selection;
    std::map<std::pair<uint8_t, uint8_t>, uint8_t> m_registers;
    std::vector<int> m_speeds;
};

// The temperatures of a list such as "100,100,90", each 0 to 255; nothing when the text does not
// read as such a list.
std::optional<std::vector<uint8_t>> fanMonitorTemperatures(std::string_view text);
