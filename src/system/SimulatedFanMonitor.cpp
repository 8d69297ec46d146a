#include "system/SimulatedFanMonitor.h"

#include "settings/NumberListText.h"
#include "system/FanRegisters.h"

#include <algorithm>

SimulatedFanMonitor::SimulatedFanMonitor(std::vector<uint8_t> temperatures, bool available)
    : m_temperatures(std::move(temperatures)), m_available(available)
{
}

bool SimulatedFanMonitor::initialize()
{
    return m_available;
}

uint8_t SimulatedFanMonitor::readPort(uint16_t port)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (port != kFanDataPort)
        return 0xFF;
    const std::pair<uint8_t, uint8_t> reg = m_selection.selected();
    if (reg != kFanTemperatureRegister)
        return m_registers[reg];
    if (m_temperatures.empty())
        return 0;
    const uint8_t temperature = m_temperatures[m_nextTemperature];
    m_nextTemperature = std::min(m_nextTemperature + 1, m_temperatures.size() - 1);
    return temperature;
}

void SimulatedFanMonitor::writePort(uint16_t port, uint8_t value)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    std::pair<uint8_t, uint8_t> reg;
    if (!m_selection.write(port, value, reg))
        return;
    m_registers[reg] = value;
    if (reg == kFanSpeedRegister && m_registers[kFanSpeedControlRegister] == 0x01)
        m_speeds.push_back(value);
}

std::vector<int> SimulatedFanMonitor::speeds() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_speeds;
}

void SimulatedFanMonitor::setTemperature(uint8_t temperature)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_temperatures = {temperature};
    m_nextTemperature = 0;
}

std::optional<std::vector<uint8_t>> fanMonitorTemperatures(std::string_view text)
{
    std::vector<int> numbers;
    if (!intVectorFromString(text, numbers))
        return std::nullopt;
    if (std::any_of(numbers.begin(), numbers.end(), [](int n) { return n < 0 || n > 255; }))
        return std::nullopt;
    return std::vector<uint8_t>(numbers.begin(), numbers.end());
}
