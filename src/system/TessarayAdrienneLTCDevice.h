#pragma once
// One AEC timecode board, read and written register by register through the board library's
// entry points: type 5 reads LTC and IRIG and generates LTC, type 4 (the USB reader) only reads
// LTC.

#include "base/TessarayCritSec.h"
#include "system/AecLtcEntryPoints.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <memory>

class TessarayAdrienneLTCDevice final : public TessarayTimecodeDevice {
public:
    // `address` 0 stands for no board: nothing is then read or written.
    TessarayAdrienneLTCDevice(int32_t boardType, uint16_t address,
                              std::shared_ptr<const AecLtcEntryPoints> entryPoints);

    int getType() const { return 1; }
    // Logs the firmware revision; a type 5 board on a VL machine is configured here.
    TessarayResult init() override;
    int32_t getCapabilities() const override;
    TessarayResult open(const TimecodeDeviceConfig& config) override;
    void close() override;
    bool isOpen() const override { return m_opened; }
    bool isGeneratorActive() override;
    // The board's current value in the open mode; all zero before the first open.
    TessarayTimecodeValue read() override;
    TessarayResult stopGenerator() override;
    TessarayResult startGenerator() override;
    int32_t isGeneratorEnabled() const override { return m_generatorEnabled; }

private:
    TessarayResult configureBoard();
    TessarayResult setGenerator(bool on);
    std::optional<uint32_t> read4(uint16_t selector) const;
    std::optional<uint8_t> read1(uint16_t selector) const;
    bool write4(uint16_t selector, uint32_t value) const;
    TessarayTimecodeValue readIrig() const;

    int32_t m_boardType;
    uint16_t m_address;
    std::shared_ptr<const AecLtcEntryPoints> m_entryPoints;
    int32_t m_mode = 0;
    int32_t m_generatorEnabled = 0;
    mutable TessarayCritSec m_lock;
    bool m_opened = false;
    uint32_t m_generatorControl = 0;
};

// The BCD timecode layout of the board's LTC registers: digits under 0x3F7F7F3F, drop frame in
// bit 6.
TessarayTimecodeValue decodeLtcRegister(uint32_t value);
// The month and day of day `dayOfYear` of a year (two digits; every fourth is a leap year);
// month 13 with the day unchanged past the year's end.
void monthAndDayOf(int32_t dayOfYear, int32_t year, int32_t& month, int32_t& day);
