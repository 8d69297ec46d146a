/*
 * Turns the fan regulation's port accesses into reads and writes of the hwmon driver's files.
 * findWritableFanHwmon() picks the folder, initialize() settles which temperature file to use, and
 * the port calls then work on that folder. The register selection remembers which register is
 * addressed between port writes, and both directions go by it.
 */
#include "system/HwmonFanPortIo.h"

#include "base/TessarayDbg.h"
#include "system/FanRegisters.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The drivers of the Winbond and Nuvoton super-I/O hardware monitors.
bool isFanChipDriver(const std::string& name)
{
    // The name need only begin this way, so "nct6775" and "w83627ehf" both match.
    return name.rfind("w83", 0) == 0 || name.rfind("nct6", 0) == 0;
}

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

std::string findWritableFanHwmon(const std::string& hwmonRoot)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(hwmonRoot, error)) {
        const fs::path folder = entry.path();
        if (!isFanChipDriver(firstLine(folder / "name")))
            continue;
        const bool sensor = fs::exists(folder / "temp2_input") || fs::exists(folder / "temp1_input");
        if (sensor && ::access((folder / "pwm1").c_str(), W_OK) == 0 &&
            ::access((folder / "pwm1_enable").c_str(), W_OK) == 0)
            return folder.string();
    }
    // Also reached when the root cannot be listed, since the iterator is then at its end from the
    // start.
    return {};
}

HwmonFanPortIo::HwmonFanPortIo(std::string folder) : m_folder(std::move(folder)) {}

// Must run before temperatures are read: until then the file name is empty and readPort() gives 0.
bool HwmonFanPortIo::initialize()
{
    const fs::path folder(m_folder);
    m_temperatureFile = (folder / (fs::exists(folder / "temp2_input") ? "temp2_input" : "temp1_input")).string();
    if (firstLine(m_temperatureFile).empty())
        return false;
    TSY_LOG("Fan ctrl: the %s driver's files in %s", firstLine(folder / "name").c_str(), m_folder.c_str());
    return true;
}

uint8_t HwmonFanPortIo::readPort(uint16_t port)
{
    if (port != kFanDataPort || m_selection.selected() != kFanTemperatureRegister)
        return 0xFF;
    // Millidegrees Celsius.
    const std::string text = firstLine(m_temperatureFile);
    const long milli = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
    // 45500 becomes 45; a reading below zero or an unreadable file gives 0.
    return uint8_t(std::clamp(milli / 1000, 0L, 255L));
}

void HwmonFanPortIo::writePort(uint16_t port, uint8_t value)
{
    std::pair<uint8_t, uint8_t> reg;
    if (!m_selection.write(port, value, reg))
        return;
    // Only the value 1 is passed on; other values for this register leave the driver's mode as it
    // is.
    if (reg == kFanSpeedControlRegister && value == 1)
        writeFile("pwm1_enable", 1);
    else if (reg == kFanSpeedRegister)
        writeFile("pwm1", value);
}

void HwmonFanPortIo::writeFile(const char* name, int value) const
{
    std::ofstream out(fs::path(m_folder) / name);
    out << value << "\n";
    // The flush makes the write happen here, so that a refusal by the driver is seen and logged.
    if (!out.flush())
        TSY_LOG("Fan ctrl: cannot write %s in %s", name, m_folder.c_str());
}
