#include "base/SystemInfo.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace {

int machineProcessorCount()
{
    static const int count = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    return count;
}

std::atomic<int> g_override{0};

} // namespace

int logicalProcessorCount()
{
    const int forced = g_override.load(std::memory_order_relaxed);
    return forced > 0 ? forced : machineProcessorCount();
}

void overrideLogicalProcessorCount(int count)
{
    g_override.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

const std::string& processorName()
{
    static const std::string name = [] {
        std::ifstream cpuinfo("/proc/cpuinfo");
        const std::string key = "model name";
        for (std::string line; std::getline(cpuinfo, line);) {
            const size_t colon = line.find(':');
            if (line.compare(0, key.size(), key) != 0 || colon == std::string::npos)
                continue;
            const size_t start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
        return std::string();
    }();
    return name;
}

HardwareFamily hardwareFamily()
{
    switch (logicalProcessorCount()) {
    case 8:
        return HardwareFamily::VL;
    case 24:
    case 32:
    case 40:
    case 48:
        return HardwareFamily::VJ;
    default:
        return HardwareFamily::KJ;
    }
}

const char* hardwareFamilyName(HardwareFamily family)
{
    switch (family) {
    case HardwareFamily::VL:
        return "VL";
    case HardwareFamily::VJ:
        return "VJ";
    case HardwareFamily::KJ:
        break;
    }
    return "KJ";
}

bool isVlOrVjHardware()
{
    return hardwareFamily() != HardwareFamily::KJ;
}
