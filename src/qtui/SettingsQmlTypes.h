#pragma once
// Makes the settings classes the pages edit known to QML (qtui/ui/QmlModule.h). The settings
// folder stays free of QML, so their registration is kept here, on the interface's side.

struct QmlModule;

void registerSettingsQmlTypes(const QmlModule& module);
