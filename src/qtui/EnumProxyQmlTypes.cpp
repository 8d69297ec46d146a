/*
 * Gives QML each enum and record proxy through the proxy's own static registerQmlType, and adds
 * the list proxies here directly. A list is registered right after the proxy of its element, under
 * a name equal to its class name. The function keeps no state and passes the one module to every
 * call.
 */
#include "qtui/EnumProxyQmlTypes.h"

#include "qtui/ProxyAudioLabel.h"
#include "qtui/ProxyCaptions.h"
#include "qtui/ProxyLists.h"
#include "qtui/ProxyLoadSettingsMode.h"
#include "qtui/ProxyModes.h"
#include "qtui/ProxyRecordTrigger.h"
#include "qtui/ProxySortingMode.h"
#include "qtui/ProxyTimecodeSource.h"
#include "qtui/ProxyTriggerParams.h"
#include "qtui/ui/QmlModule.h"

void registerEnumProxyQmlTypes(const QmlModule& module)
{
    ProxyAudioLabel::registerQmlType(module);
    // The template argument fixes the C++ type and the string is the name QML code writes. Nothing
    // ties the two together at compile time, so renaming a list class means changing both, and the
    // QML that uses the name.
    module.creatable<ProxyAudioLabelList>("ProxyAudioLabelList");
    ProxyRecordTrigger::registerQmlType(module);
    module.creatable<ProxyRecordTriggerList>("ProxyRecordTriggerList");
    ProxyTimecodeSource::registerQmlType(module);
    module.creatable<ProxyTimecodeSourceList>("ProxyTimecodeSourceList");
    ProxyGenTimecodeType::registerQmlType(module);
    module.creatable<ProxyGenTimecodeTypeList>("ProxyGenTimecodeTypeList");
    ProxyGenTimecodeSource::registerQmlType(module);
    module.creatable<ProxyGenTimecodeSourceList>("ProxyGenTimecodeSourceList");
    ProxyMasterClockDeviceMode::registerQmlType(module);
    module.creatable<ProxyMasterClockDeviceModeList>("ProxyMasterClockDeviceModeList");
    ProxyMasterClockGenMode::registerQmlType(module);
    module.creatable<ProxyMasterClockGenModeList>("ProxyMasterClockGenModeList");
    // The trigger parameter records get no list type here, unlike the device source between them.
    ProxyManualTriggerParams::registerQmlType(module);
    ProxyDeviceSource::registerQmlType(module);
    module.creatable<ProxyDeviceSourceList>("ProxyDeviceSourceList");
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
