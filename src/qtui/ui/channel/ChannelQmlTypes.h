#pragma once
// Makes the channel and its audio overlay switches known to QML (qtui/ui/QmlModule.h).

struct QmlModule;

void registerChannelQmlTypes(const QmlModule& module);
