#include "system/SimulatedFanMonitor.h"

#include "settings/NumberListText.h"
#include "system/FanControl.h"

#include <algorithm>

namespace {

constexpr uint8_t kBankSelectRegister = 0x4E;
constexpr std::pair<uint8_t, uint8_t> kTemperatureRegister{1, 0x50};
constexpr std::pair<uint8_t, uint8_t> kSpeedControlRegister{0, 0x04};
constexpr std::pair<uint8_t, uint8_t> kSpeedRegister{0, 0x03};

} // namespace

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
    const std::pair<uint8_t, uint8_t> reg{m_bank, m_index};
    if (reg != kTemperatureRegister)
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
    if (port == kFanIndexPort) {
        m_index = value;
        return;
    }
    if (port != kFanDataPort)
        return;
    if (m_index == kBankSelectRegister) {
        m_bank = value;
        return;
    }
    const std::pair<uint8_t, uint8_t> reg{m_bank, m_index};
    m_registers[reg] = value;
    if (reg == kSpeedRegister && m_registers[kSpeedControlRegister] == 0x01)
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
