#pragma once
// Brings the clip database's playlist rows in line with the playlist files (".cpl") below one
// folder of a drive, or with one playlist file: forgets the playlists whose files are gone and
// the database folders left empty, then adds a row for every playlist file not known yet, one
// file per step.

#include "library/ProgressReporter.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYInt64.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TessarayDriveDB;

class PlaylistScanner : public ProgressReporter {
    Q_OBJECT

public:
    // `scanPath` in the stored form: a folder ("E:\Playlists\") or one file.
    explicit PlaylistScanner(const QString& scanPath);
    ~PlaylistScanner() override;

signals:
    void playlistAdded(TYDbPlaylistInfo info);
    void pathAdded(TYDbPathInfo info);
    void playlistDeleted(TYInt64 playlistId);
    void pathDeleted(TYInt64 pathId, TYInt64 parentPathId);

public slots:
    void start() override;
    void cancel() override;
    void scanNewPlaylist();

private:
    bool collectKnown();
    bool removeVanished();
    bool listPlaylistFiles();
    // True when the file is known or was added.
    bool scanFile(const QString& file);
    // The id of the drive of a stored path's letter; 0 when none.
    TYInt64 driveIdOf(const std::string& path);

    QString scanPath;
    std::vector<TYInt64> knownPathIds;
    std::vector<TYInt64> knownPlaylistIds;
    QStringList files;
    std::unique_ptr<TessarayDriveDB> db;
    // Set by cancel(), which may come from another thread.
    std::atomic<bool> cancelled{false};
};
