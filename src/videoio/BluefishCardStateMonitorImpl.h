#pragma once
// A Bluefish444 card's health for the overheating guard: core and board temperature and fan
// speed, read afresh from one card property at every question. It shares the device's card
// object (which may be empty: every reading is then 0).

#include "videoio/BluefishCardProperty.h"
#include "videoio/TessarayCardStateMonitor.h"

namespace bluefish444 {

class BluefishCardStateMonitorImpl final : public TessarayCardStateMonitor {
public:
    BluefishCardStateMonitorImpl(BluefishSdk sdk, uint64_t deviceIndex, int32_t coreTemperatureLimit,
                                 int32_t boardTemperatureLimit);

    bool hasCoreTemperature() override { return true; }
    bool hasBoardTemperature() override { return true; }
    bool hasFanSpeed() override { return true; }
    int coreTemperature() override;
    int boardTemperature() override;
    int fanSpeed() override;

private:
    BluefishSdk m_sdk;
};

} // namespace bluefish444
