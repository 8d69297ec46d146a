#pragma once
// Makes the preview's classes known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerPreviewQmlTypes(const QmlModule& module);
