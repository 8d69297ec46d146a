/*
 * Forwards the playback side's QML type registration to PlaybackManager.
 */
#include "qtui/ui/playback/PlaybackQmlTypes.h"

#include "qtui/ui/playback/PlaybackManager.h"

void registerPlaybackQmlTypes(const QmlModule& module) { PlaybackManager::registerQmlType(module); }
