#pragma once
// Makes the record side's classes known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerRecordQmlTypes(const QmlModule& module);
