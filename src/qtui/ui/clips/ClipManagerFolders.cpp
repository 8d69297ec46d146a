// The folder and take actions of the clip manager: they keep the clip database and the disk in
// step, on the browser's current drive, folder and takes.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "system/TessarayFileMgr.h"
#include "utils/PathHelpers.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace {

// Creates, renames and prunes folders and renames takes, on the disk and in the clip database
// together. Creating and renaming change the disk first and touch the rows only once that has
// worked. The removal of empty folders goes the other way: the rows are deleted first, and the
// collected full names are handed to removeDeletedFolders, which clears the disk. Folder changes
// are announced by signals, a renamed take straight to the browser. New folders reach pathAdded
// through a plain callback, whose context must be the ClipManager itself because it is cast back
// unchecked.
void emitPathAdded(const TYDbPathInfo& path, QObject* context)
{
    emit static_cast<ClipManager*>(context)->pathAdded(path);
}

} // namespace

void ClipManager::createPath(QString name)
{
    const std::string folderName = name.toStdString();
    if (folderName.empty() || !acceptName(folderName, "ClipManager::createPath"))
        return;
    std::string current;
    if (!m_db->getPathFullName(currentPathId(), current) || !staysOnDrive(current)) {
        TSY_LOG("[Ch%d] %s: Failed to get current path\n", m_channel, "ClipManager::createPath");
        return;
    }
    // The current folder's full name already ends with a separator, so the name is appended
    // directly: "D:\Day1\" and "CamA" give "D:\Day1\CamA\".
    const std::string folder = current + folderName + "\\";
    if (tsyFailed(TessarayFileMgr::createDeepDir(folder))) {
        TSY_LOG("[Ch%d] %s: Failed to create directory %s\n", m_channel, "ClipManager::createPath", folder.c_str());
        return;
    }
    // The row is added only for a folder that could be created on the disk. Passing this as the
    // context is what lets the callback emit the signal.
    if (!m_db->addPath(folder, currentDriveId(), emitPathAdded, this))
        TSY_LOG("[Ch%d] %s: Failed to add directory %s to database\n", m_channel, "ClipManager::createPath",
                folder.c_str());
}

// One move renames the folder on the disk, but the database needs a rewrite of every row below it,
// because each row stores its whole path from the drive's root.
void ClipManager::renamePath(QString name)
{
    const char* method = "ClipManager::renamePath";
    const std::string newName = name.toStdString();
    if (newName.empty() || !acceptName(newName, method))
        return;
    TYDbPathInfo folder;
    if (!m_db->getPath(currentPathId(), folder)) {
        TSY_LOG("[Ch%d] %s: Cannot get current path info from DB\n", m_channel, method);
        return;
    }
    // A drive's root has no parent and no name of its own that could be replaced.
    if (!folder.parent_path_id) {
        TSY_LOG("[Ch%d] %s: Cannot rename root path\n", m_channel, method);
        return;
    }
    // The subtree is read before anything moves, so a failed query leaves both the disk and the
    // database as they were.
    std::vector<TYDbPathInfo> subtree;
    if (!m_db->getSubPaths(folder.id, subtree)) {
        TSY_LOG("[Ch%d] %s: Cannot get nested paths infos from DB\n", m_channel, method);
        return;
    }
    if (subtree.empty()) {
        TSY_LOG("[Ch%d] %s: No paths found\n", m_channel, method);
        return;
    }
    // The folder's own name sits between the separator before it and the one that ends the path.
    const size_t length = folder.dirpath.size();
    // Starting at length - 2 skips the closing separator. For "\Day1\CamA\", 11 characters long,
    // the search starts at index 9 and finds the separator at index 5.
    const size_t before = folder.dirpath.rfind('\\', length - 2);
    std::string fullName;
    if (before == std::string::npos || !m_db->getPathFullName(folder.id, fullName) || !staysOnDrive(fullName)) {
        TSY_LOG("[Ch%d] %s: Cannot get full path info from DB\n", m_channel, method);
        return;
    }
    // Without its closing separator the full name ends in the folder's own name, which
    // getDirectory can then split off to leave the parent.
    fullName.pop_back();
    const std::string renamed = getDirectory(fullName, false, true) + "\\" + newName;
    if (tsyFailed(TessarayFileMgr::moveFile(fullName, renamed))) {
        TSY_LOG("[Ch%d] %s: Cannot rename path\n", m_channel, method);
        return;
    }
    for (TYDbPathInfo& path : subtree) {
        // The same offsets serve the whole subtree, since its paths share the folder's path as
        // their beginning. With before 5 and length 11, four characters from index 6 are replaced:
        // "\Day1\CamA\Raw\" becomes "\Day1\CamB\Raw\".
        path.dirpath.replace(before + 1, length - before - 2, newName);
        if (!m_db->savePath(path))
            TSY_LOG("[Ch%d] %s: Cannot rename path in DB\n", m_channel, method);
    }
    // Listeners get only the first row, so this counts on getSubPaths listing the folder itself
    // ahead of its subfolders.
    emit pathRenamed(subtree.front());
}

void ClipManager::renameTake(QString name)
{
    const char* method = "ClipManager::renameTake";
    std::string newName = name.toStdString();
    trimString(newName);
    if (newName.empty() || !m_browser)
        return;
    // With several takes selected, only the last one of the selection is renamed.
    const std::vector<TYDbTakeInfo> selected = m_browser->selectedTakes();
    if (selected.empty() || !acceptName(newName, method))
        return;
    TYDbTakeInfo take;
    std::string fullName;
    if (!m_db->getTake(selected.back().id, take) || !m_db->getTakeFullName(take.id, fullName) ||
        !staysOnDrive(fullName)) {
        TSY_LOG("[Ch%d] %s: Cannot get take path info from DB\n", m_channel, method);
        return;
    }
    trimString(fullName);
    const std::string folder = getDirectory(fullName, false, true) + "\\";
    // The take keeps its kind of file: a name typed without its extension gets it back.
    const std::string extension = getFileExtension(fullName);
    // The comparison ignores case: for "clip.mov", a typed "clip2" becomes "clip2.mov", while
    // "clip2.MOV" stays as typed.
    if (!extension.empty() &&
        QString::fromStdString(getFileExtension(newName)).compare(QString::fromStdString(extension), Qt::CaseInsensitive))
        newName += "." + extension;
    const std::string renamed = folder + newName;
    if (tsyFailed(TessarayFileMgr::moveFile(fullName, renamed))) {
        TSY_LOG("[Ch%d] %s: Cannot rename take\n", m_channel, method);
        return;
    }
    take.name = newName;
    // When the row cannot be saved, the file is moved back to its old name, so that the database
    // still finds it.
    if (!m_db->saveTake(take, false)) {
        TessarayFileMgr::moveFile(renamed, fullName);
        TSY_LOG("[Ch%d] %s: Cannot rename take\n", m_channel, method);
        return;
    }
    // The browser is told only when the take lies in the folder it is showing.
    if (take.path_id == currentPathId())
        m_browser->takeRenamed(take.id, newName);
}

void ClipManager::deleteEmptyFolders()
{
    const char* method = "ClipManager::deleteEmptyFolders";
    std::vector<TYDbPathInfo> empty;
    m_db->getEmptyPaths(currentDriveId(), empty);
    std::vector<std::string> deleted; // full names, the innermost first
    for (auto it = empty.rbegin(); it != empty.rend(); ++it) {
        // Folders that became empty are removed one level up at a time; a drive's root never.
        for (TYDbPathInfo folder = *it; folder.parent_path_id;) {
            // The full name is looked up before the row is deleted, because it can no longer be
            // derived from the row afterwards.
            std::string fullName;
            const bool named = m_db->getPathFullName(folder.id, fullName);
            if (!m_db->deletePath(folder.id)) {
                TSY_LOG("[Ch%d] %s: failed to delete path with id %i\n", m_channel, method, int(folder.id));
                break;
            }
            if (named)
                deleted.push_back(fullName);
            emit pathDeleted(folder.id, folder.parent_path_id);
            const TYInt64 parent = folder.parent_path_id;
            bool parentEmpty = false;
            if (!m_db->isPathEmpty(parent, parentEmpty)) {
                TSY_LOG("[Ch%d] %s: failed to check path with id %i\n", m_channel, method, int(parent));
                break;
            }
            // The climb ends at the first parent that still holds something. If "\A\B\" was the
            // only content of "\A\", deleting B's row makes A the next folder to go.
            if (!parentEmpty)
                break;
            if (!m_db->getPath(parent, folder)) {
                TSY_LOG("[Ch%d] %s: failed to get path with id %i\n", m_channel, method, int(parent));
                break;
            }
        }
    }
    removeDeletedFolders(deleted);
}

// Works through the names in the given order, which must put a subfolder before its parent: the
// parent only counts as empty once the subfolder is gone from the disk.
void ClipManager::removeDeletedFolders(const std::vector<std::string>& fullNames)
{
    const char* method = "ClipManager::deleteEmptyFolders";
    for (const std::string& fullName : fullNames) {
        if (!staysOnDrive(fullName))
            continue;
        const std::string folder = TessarayFileMgr::getFullPath(fullName);
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            continue;
        // Hidden files are the operator's too: a folder that holds anything at all stays.
        if (!std::filesystem::is_empty(folder, error)) {
            TSY_LOG("[Ch%d] %s: keeping folder %s, which is not empty\n", m_channel, method, folder.c_str());
            continue;
        }
        TSY_LOG("[Ch%d] %s: deleting empty folder %s\n", m_channel, method, folder.c_str());
        // On a directory, remove succeeds only while it is empty, so a file that arrives after the
        // check above still keeps its folder.
        if (!std::filesystem::remove(folder, error))
            TSY_LOG("[Ch%d] %s: failed to delete folder %s\n", m_channel, method, folder.c_str());
    }
}
