#pragma once
// The QML types of the clip manager's folder.

struct QmlModule;

void registerClipsQmlTypes(const QmlModule& module);
