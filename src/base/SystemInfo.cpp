#include "base/SystemInfo.h"

#include <atomic>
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
