#pragma once
// Makes the message boxes every page shows known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerUiQmlTypes(const QmlModule& module);
