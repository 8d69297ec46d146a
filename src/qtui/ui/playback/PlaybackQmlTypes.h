#pragma once
// The QML types of the playback side.

struct QmlModule;

void registerPlaybackQmlTypes(const QmlModule& module);
