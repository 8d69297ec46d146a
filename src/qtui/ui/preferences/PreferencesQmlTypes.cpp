#include "qtui/ui/preferences/PreferencesQmlTypes.h"

#include "qtui/ui/preferences/PreferencesManager.h"
#include "qtui/ui/preferences/RoutingManager.h"

void registerPreferencesQmlTypes(const QmlModule& module)
{
    PreferencesManager::registerQmlType(module);
    RoutingManager::registerQmlType(module);
}
