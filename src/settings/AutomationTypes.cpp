#include "settings/AutomationTypes.h"

#include <QFileInfo>

std::string absoluteTriggerFile(const std::string& path, const char* defaultName)
{
    const QString name = path.empty() ? QString::fromUtf8(defaultName) : QString::fromStdString(path);
    return QFileInfo(name).absoluteFilePath().toStdString();
}

namespace {

template <class T>
void registerWithEquality(const char* name)
{
    qRegisterMetaType<T>(name);
    if (!QMetaType::hasRegisteredComparators<T>())
        QMetaType::registerEqualsComparator<T>();
}

} // namespace

void registerAutomationMetaTypes()
{
    registerWithEquality<TimecodeSource>("TimecodeSource");
    registerWithEquality<RecordTrigger>("RecordTrigger");
    registerWithEquality<DeviceSource>("DeviceSource");
    registerWithEquality<GenTimecodeType>("GenTimecodeType");
    registerWithEquality<GenTimecodeSource>("GenTimecodeSource");
    registerWithEquality<MasterClockDeviceMode>("MasterClockDeviceMode");
    registerWithEquality<MasterClockGenMode>("MasterClockGenMode");
    registerWithEquality<RecordTriggerList>("RecordTriggerList");
    registerWithEquality<TimecodeSourceList>("TimecodeSourceList");
    registerWithEquality<DeviceSourceList>("DeviceSourceList");
    registerWithEquality<GenTimecodeTypeList>("GenTimecodeTypeList");
    registerWithEquality<GenTimecodeSourceList>("GenTimecodeSourceList");
    registerWithEquality<MasterClockDeviceModeList>("MasterClockDeviceModeList");
    registerWithEquality<MasterClockGenModeList>("MasterClockGenModeList");
    registerWithEquality<ManualTriggerParams>("ManualTriggerParams");
    registerWithEquality<DeviceTriggerParams>("DeviceTriggerParams");
    registerWithEquality<EDLTriggerParams>("EDLTriggerParams");
    registerWithEquality<ScheduleTriggerParams>("ScheduleTriggerParams");
    registerWithEquality<InputRecRunTriggerParams>("InputRecRunTriggerParams");
    registerWithEquality<RS422TriggerParams>("RS422TriggerParams");
}
