#include "system/FanPortIo.h"

#include "base/TessarayDbg.h"
#include "system/SimulatedFanMonitor.h"
#include "utils/Prefs.h"

#include <QStringList>
#include <QVariant>

namespace {

class AbsentFanPortIo : public FanPortIo {
public:
    bool initialize() override { return false; }
    uint8_t readPort(uint16_t) override { return 0; }
    void writePort(uint16_t, uint8_t) override {}
};

} // namespace

std::unique_ptr<FanPortIo> makeWorkstationFanPortIo()
{
    // The settings file reads a list such as "100,100,90" as a list of texts.
    const std::string text =
        readPrefsValue("fan_monitor_temperatures", QVariant()).toStringList().join(',').toUtf8().toStdString();
    if (text.empty())
        return std::make_unique<AbsentFanPortIo>();
    if (auto temperatures = fanMonitorTemperatures(text))
        return std::make_unique<SimulatedFanMonitor>(std::move(*temperatures));
    TSY_LOG("Fan ctrl: fan_monitor_temperatures '%s' is no list of temperatures from 0 to 255", text.c_str());
    return std::make_unique<AbsentFanPortIo>();
}
