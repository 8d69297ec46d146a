#pragma once
// One simulated LTC board: a register file read and written through 16-bit selectors. Its LTC
// reader follows the system clock at 30 frames a second unless it is held at a fixed register
// value; its generator follows the reader while it is switched on; its IRIG reader gives the
// system clock's UTC time and date.

#include <cstdint>
#include <optional>

class SimulatedLtcBoard {
public:
    // Type 5 is the LTC reader/generator board, 4 the USB LTC reader; other types answer their
    // type and nothing else.
    SimulatedLtcBoard(int type, std::optional<uint32_t> heldReader);

    int type() const { return m_type; }
    // False for a selector the board does not have.
    bool read4(uint16_t selector, uint32_t& value) const;
    bool read1(uint16_t selector, uint8_t& value) const;
    bool write4(uint16_t selector, uint32_t value);
    // The board's commands are taken and have no effect on what it reads.
    bool command(uint8_t /*byte*/) const { return m_type == 5; }

    uint32_t generatorControl() const { return m_generatorControl; }

private:
    uint32_t readerValue() const;

    int m_type;
    std::optional<uint32_t> m_heldReader;
    uint32_t m_generatorControl = 0;
    uint32_t m_configuration = 0;
};
