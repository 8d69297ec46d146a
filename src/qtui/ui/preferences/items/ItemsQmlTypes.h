#pragma once
// Makes the interface's own drawn items known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerItemsQmlTypes(const QmlModule& module);
