/*
 * Passes the one module on to each drawn item, which registers itself under its own name.
 */
#include "qtui/ui/preferences/items/ItemsQmlTypes.h"

#include "qtui/ui/preferences/items/AudioMeter.h"
#include "qtui/ui/preferences/items/MouseActivity.h"

void registerItemsQmlTypes(const QmlModule& module)
{
    AudioMeter::registerQmlType(module);
    MouseActivity::registerQmlType(module);
}
