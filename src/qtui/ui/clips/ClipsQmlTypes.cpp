/*
 * Registers the clip manager's three QML types by handing the same module to each class's own
 * registration function.
 */
#include "qtui/ui/clips/ClipsQmlTypes.h"

#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"
#include "qtui/ui/clips/DBExplorerView.h"

void registerClipsQmlTypes(const QmlModule& module)
{
    ClipManager::registerQmlType(module);
    DBExplorerView::registerQmlType(module);
    ClipsView::registerQmlType(module);
}
