#pragma once
// Waits, handling the GUI thread's events, until the playlist manager's background task (a scan
// or a deletion) has reported its end; false when the task stopped reporting before that.

#include "qtui/ui/playlists/PlaylistManager.h"

#include "../support/Waiting.h"

#include <QCoreApplication>

inline bool waitForPlaylistTask(PlaylistManager& manager)
{
    int reports = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&manager, &PlaylistManager::processProgressChanged, [&reports] { ++reports; });
    const bool ended = waitWhileProgressing(
        [&manager] {
            QCoreApplication::processEvents();
            return manager.processMode() == PlaylistManager::noProcess;
        },
        [&reports] { return reports; });
    QObject::disconnect(counting);
    return ended;
}
