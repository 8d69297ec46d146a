#pragma once
// The QML types of the playlist manager.

struct QmlModule;

void registerPlaylistsQmlTypes(const QmlModule& module);
