#pragma once
// Makes the list models and their rows known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerModelsQmlTypes(const QmlModule& module);
