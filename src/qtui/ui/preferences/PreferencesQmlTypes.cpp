/*
 * Registers six preference classes with QML in one call; each class's own static registerQmlType()
 * does the work with the same module, so a further class needs its header and a line here.
 */
#include "qtui/ui/preferences/PreferencesQmlTypes.h"

#include "qtui/ui/preferences/AnalogAudioModel.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"
#include "qtui/ui/preferences/ConvTab.h"
#include "qtui/ui/preferences/PreferencesManager.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "qtui/ui/preferences/UIModeModel.h"

void registerPreferencesQmlTypes(const QmlModule& module)
{
    PreferencesManager::registerQmlType(module);
    RoutingManager::registerQmlType(module);
    ConvTab::registerQmlType(module);
    UIModeModel::registerQmlType(module);
    AudioRoutingModel::registerQmlType(module);
    AnalogAudioModel::registerQmlType(module);
}
