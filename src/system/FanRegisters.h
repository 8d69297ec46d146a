#pragma once
// The super-I/O hardware monitor's ports and the registers the fan regulation uses. A register
// is selected by writing its number to the index port and then read or written at the data
// port; register 0x4E, reachable in every bank, selects the bank.

#include <cstdint>
#include <utility>

constexpr uint16_t kFanIndexPort = 0x295;
constexpr uint16_t kFanDataPort = 0x296;

constexpr uint8_t kFanBankSelectRegister = 0x4E;
// {bank, register}
constexpr std::pair<uint8_t, uint8_t> kFanTemperatureRegister{1, 0x50}; // degrees Celsius
constexpr std::pair<uint8_t, uint8_t> kFanSpeedControlRegister{0, 0x04}; // 1: the speed register rules
constexpr std::pair<uint8_t, uint8_t> kFanSpeedRegister{0, 0x03}; // 0 to 255
// Either half of the vendor identification of the Winbond and Nuvoton chips (0x5CA3), by the
// bank's high-byte switch.
constexpr uint8_t kFanVendorIdRegister = 0x4F;

// Follows the register selection of a series of port writes, for the stand-ins of the chip.
class FanRegisterSelection {
public:
    // True, with `reg` the register written, when the write gives a register its value; false
    // when it only selected a register or a bank, or went to neither port.
    bool write(uint16_t port, uint8_t value, std::pair<uint8_t, uint8_t>& reg)
    {
        if (port == kFanIndexPort)
            m_index = value;
        else if (port == kFanDataPort && m_index == kFanBankSelectRegister)
            m_bank = value;
        else if (port == kFanDataPort)
            return reg = selected(), true;
        return false;
    }
    // {bank, register} that the data port reads.
    std::pair<uint8_t, uint8_t> selected() const { return {m_bank, m_index}; }

private:
    uint8_t m_bank = 0;
    uint8_t m_index = 0;
};
