/*
 * Runs one scan in phases on the task's own thread. start() opens the database and gathers the
 * rows known below scanPath, drops those whose files are gone, and lists the playlist files on
 * disk into `files`. scanNewPlaylist() then takes one file per event, and its proceed() signal
 * queues the next call until the list is empty. The phases share the two id lists, `files` and the
 * database connection, so their order in start() matters. `cancelled` is looked at between phases,
 * rows and files.
 */
#include "library/PlaylistScanner.h"

#include "base/TessarayDbg.h"
#include "library/StoredListing.h"
#include "library/TessarayDriveDB.h"
#include "settings/TessarayXMLConfig.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QMetaType>

PlaylistScanner::PlaylistScanner(const QString& scanPath) : scanPath(scanPath)
{
    // The scanner's signals carry these types by value. Qt can deliver them through a queued
    // connection to another thread only when the types are registered.
    qRegisterMetaType<TYDbPlaylistInfo>("TYDbPlaylistInfo");
    qRegisterMetaType<TYDbPathInfo>("TYDbPathInfo");
    qRegisterMetaType<TYInt64>("TYInt64");
    runStepsWith(&PlaylistScanner::scanNewPlaylist);
}

// Defined here and not in the header, where TessarayDriveDB is only forward-declared and
// unique_ptr could not delete it.
PlaylistScanner::~PlaylistScanner() = default;

void PlaylistScanner::start()
{
    // Nothing to scan: the task ends before a database connection is opened.
    if (scanPath.isEmpty()) {
        finish();
        return;
    }
    // Opened here and not in the constructor, because the connection belongs to the thread that
    // runs start().
    db = openTaskDatabase("PlaylistScanner");
    // The phases' results are not looked at: after one returns false the next still runs, with
    // whatever the lists hold by then. Only cancellation skips the rest.
    if (!cancelled)
        collectKnown();
    if (!cancelled)
        removeVanished();
    if (!cancelled)
        listPlaylistFiles();
    // The first step is a direct call; the later ones arrive through proceed().
    if (!cancelled)
        scanNewPlaylist();
}

void PlaylistScanner::cancel()
{
    TSY_LOG("Canceling scanning");
    // The flag is set before finished() goes out, so a step still running on the task's thread can
    // see it and queue no further step.
    cancelled = true;
    finish();
}

TYInt64 PlaylistScanner::driveIdOf(const std::string& path)
{
    // Needs the open database. Only the first character of the letter is used, and a path without
    // one gives 0, which collectKnown() takes as failure.
    const std::string letter = getDriveLetter(trimmedPath(path));
    return letter.empty() ? 0 : db->getDriveId(letter[0]);
}

bool PlaylistScanner::collectKnown()
{
    knownPathIds.clear();
    knownPlaylistIds.clear();
    const std::string path = trimmedPath(scanPath.toStdString());
    const TYInt64 driveId = driveIdOf(path);
    if (driveId == 0) {
        TSY_LOG("Failed to get drive from DB");
        return false;
    }
    if (TessarayFileMgr::dirExists(path)) {
        std::string folder = path;
        std::string dirpath = normalizePath(folder, {true, false});
        // A folder row's path ends with its separator, whether the caller gave one or not.
        if (dirpath.empty() || (dirpath.back() != '\\' && dirpath.back() != '/'))
            dirpath += '\\';
        const TYInt64 scanPathId = db->getPathId(dirpath, driveId);
        // A folder without a row has nothing known below it, which is no error: its files are all
        // new.
        if (scanPathId == 0)
            return true;
        // Walks the folder rows depth first with an explicit stack: each id taken off adds its
        // playlists to the list and its child folders to the stack.
        std::vector<TYInt64> stack{scanPathId};
        while (!stack.empty() && !cancelled) {
            const TYInt64 id = stack.back();
            stack.pop_back();
            // The scanned folder itself is kept off the list, so removeVanished() never deletes
            // its row even when it is empty.
            if (id != scanPathId)
                knownPathIds.push_back(id);
            if (!db->getPlaylistIds(knownPlaylistIds, id)) {
                TSY_LOG("Failed to get playlists for path from DB");
                return false;
            }
            if (!db->getChildPathIds(stack, id, driveId)) {
                TSY_LOG("Failed to get child paths for path from DB");
                return false;
            }
        }
    } else if (TessarayFileMgr::fileExists(path)) {
        std::vector<TYDbPlaylistInfo> found;
        if (db->findPlaylist(path, found))
            knownPlaylistIds.push_back(found.front().id);
    }
    return true;
}

bool PlaylistScanner::removeVanished()
{
    // Playlists go before folders, so that a folder whose last playlist has just been deleted is
    // already empty when the second loop asks.
    for (TYInt64 id : knownPlaylistIds) {
        if (cancelled)
            return true;
        std::string file;
        if (!db->getPlaylistFileName(id, file)) {
            TSY_LOG("Failed to get full playlist's path from DB");
            return false;
        }
        if (TessarayFileMgr::fileExists(file))
            continue;
        if (!db->deletePlaylist(id)) {
            TSY_LOG("Failed to delete playlist from DB");
            return false;
        }
        emit playlistDeleted(id);
    }
    for (TYInt64 id : knownPathIds) {
        if (cancelled)
            return true;
        // The row is read before it is deleted, because pathDeleted also has to name the parent
        // folder.
        TYDbPathInfo path;
        if (!db->getPath(id, path)) {
            TSY_LOG("Failed to get path from DB");
            return false;
        }
        bool empty = false;
        if (!db->isPathEmpty(id, empty)) {
            TSY_LOG("Failed to check path in DB");
            return false;
        }
        if (!empty)
            continue;
        if (!db->deletePath(id)) {
            TSY_LOG("Failed to delete path from DB");
            return false;
        }
        emit pathDeleted(id, path.parent_path_id);
    }
    return true;
}

bool PlaylistScanner::listPlaylistFiles()
{
    files.clear();
    const std::string path = trimmedPath(scanPath.toStdString());
    TSY_LOG("Scanning path %s", path.c_str());
    if (TessarayFileMgr::dirExists(path)) {
        // Collects the playlist files lying directly in one folder, leaving out those in the
        // drive's recycle bin, whose name is compared without regard to case.
        const auto addPlaylistsOf = [this](const std::string& folder) {
            listStoredDirectory(folder, true, false, false, [this](const std::string& file, bool) {
                if (QString::fromStdString(storedSection(file, 1)).compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) != 0)
                    files.push_back(QString::fromStdString(file));
                return !cancelled;
            }, "*.cpl");
        };
        // The recursive listing below hands over only the folders under `path`, so the files of
        // `path` itself are collected first.
        addPlaylistsOf(path);
        listStoredDirectory(path, false, true, true, [&](const std::string& folder, bool) {
            addPlaylistsOf(folder);
            return !cancelled;
        });
    } else if (TessarayFileMgr::fileExists(path) && getFileExtension(path) == "cpl") {
        files.push_back(QString::fromStdString(path));
    }
    setTotal(uint64_t(files.size()));
    return true;
}

void PlaylistScanner::scanNewPlaylist()
{
    // Also the end of a scan that found no file: it finishes without any progress report.
    if (files.isEmpty()) {
        finish();
        return;
    }
    // No finish() is needed here, as cancel() has already called it.
    if (cancelled)
        return;
    scanFile(files.takeFirst());
    // A file that could not be added counts as done too, so progress reaches 1.0: with 4 files the
    // first step reports 1 / 4 = 0.25.
    setDone(done() + 1);
    reportProgress();
    if (!cancelled)
        emit proceed();
}

bool PlaylistScanner::scanFile(const QString& file)
{
    const std::string path = file.toStdString();
    bool isFolder = false;
    if (!TessarayFileMgr::pathExists(path, isFolder)) {
        TSY_LOG("%s: non-existent file %s", "PlaylistScanner::scanFile", path.c_str());
        return false;
    }
    std::vector<TYDbPlaylistInfo> known;
    // A playlist already known by its path is not loaded again, so its row stays as it is.
    if (db->findPlaylist(path, known))
        return true;
    TYDbPlaylistInfo info;
    if (tsyFailed(loadPlaylistInfoFromXMLFile(nativePath(path), info))) {
        TSY_LOG("%s: failed to load playlist from file %s", "PlaylistScanner::scanFile", path.c_str());
        return false;
    }
    // Playlist names are unique in the whole database: a file whose name is taken by another
    // playlist gets no row of its own, and no row is announced.
    TYDbPlaylistInfo namesake;
    if (db->findPlaylistByName(info.name, namesake)) {
        TSY_LOG("%s: playlist %s of file %s is in the database already as another file", "PlaylistScanner::scanFile",
                info.name.c_str(), path.c_str());
        return false;
    }
    // The callback captures nothing, so the scanner reaches it through the context argument. The
    // folders are announced from within addPath(), before the playlist that lies in them.
    const TYInt64 pathId = db->addPath(
        path, driveIdOf(path),
        [](const TYDbPathInfo& folder, QObject* context) { emit static_cast<PlaylistScanner*>(context)->pathAdded(folder); },
        this);
    if (pathId <= 0)
        return false;
    info.path_id = pathId;
    if (!db->addPlaylist(info))
        return false;
    emit playlistAdded(info);
    return true;
}
