/*
 * Turns the operator's actions in the playlists tab into signals, file operations and background
 * tasks. Play and edit requests copy a selection into m_selection, check its files and then emit
 * it; when a file is missing, m_selection stays filled so that the popup's accept handler can work
 * through it. Renaming runs at once, in the order disk file, record inside the file, database row,
 * and moves the file back when a later step fails. Deleting and scanning share m_processMode,
 * which holds off a second task until the running one reports that it has finished.
 */
#include "qtui/ui/playlists/PlaylistManager.h"

#include "base/TessarayDbg.h"
#include "library/MediaDeleter.h"
#include "library/PlaylistScanner.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/PostPopup.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "qtui/ui/models/PlaylistModel.h"
#include "qtui/ui/playlists/PlaylistsView.h"
#include "settings/TessarayXMLConfig.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QCoreApplication>

PlaylistManager::PlaylistManager(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr,
                                 int channelNumber, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_channel(channelNumber)
    , m_view(new PlaylistsView(db, drives, driveMgr, this))
{
}

void PlaylistManager::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PlaylistManager>("PlaylistManager");
}

void PlaylistManager::post(PopupBox::NotificationType type, const QString& message,
                           void (PlaylistManager::*onAccept)())
{
    // onAccept is a slot of this manager to run if the operator agrees; it is null for messages
    // that merely inform.
    postPopup(m_popups, type, message, this, onAccept);
}

bool PlaylistManager::playlistFileExists(const TYDbPlaylistInfo& playlist)
{
    std::string fileName;
    // A row the database can give no file name for counts as a missing file.
    if (!m_db.getPlaylistFileName(playlist.id, fileName))
        return false;
    bool isFolder = false;
    // A folder that happens to bear the playlist's file name does not count as its file.
    return TessarayFileMgr::pathExists(fileName, isFolder) && !isFolder;
}

bool PlaylistManager::checkPlaylistFilesExist()
{
    // Stops at the first missing file, so the operator gets one question however many are gone.
    // m_selection must survive the false return, because removeNotExistingPlaylists reads it once
    // the question is accepted.
    for (const TYDbPlaylistInfo& playlist : m_selection) {
        if (!playlistFileExists(playlist)) {
            post(PopupBox::TYPE_ERROR, tr("One of more playlists cannot be found. Remove?"),
                 &PlaylistManager::removeNotExistingPlaylists);
            return false;
        }
    }
    return true;
}

void PlaylistManager::removeNotExistingPlaylists()
{
    // Tests every entry again, since the check stopped at the first missing one. With three
    // playlists selected and the files of the second and third gone, the check ended at the
    // second, while this loop drops both rows and keeps the first.
    for (const TYDbPlaylistInfo& playlist : m_selection) {
        std::string fileName;
        bool isFolder = false;
        // A record the database cannot name a file for has no file either.
        if (!m_db.getPlaylistFileName(playlist.id, fileName) || !TessarayFileMgr::pathExists(fileName, isFolder))
            m_db.deletePlaylist(playlist.id);
    }
    // The rows were deleted behind the view's back, so it reads its folder anew, once for the
    // whole batch.
    m_view->update();
}

bool PlaylistManager::sendSelectedPlaylists()
{
    // The empty test comes first, so an empty selection returns false without any popup.
    if (m_selection.empty() || !checkPlaylistFilesExist())
        return false;
    // Cleared after the emit, which still needs the list; a later request fills it afresh.
    emit playlistListSelected(m_selection);
    m_selection.clear();
    return true;
}

bool PlaylistManager::sendModelSelection()
{
    m_selection = m_view->getSelectedPlaylists();
    return sendSelectedPlaylists();
}

bool PlaylistManager::sendFolderPlaylists()
{
    // The view returns a reference to the model's own list; assigning it makes a copy, which a
    // later change of the model leaves alone.
    m_selection = m_view->allPlaylists();
    return sendSelectedPlaylists();
}

void PlaylistManager::updateView() { m_view->update(); }

void PlaylistManager::editPlaylist()
{
    m_selection = m_view->getSelectedPlaylists();
    // The whole selection is checked although just its first playlist is opened, so a missing file
    // further down also stops the edit.
    if (m_selection.empty() || !checkPlaylistFilesExist())
        return;
    emit playlistEditClicked(m_selection.front());
    m_selection.clear();
}

void PlaylistManager::addTakesToPlaylist()
{
    // Kept in a local list, so m_selection is left as it is for a question about missing files
    // that may still be open.
    const std::vector<TYDbPlaylistInfo> selected = m_view->getSelectedPlaylists();
    if (!selected.empty())
        emit playlistChosen(selected.front());
}

void PlaylistManager::newPlaylist() { TSY_LOG("%s: not implemented!\n", "PlaylistManager::newPlaylist"); }

namespace {

// Rewrites the playlist file `file` (a stored name) with `name` in its record.
bool renameInFile(const std::string& file, const std::string& name)
{
    const std::string native = nativePath(file);
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    TYDbPlaylistInfo record;
    // The clips, sequences and record are all loaded first because the write below replaces the
    // file's content; everything but the name is handed back as it was read.
    if (loadPlaylistFromXMLFile(native, clips, sequences, record) != TSY_OK)
        return false;
    record.name = name;
    return writePlaylistXMLFile(native, record, clips, sequences) == TSY_OK;
}

} // namespace

void PlaylistManager::renamePlaylist(QString name)
{
    const std::vector<TYDbPlaylistInfo> selected = m_view->getSelectedPlaylists();
    if (name.isEmpty() || selected.empty())
        return;
    const std::string newName = name.toStdString();
    // The name becomes one component of the file's path and must not lead out of its folder.
    if (!isAcceptableTypedName(newName)) {
        TSY_LOG("[Ch%d] %s: Refused name '%s': it must be one file name\n", m_channel, "PlaylistManager::renamePlaylist",
                newName.c_str());
        post(PopupBox::TYPE_ERROR, tr("A name may not hold \"/\", \"\\\", \"..\" or control characters"));
        return;
    }
    // A copy of the first selected playlist; the others are ignored. `selected` keeps the old name
    // for the error messages further down.
    TYDbPlaylistInfo playlist = selected.front();
    std::string fileName;
    if (!m_db.getPlaylistFileName(playlist.id, fileName)) {
        TSY_LOG("[Ch%d] %s: Cannot get playlist path info from DB\n", m_channel, "PlaylistManager::renamePlaylist");
        return;
    }
    trimString(fileName);
    // Accepts either separator. For "E:\Lists\show.cpl" the cut is at 8, the folder becomes
    // "E:\Lists", and the new name "late" gives "E:\Lists\late.cpl".
    const size_t cut = fileName.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : fileName.substr(0, cut);
    const std::string newFileName = folder + "\\" + newName + ".cpl";
    // The drive test precedes the move, so a refused path leaves the disk untouched. The file
    // moves first because the steps after it work on the new file name.
    if (!staysOnDrive(fileName) || TessarayFileMgr::moveFile(fileName, newFileName) != TSY_OK) {
        TSY_LOG("[Ch%d] %s: Cannot rename playlist file\n", m_channel, "PlaylistManager::renamePlaylist");
        post(PopupBox::TYPE_ERROR, tr("Cannot rename playlist %1").arg(QString::fromStdString(playlist.name)));
        return;
    }
    playlist.name = newName;
    // The file names its playlist too; a file that cannot take the new name goes back.
    if (!renameInFile(newFileName, newName)) {
        TSY_LOG("[Ch%d] %s: Cannot write the new name into the playlist file\n", m_channel,
                "PlaylistManager::renamePlaylist");
        // The database has not been touched yet, so moving the file back is enough for its row to
        // find it again.
        TessarayFileMgr::moveFile(newFileName, fileName);
        post(PopupBox::TYPE_ERROR, tr("Cannot rename playlist %1").arg(QString::fromStdString(selected.front().name)));
        return;
    }
    if (!m_db.updatePlaylist(playlist)) {
        // The record names the old file still (another playlist may have the name): the file
        // goes back, so the two keep agreeing.
        TSY_LOG("[Ch%d] %s: Cannot rename playlist\n", m_channel, "PlaylistManager::renamePlaylist");
        TessarayFileMgr::moveFile(newFileName, fileName);
        post(PopupBox::TYPE_ERROR, tr("Cannot rename playlist %1").arg(QString::fromStdString(selected.front().name)));
        return;
    }
    // Reached once file and row both carry the new name, so the view does not show a rename that
    // failed.
    m_view->onPlaylistRenamed(playlist);
}

void PlaylistManager::deletePlaylists()
{
    // The mode stays set until the running task's finished signal arrives, so a second click, or a
    // click during a scan, does nothing.
    if (m_processMode != noProcess)
        return;
    TSY_LOG("[Ch%d] %s: Deleting selected playlists\n", m_channel, "PlaylistManager::deletePlaylists");
    const std::vector<TYDbPlaylistInfo> selected = m_view->getSelectedPlaylists();
    if (selected.empty())
        return;
    // Each playlist's file goes first, then its row; a file that cannot go keeps its row.
    auto* deleter = new MediaDeleter;
    deleter->notifier = m_popups;
    deleter->mode = MediaDeleter::Playlists;
    for (const TYDbPlaylistInfo& playlist : selected)
        deleter->playlists.append(playlist.id);
    // Set after the empty test, since with no task started nothing would bring the mode back to
    // noProcess.
    setProcessMode(deleting);
    // The connections are made before the task starts; made later, they could miss its first
    // reports or even its finish, and the mode would stay at deleting.
    connect(deleter, &ProgressReporter::progressChanged, this, &PlaylistManager::setProcessProgress);
    connect(deleter, &MediaDeleter::playlistDeleted, m_view, &PlaylistsView::onPlaylistDeleted);
    connect(deleter, &ProgressReporter::finished, this, &PlaylistManager::resetProcessProgress);
    m_tasks.start(deleter);
}

void PlaylistManager::scanForPlaylists()
{
    if (m_processMode != noProcess)
        return;
    std::string path;
    // The folder is looked up before the mode changes, so a failed lookup leaves the manager free
    // for the next request.
    if (!m_db.getPathFullName(m_view->currentPathId(), path)) {
        TSY_LOG("[Ch%d] %s: Failed to get current path!\n", m_channel, "PlaylistManager::scanForPlaylists");
        return;
    }
    setProcessMode(scanning);
    // The scanner's reports come to this thread queued; a cancel reaches it between two steps.
    auto* scanner = new PlaylistScanner(QString::fromStdString(path));
    connect(scanner, &ProgressReporter::progressChanged, this, &PlaylistManager::setProcessProgress);
    connect(scanner, &PlaylistScanner::playlistDeleted, m_view, &PlaylistsView::onPlaylistDeleted);
    connect(scanner, &PlaylistScanner::playlistAdded, m_view, &PlaylistsView::onPlaylistAdded);
    connect(scanner, &PlaylistScanner::pathDeleted, this, &PlaylistManager::pathDeleted);
    connect(scanner, &PlaylistScanner::pathAdded, this, &PlaylistManager::pathAdded);
    // Cancelling goes through a signal, so cancelProcess needs no pointer to the scanner, which is
    // not kept after this method.
    connect(this, &PlaylistManager::scanCanceled, scanner, &ProgressReporter::cancel);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, scanner, &ProgressReporter::cancel);
    connect(scanner, &ProgressReporter::finished, this, &PlaylistManager::resetProcessProgress);
    // The folders the scan made or forgot reach the tab's lists only through the channel's
    // relay; the tab reads its folder anew at the end, so it shows what the scan found.
    connect(scanner, &ProgressReporter::finished, m_view, &PlaylistsView::update);
    m_tasks.start(scanner);
}

void PlaylistManager::cancelProcess()
{
    // A deletion cannot be cancelled from here: scanCanceled is connected to scanners alone.
    if (m_processMode == scanning)
        emit scanCanceled();
}

void PlaylistManager::onPathDeleted(TYInt64 pathId, TYInt64 parentPathId) { m_view->onPathDeleted(pathId, parentPathId); }

void PlaylistManager::onPathRenamed(TYDbPathInfo info) { m_view->onPathRenamed(info); }

void PlaylistManager::onPathAdded(TYDbPathInfo info) { m_view->onPathAdded(info); }

void PlaylistManager::setProcessMode(int mode)
{
    // An unchanged mode sends no signal, so QML bindings are not evaluated for nothing.
    if (mode == m_processMode)
        return;
    m_processMode = mode;
    emit processModeChanged();
}

void PlaylistManager::resetProcessProgress()
{
    // Shared end of both tasks: the mode is released and the progress returns to zero, so the next
    // task does not begin with the old value.
    setProcessMode(noProcess);
    m_processProgress = 0.0;
    emit processProgressChanged();
}

void PlaylistManager::setProcessProgress(double progress)
{
    m_processProgress = progress;
    emit processProgressChanged();
}
