#pragma once
// Makes the preference pages' classes known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerPreferencesQmlTypes(const QmlModule& module);
