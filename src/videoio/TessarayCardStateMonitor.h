#pragma once
// How the card overheating guard reads one card's health: its two temperature limits and its
// sensors. A card that cannot be read answers 0.

#include <cstdint>

class TessarayCardStateMonitor {
public:
    TessarayCardStateMonitor(uint64_t deviceIndex, int32_t coreTemperatureLimit, int32_t boardTemperatureLimit)
        : m_deviceIndex(deviceIndex), m_coreTemperatureLimit(coreTemperatureLimit),
          m_boardTemperatureLimit(boardTemperatureLimit)
    {
    }
    virtual ~TessarayCardStateMonitor() = default;

    uint64_t deviceIndex() const { return m_deviceIndex; }
    int32_t coreTemperatureLimit() const { return m_coreTemperatureLimit; }
    int32_t boardTemperatureLimit() const { return m_boardTemperatureLimit; }

    virtual bool hasCoreTemperature() = 0;
    virtual bool hasBoardTemperature() = 0;
    virtual bool hasFanSpeed() = 0;
    virtual int coreTemperature() = 0;  // degrees Celsius
    virtual int boardTemperature() = 0; // degrees Celsius
    virtual int fanSpeed() = 0;         // revolutions per minute; 0 when the fan stands

private:
    const uint64_t m_deviceIndex;
    const int32_t m_coreTemperatureLimit;
    const int32_t m_boardTemperatureLimit;
};
