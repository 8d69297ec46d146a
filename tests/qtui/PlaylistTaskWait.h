#pragma once
// Waits, handling the GUI thread's events, until the playlist manager's background task (a scan
// or a deletion) has reported its end; false when the task stopped reporting before that.

#include "library/ProgressReporter.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/playlists/PlaylistManager.h"

#include "../support/Waiting.h"

#include <QCoreApplication>

#include <string>

// The media tasks open their connections to the test's database while this lives.
struct TaskDatabaseScope {
    TaskDatabaseScope(const std::string& file, const AttachedDrives* drives) { setTaskDatabase(file, drives); }
    ~TaskDatabaseScope() { setTaskDatabase(kClipDatabaseFile, nullptr); }
    TaskDatabaseScope(const TaskDatabaseScope&) = delete;
    TaskDatabaseScope& operator=(const TaskDatabaseScope&) = delete;
};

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
