// The temperature list that puts a simulated hardware monitor in the fan regulation's place: a
// list that reads gives its temperatures in turn, the last one repeating, and the fan follows
// them through its registers.

#include "FuzzSupport.h"

#include "system/FanControl.h"
#include "system/SimulatedFanMonitor.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto temperatures = fanMonitorTemperatures(fuzzText(data, size));
    if (!temperatures)
        return 0;
    FUZZ_CHECK(!temperatures->empty());
    SimulatedFanMonitor chip(*temperatures);
    FanControl control(chip, {});
    for (size_t i = 0; i <= temperatures->size() && i < 64; ++i) {
        const size_t at = std::min(i, temperatures->size() - 1);
        FUZZ_CHECK(control.readFanTemperature() == (*temperatures)[at]);
    }
    control.setFanSpeed(77);
    FUZZ_CHECK(chip.speeds() == std::vector<int>{77});
    return 0;
}
