#pragma once
// Removes takes, playlists and folders from the drives and from the clip database, and erases
// whole drives. Deleting a take also removes the files that belong to it: the journal, XML and
// KML side files, its thumbnail row, the media files an AAF names and the files and folders an
// AS-02 bundle manifest lists. A row goes only after its files are gone or found absent.
//
// One item per step: takes first, then playlists, then folders; every item counts for the
// progress, a failed one is logged and the next follows.

#include "library/ProgressReporter.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYInt64.h"

#include <QList>

#include <atomic>
#include <memory>
#include <string>

class TessarayDriveDB;

class MediaDeleter : public ProgressReporter {
    Q_OBJECT

public:
    // What the task was asked to do; 4 is unassigned.
    enum Mode {
        Takes = 0,     // the ids the creator put in `takes`
        Playlists = 1, // the ids the creator put in `playlists`
        Path = 2,      // the folder targetPathId
        PathTakes = 3, // every take of the folder targetPathId
        Drive = 5,     // erase the drive of the root folder targetPathId, then forget its rows
    };
    Q_ENUM(Mode)

    MediaDeleter();
    ~MediaDeleter() override;

    // Set by the creator before the task starts.
    QList<TYInt64> takes;
    QList<TYInt64> paths;
    QList<TYInt64> playlists;
    TYInt64 targetPathId = 0;
    // The popup notifier (not owned) that shows the notices: its showErrorMessage(QString) and
    // showInfoMessage(QString) slots are called queued, on its own thread; none when null.
    QObject* notifier = nullptr;
    Mode mode = Takes;

signals:
    void takeDeleted(TYInt64 takeId);
    void playlistDeleted(TYInt64 playlistId);
    void pathDeleted(TYInt64 pathId, TYInt64 parentPathId);

public slots:
    void start() override;
    void cancel() override;
    void doDeletion();

private:
    // 0 done, 1 database failure, 2 file-system failure.
    int removeTake(TYInt64 takeId);
    int removePlaylist(TYInt64 playlistId);
    // 0 done, 1 database failure, 2 file-system failure, 3 drive root, 4 folder not empty.
    int removePath(TYInt64 pathId);
    bool removePathFolder(const TYDbPathInfo& path);
    // Deletes what the AS-02 manifest beside an MXF take lists: 0 done (or no manifest), 1
    // database failure, 2 a manifest that cannot be read or names members outside its folder,
    // of which nothing is deleted.
    int removeBundleMembers(TYInt64 takeId, const std::string& takeFile);

    bool queueTakesOfPath(TYInt64 pathId);
    bool queuePlaylistsOfPath(TYInt64 pathId);
    // The tree of every child folder of the folder.
    bool queueChildPaths(TYInt64 pathId);
    // The folder's takes, playlists and child folders, then the folder itself.
    bool queuePathTree(const TYDbPathInfo& path);
    bool prepareDriveErase(TYInt64 rootPathId);
    void countItem();
    // Sets notRemoved when the erased drive's root still holds something.
    void checkDriveErased();
    void notify(bool error, const char* text);

    std::atomic<bool> notRemoved{false}; // cancel() may read it from another thread
    std::unique_ptr<TessarayDriveDB> db;
};
