#include "qtui/EnumProxyQmlTypes.h"

#include "qtui/ProxyAudioLabel.h"
#include "qtui/ProxyCaptions.h"
#include "qtui/ProxyLoadSettingsMode.h"
#include "qtui/ProxyModes.h"
#include "qtui/ProxyRecordTrigger.h"
#include "qtui/ProxySortingMode.h"
#include "qtui/ProxyTimecodeSource.h"
#include "qtui/ProxyTriggerParams.h"

void registerEnumProxyQmlTypes(const QmlModule& module)
{
    ProxyAudioLabel::registerQmlType(module);
    ProxyRecordTrigger::registerQmlType(module);
    ProxyTimecodeSource::registerQmlType(module);
    ProxyGenTimecodeType::registerQmlType(module);
    ProxyGenTimecodeSource::registerQmlType(module);
    ProxyMasterClockDeviceMode::registerQmlType(module);
    ProxyMasterClockGenMode::registerQmlType(module);
    ProxyManualTriggerParams::registerQmlType(module);
    ProxyDeviceSource::registerQmlType(module);
    ProxyDeviceTriggerParams::registerQmlType(module);
    ProxyEDLTriggerParams::registerQmlType(module);
    ProxyScheduleTriggerParams::registerQmlType(module);
    ProxyInputRecRunTriggerParams::registerQmlType(module);
    ProxyRS422TriggerParams::registerQmlType(module);
    ProxyTransportMode::registerQmlType(module);
    ProxySegmentRecordMode::registerQmlType(module);
    ProxyRemoteMode::registerQmlType(module);
    ProxyProcessMode::registerQmlType(module);
    ProxyLoadSettingsMode::registerQmlType(module);
    ProxySortingMode::registerQmlType(module);
}
