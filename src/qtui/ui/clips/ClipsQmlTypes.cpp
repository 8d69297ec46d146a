#include "qtui/ui/clips/ClipsQmlTypes.h"

#include "qtui/ui/clips/ClipManager.h"

void registerClipsQmlTypes(const QmlModule& module) { ClipManager::registerQmlType(module); }
