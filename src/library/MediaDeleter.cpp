/*
 * Works through queues of take, playlist and folder ids, removing the files of one item and then
 * its row at each step. start() opens the database, fills the queues as the mode asks and calls
 * doDeletion(), which hands one id to the matching remove method and emits proceed() for the next
 * step. The remove methods answer with small result codes, and notRemoved remembers playlists,
 * folders or an erased drive's contents left on disk for the closing notice. A drive is erased
 * before its rows are queued, so those items then find their files absent.
 */
#include "library/MediaDeleter.h"

#include "base/TessarayDbg.h"
#include "library/MediaDeleterFiles.h"
#include "library/StoredListing.h"
#include "library/TessarayDriveDB.h"
#include "readers/CompositionMediaFiles.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"
#include "utils/TakeJournal.h"

#include <QMetaObject>
#include <QMetaType>
#include <QString>

#include <unistd.h>

#include <cctype>
#include <vector>

namespace {

bool extensionIs(const std::string& path, const char* extension)
{
    return QString::fromStdString(getFileExtension(path)).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

std::string withExtension(std::string path, const char* extension)
{
    return replaceFileExtension(path, extension);
}

} // namespace

MediaDeleter::MediaDeleter()
{
    // Qt needs the type registered by name before it can carry a TYInt64 in a queued signal, as
    // when a receiver lives on another thread.
    qRegisterMetaType<TYInt64>("TYInt64");
    runStepsWith(&MediaDeleter::doDeletion);
}

MediaDeleter::~MediaDeleter() = default;

// Runs doDeletion() directly for the first item. When a query or the erase fails, the queues may
// be partly filled, but the task finishes without working through them.
void MediaDeleter::start()
{
    db = openTaskDatabase("MediaDeleter");
    bool prepared = true;
    switch (mode) {
    case Takes:
    case Playlists:
        break;
    case Path:
        paths.push_back(targetPathId);
        break;
    case PathTakes:
        prepared = queueTakesOfPath(targetPathId);
        break;
    case Drive:
        prepared = prepareDriveErase(targetPathId);
        break;
    }
    if (!prepared) {
        notify(true, "Failed to prepare deletion");
        finish();
        return;
    }
    setTotal(uint64_t(takes.size()) + uint64_t(playlists.size()) + uint64_t(paths.size()));
    doDeletion();
}

void MediaDeleter::cancel()
{
    if (notRemoved)
        notify(false, "Some files or folders were not removed from filesystem");
    finish();
}

void MediaDeleter::doDeletion()
{
    // After cancel() no further item goes, even if its step was queued already.
    if (hasFinished())
        return;
    // A queue is touched only when the ones before it are empty, so the takes and playlists of a
    // folder have been tried before the folder is. The id leaves its queue before the attempt, so
    // a failed item is not retried.
    if (!takes.isEmpty()) {
        const TYInt64 id = takes.takeFirst();
        const int result = removeTake(id);
        countItem();
        if (result == 1 || result == 2) {
            std::string name;
            db->getTakeFullName(id, name);
            if (result == 1)
                TSY_LOG("Filed to delete %s", name.c_str());
            else
                TSY_LOG("Can not remove %s from file system", name.c_str());
        }
    } else if (!playlists.isEmpty()) {
        const TYInt64 id = playlists.takeFirst();
        const int result = removePlaylist(id);
        countItem();
        if (result == 1) {
            std::string name;
            db->getPlaylistFileName(id, name);
            TSY_LOG("Failed to delete %s playlist", name.c_str());
        } else if (result == 2) {
            notRemoved = true;
        }
    } else if (!paths.isEmpty()) {
        const TYInt64 id = paths.takeFirst();
        const int result = removePath(id);
        countItem();
        TYDbPathInfo path;
        if (result == 1 || result == 4)
            db->getPath(id, path);
        if (result == 1)
            TSY_LOG("Filed to delete %s", path.dirpath.c_str());
        else if (result == 2)
            notRemoved = true;
        else if (result == 3)
            TSY_LOG("You can not delete root path");
        else if (result == 4)
            TSY_LOG("Filed to delete non-emptu path. %s", path.dirpath.c_str());
    } else {
        if (mode == Drive)
            checkDriveErased();
        if (notRemoved)
            notify(false, "Some items were not removed from filesystem");
        finish();
        return;
    }
    emit proceed();
}

void MediaDeleter::countItem()
{
    setDone(done() + 1);
    reportProgress();
}

void MediaDeleter::checkDriveErased()
{
    std::string root;
    if (!db->getPathFullName(targetPathId, root)) {
        TSY_LOG("Failed to get current path!");
        return;
    }
    // No file system here marks entries as the system's own, but for the folder fsck keeps.
    listStoredDirectory(root, true, true, false, [this](const std::string& path, bool isFolder) {
        // Returning true moves on to the next entry; the first other entry sets the flag and ends
        // the listing, as one is enough.
        if (isFolder && getFileName(withoutTrailingSeparators(path)) == "lost+found")
            return true;
        notRemoved = true;
        return false;
    });
}

// Deletes in an order that keeps the row until last: what the take refers to, the take itself,
// side files, thumbnail, row. An early return therefore leaves the take in the database, even
// though some of its files may be gone by then.
int MediaDeleter::removeTake(TYInt64 takeId)
{
    std::string fullName;
    if (!db->getTakeFullName(takeId, fullName)) {
        TSY_LOG("Failed to obtain path info for take id %i", int(takeId));
        return 1;
    }
    std::string name = fullName;
    trimString(name);
    // Stands before the first deletion. A stored name such as "E:\" has no name below the root and
    // ends here with 2, its row kept.
    if (!isDeletableStoredPath(name)) {
        TSY_LOG("Refusing to delete take %s: it does not name a file or folder below a drive's root", name.c_str());
        return 2;
    }
    // The AAF must still exist here, since the media names are read out of it. A media file that
    // cannot be deleted does not stop the take.
    if (extensionIs(name, "aaf")) {
        for (const std::string& media : listCompositionMediaFiles(nativePath(withoutTrailingSeparators(name))))
            TessarayFileMgr::deleteFile(media);
    }
    if (extensionIs(name, "mxf")) {
        if (const int result = removeBundleMembers(takeId, name); result != 0)
            return result;
    }
    // An absent file is no failure: after a drive erase, or when the bundle manifest listed this
    // MXF among its files, the side files and the row are still removed.
    bool isFolder = false;
    if (TessarayFileMgr::pathExists(name, isFolder)) {
        const TessarayResult removed =
            isFolder ? TessarayFileMgr::deleteFolderWithProgress(name) : TessarayFileMgr::deleteFile(name);
        if (tsyFailed(removed)) {
            TSY_LOG("Failed to delete take %s from filesystem", name.c_str());
            return 2;
        }
    }
    // The journal of an interrupted recording goes with its take, whatever its wrapper.
    const std::string journal = takeJournalPath(withoutTrailingSeparators(name));
    if (TessarayFileMgr::fileExists(journal))
        TessarayFileMgr::deleteFile(journal);
    TessarayFileMgr::deleteFile(withExtension(name, "xml"));
    TessarayFileMgr::deleteFile(withExtension(name, "kml"));
    db->deleteThumbnail(takeId);
    if (!db->deleteTake(takeId)) {
        TSY_LOG("Failed to delete take with id %i from database", int(takeId));
        return 1;
    }
    emit takeDeleted(takeId);
    return 0;
}

// Reads and judges the whole manifest before deleting anything, so one unacceptable member keeps
// the entire bundle. Files go first, then the manifest, then the folders they emptied.
int MediaDeleter::removeBundleMembers(TYInt64 takeId, const std::string& takeFile)
{
    std::string manifest = takeFile;
    replaceFileName(manifest, "manifest.xml");
    if (!TessarayFileMgr::fileExists(manifest))
        return 0;
    BundleMembers members;
    if (!readBundleMembers(manifest, members)) {
        // A manifest that cannot be read does not say what belongs to the bundle.
        TSY_LOG("Can not read the bundle manifest %s - nothing of take %s deleted", manifest.c_str(), takeFile.c_str());
        return 2;
    }
    if (!members.outside.empty()) {
        TSY_LOG("The bundle manifest %s lists %s, which is outside its folder - nothing of take %s deleted",
                manifest.c_str(), members.outside.c_str(), takeFile.c_str());
        return 2;
    }
    for (const std::string& file : members.files)
        TessarayFileMgr::deleteFile(file);
    TessarayFileMgr::deleteFile(manifest);
    for (const std::string& folder : members.folders) {
        // rmdir removes only an empty folder, so one that still holds something unlisted stays,
        // together with its row. A folder can also be stored as a take of its own; one that is not
        // needs nothing more.
        if (!TessarayFileMgr::dirExists(folder) || ::rmdir(nativePath(folder).c_str()) != 0)
            continue;
        TYDbTakeInfo folderTake;
        if (!db->findTakeByFile(folder, folderTake, false))
            continue;
        if (!db->deleteTake(folderTake.id)) {
            TSY_LOG("Failed to delete take with id %i from database", int(takeId));
            return 1;
        }
        emit takeDeleted(folderTake.id);
    }
    return 0;
}

int MediaDeleter::removePlaylist(TYInt64 playlistId)
{
    std::string file;
    if (!db->getPlaylistFileName(playlistId, file)) {
        TSY_LOG("Failed to obtain path info for playlist id %i", int(playlistId));
        return 1;
    }
    if (TessarayFileMgr::fileExists(file) && tsyFailed(TessarayFileMgr::deleteFile(file))) {
        TSY_LOG("Failed to delete playlist %s from filesystem", file.c_str());
        return 2;
    }
    if (!db->deletePlaylist(playlistId)) {
        TSY_LOG("Failed to delete playlist with id %i from database", int(playlistId));
        return 1;
    }
    emit playlistDeleted(playlistId);
    return 0;
}

int MediaDeleter::removePath(TYInt64 pathId)
{
    TYDbPathInfo path;
    if (!db->getPath(pathId, path)) {
        TSY_LOG("Failed to obtain path with id %i", int(pathId));
        return 1;
    }
    // Before anything on disk: the root's folder is the drive's mount point.
    if (path.parent_path_id == 0) {
        TSY_LOG("Trying to delete drive's root - aborting");
        return 3;
    }
    if (!removePathFolder(path))
        return 2;
    // The database is asked separately: rows can remain below the path although its folder is
    // gone, for instance that of a take whose row could not be deleted earlier. The path's row
    // then stays as their parent.
    bool empty = false;
    if (!db->isPathEmpty(pathId, empty)) {
        TSY_LOG("Failed to check if path with id %i is empty", int(pathId));
        return 1;
    }
    if (!empty) {
        TSY_LOG("Path with id %i is not empty", int(pathId));
        return 4;
    }
    if (!db->deletePath(pathId)) {
        TSY_LOG("Failed to delete path with id %i", int(pathId));
        return 1;
    }
    emit pathDeleted(pathId, path.parent_path_id);
    return 0;
}

// True means the folder is no longer on disk, whether deleted now or absent from the start, and
// lets removePath() go on to the row.
bool MediaDeleter::removePathFolder(const TYDbPathInfo& path)
{
    TYDbDriveInfo drive;
    if (!db->getDrive(path.drive_id, drive)) {
        TSY_LOG("Failed to obtain drive with id %i", int(path.drive_id));
        return false;
    }
    const std::string folder = drive.dirpath + path.dirpath;
    if (!TessarayFileMgr::dirExists(folder))
        return true;
    if (!isDeletableStoredPath(folder)) {
        TSY_LOG("Refusing to delete path %s: it is not a folder below a drive's root", folder.c_str());
        return false;
    }
    bool hasEntries = false;
    // One entry settles the question, so the listing ends there. deleteFolderWithProgress() below
    // also removes folder takes, so this test is what holds back a folder that still has files.
    listStoredDirectory(folder, true, true, false, [&](const std::string&, bool) {
        hasEntries = true;
        return false;
    });
    if (hasEntries) {
        TSY_LOG("Can not delete path %s from fyle system - path is not empty", folder.c_str());
        return false;
    }
    if (tsyFailed(TessarayFileMgr::deleteFolderWithProgress(folder))) {
        TSY_LOG("Failed to delete path %s from file system", folder.c_str());
        return false;
    }
    return true;
}

bool MediaDeleter::queueTakesOfPath(TYInt64 pathId)
{
    std::vector<TYDbTakeInfo> found;
    if (!db->getTakes(found, pathId)) {
        TSY_LOG("Failed to enumerate clips in path %i", int(pathId));
        return false;
    }
    for (const TYDbTakeInfo& take : found)
        takes.push_back(take.id);
    return true;
}

bool MediaDeleter::queuePlaylistsOfPath(TYInt64 pathId)
{
    std::vector<TYInt64> ids;
    if (!db->getPlaylistIds(ids, pathId)) {
        TSY_LOG("Failed to get playlists for path from DB");
        return false;
    }
    for (TYInt64 id : ids)
        playlists.push_back(id);
    return true;
}

// Calls queuePathTree() for each child, which calls back here, so the walk goes down to the
// folders without children. The folder passed in is not queued itself.
bool MediaDeleter::queueChildPaths(TYInt64 pathId)
{
    TYDbPathInfo path;
    if (!db->getPath(pathId, path)) {
        TSY_LOG("Failed to obtain path with id %i", int(pathId));
        return false;
    }
    std::vector<TYDbPathInfo> children;
    if (!db->getChildPaths(children, pathId, path.drive_id)) {
        TSY_LOG("Failed to get child paths for path id %i", int(pathId));
        return false;
    }
    for (const TYDbPathInfo& child : children) {
        if (!queuePathTree(child))
            return false;
    }
    return true;
}

// For a folder A holding B, the call for B runs inside the one for A, so paths receives B and then
// A, and doDeletion() takes them from the front in that order.
bool MediaDeleter::queuePathTree(const TYDbPathInfo& path)
{
    if (!queueTakesOfPath(path.id) || !queuePlaylistsOfPath(path.id) || !queueChildPaths(path.id))
        return false;
    // After everything below it, so a folder is removed once it is empty.
    paths.push_back(path.id);
    return true;
}

// Erases first and queues afterwards, so a refused or failed erase leaves the queues empty and no
// row is forgotten. Each check returns before eraseDrive() is reached.
bool MediaDeleter::prepareDriveErase(TYInt64 rootPathId)
{
    TYDbDriveInfo drive;
    if (!db->getDriveForPath(rootPathId, drive)) {
        TSY_LOG("Failed to obtain drive for path id %i", int(rootPathId));
        return false;
    }
    // The row's letter is only where the drive was last seen: erase it only when the drive of
    // that row is the one attached under the letter now.
    const char letter = drive.dirpath.empty() ? 0 : char(std::tolower(static_cast<unsigned char>(drive.dirpath[0])));
    // A row with "E:\" gives 'e', and the erase goes on only if the drive's id is found under 'e'
    // now. An empty dirpath gives 0 and is refused.
    if (letter == 0 || db->getDriveLetter(drive.id) != letter) {
        TSY_LOG("The drive %s of path id %i is not attached - not erased", drive.dirpath.c_str(), int(rootPathId));
        return false;
    }
    // The whole disk goes only when the folder named is its root.
    TYDbPathInfo root;
    if (!db->getPath(rootPathId, root)) {
        TSY_LOG("Failed to obtain path with id %i", int(rootPathId));
        return false;
    }
    if (root.parent_path_id != 0) {
        TSY_LOG("Path id %i is not the root of drive %s - not erased", int(rootPathId), drive.dirpath.c_str());
        return false;
    }
    if (tsyFailed(TessarayFileMgr::eraseDrive(letter))) {
        TSY_LOG("Failed to erase drive %s", drive.dirpath.c_str());
        return false;
    }
    // The root's own path row is left out, since removePath() would refuse it with 3; the erased
    // drive keeps that row.
    return queueTakesOfPath(rootPathId) && queuePlaylistsOfPath(rootPathId) && queueChildPaths(rootPathId);
}

// The slots are found by name at run time, so renaming one in the notifier breaks the notice
// without a compile error. The text is copied into a QString because the queued call may run after
// this one has returned.
void MediaDeleter::notify(bool error, const char* text)
{
    if (!notifier)
        return;
    QMetaObject::invokeMethod(notifier, error ? "showErrorMessage" : "showInfoMessage", Qt::QueuedConnection,
                              Q_ARG(QString, QString::fromUtf8(text)));
}
