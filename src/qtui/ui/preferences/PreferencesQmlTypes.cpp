#include "qtui/ui/preferences/PreferencesQmlTypes.h"

#include "qtui/ui/preferences/AnalogAudioModel.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"
#include "qtui/ui/preferences/PreferencesManager.h"

void registerPreferencesQmlTypes(const QmlModule& module)
{
    PreferencesManager::registerQmlType(module);
    AudioRoutingModel::registerQmlType(module);
    AnalogAudioModel::registerQmlType(module);
}
