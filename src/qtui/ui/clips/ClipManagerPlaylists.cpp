// The clip manager's playlists of selected takes: a new playlist file of the selection, or the
// selection appended to a stored playlist, each kept in step with its clip-database row.
//
// The row and the file stand or fall together: a new playlist's row is only made once nothing
// is at the file's place, and it goes again when the file cannot be written; a stored row is
// only updated, with the playlist's new duration, once its file was written.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "qtui/ui/clips/TakeOutputSettings.h"
#include "settings/TessarayXMLConfig.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

namespace {

// The record of a new playlist of the takes: the first take's picture format, drop frame from
// the first take, the whole of every clip.
TYDbPlaylistInfo newPlaylistRecord(const std::string& name, const std::vector<PlaylistClipEntry>& clips)
{
    TYDbPlaylistInfo record;
    record.name = name;
    const TYDbTakeInfo& first = clips.front().take;
    record.frame_rate = first.fps;
    record.resolution = first.resolution;
    record.pixel_format = first.pixelFormat;
    record.drop = first.dropframe != 0;
    for (const PlaylistClipEntry& clip : clips)
        record.duration += uint32_t(clip.take.durationFrames);
    return record;
}

void trimTrailingSeparators(std::string& path)
{
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
}

} // namespace

std::vector<PlaylistClipEntry> ClipManager::buildPlaylistClips(const std::vector<TYDbTakeInfo>& takes)
{
    std::vector<PlaylistClipEntry> clips;
    for (const TYDbTakeInfo& take : takes) {
        std::string folder;
        if (!m_db->getPathFullName(take.path_id, folder))
            continue;
        PlaylistClipEntry entry;
        entry.position = int64_t(clips.size());
        entry.take = take;
        entry.fileName = folder + take.name;
        clips.push_back(std::move(entry));
    }
    return clips;
}

void ClipManager::newPlaylistFromSelected(QString fullPath)
{
    constexpr const char* kMethod = "ClipManager::newPlaylistFromSelected";
    std::string path = fullPath.toStdString();
    trimString(path);
    path = storedPath(path);
    trimTrailingSeparators(path);
    const std::string name = getFileName(path, true);
    // The chosen name is typed by the operator: it names one file in a folder of a drive.
    if (!acceptName(name, kMethod))
        return;
    if (!staysOnDrive(path)) {
        TSY_LOG("[Ch%d] %s: Refused playlist path %s\n", m_channel, kMethod, path.c_str());
        post(PopupBox::TYPE_ERROR, tr("Playlist %1 cannot be created there").arg(QString::fromStdString(name)));
        return;
    }
    const std::vector<TYDbTakeInfo> takes = m_browser ? m_browser->selectedTakes() : std::vector<TYDbTakeInfo>{};
    if (takes.empty()) {
        post(PopupBox::TYPE_ERROR, tr("No takes are selected"));
        return;
    }
    if (!haveSameOutputSettings(takes)) {
        post(PopupBox::TYPE_ERROR, tr("Clips have different output settings"));
        return;
    }
    const std::vector<PlaylistClipEntry> clips = buildPlaylistClips(takes);
    if (clips.empty()) {
        post(PopupBox::TYPE_ERROR, tr("Failed to add clips to playlist"));
        return;
    }
    TYDbPlaylistInfo record = newPlaylistRecord(name, clips);
    TYDbPlaylistInfo known;
    if (TessarayFileMgr::fileExists(path) || m_db->findPlaylistByName(name, known)) {
        TSY_LOG("[Ch%d] %s: Playlist %s already exists\n", m_channel, kMethod, name.c_str());
        post(PopupBox::TYPE_ERROR, tr("Playlist %1 already exists").arg(QString::fromStdString(name)));
        return;
    }
    const std::string letter = getDriveLetter(path);
    const TYInt64 driveId = letter.empty() ? 0 : m_db->getDriveId(letter[0]);
    record.path_id = driveId ? m_db->addPath(path, driveId) : 0;
    if (record.path_id && !m_db->addPlaylist(record)) {
        TSY_LOG("[Ch%d] %s: Cannot store playlist %s\n", m_channel, kMethod, name.c_str());
        post(PopupBox::TYPE_ERROR, tr("Could not create the playlist %1").arg(QString::fromStdString(name)));
        return;
    }
    // Without a folder row the file is still written; the database learns of it from a scan.
    if (writePlaylistXMLFile(nativePath(path), record, clips, {}) != TSY_OK) {
        TSY_LOG("[Ch%d] %s: Could not create a .cpl file for the playlist %s\n", m_channel, kMethod, path.c_str());
        if (record.id)
            m_db->deletePlaylist(record.id);
        post(PopupBox::TYPE_ERROR, tr("Could not create the playlist %1").arg(QString::fromStdString(name)));
        return;
    }
    emit playlistTabRequested();
}

void ClipManager::addToExistingPlaylist(TYDbPlaylistInfo info)
{
    constexpr const char* kMethod = "ClipManager::addToExistingPlaylist";
    const std::vector<TYDbTakeInfo> takes = m_browser ? m_browser->selectedTakes() : std::vector<TYDbTakeInfo>{};
    TessarayPlaylist::TPlaylist playlist;
    TessarayPlaylist::loadFromPlaylistInfo(*m_db, info, playlist);
    if (!playlist) {
        TSY_LOG("[Ch%d] %s: Cannot load playlist %s\n", m_channel, kMethod, info.name.c_str());
        post(PopupBox::TYPE_ERROR, tr("Failed to add clips to playlist"));
        return;
    }
    for (const TYDbTakeInfo& take : takes) {
        std::string fullName;
        if (!m_db->getTakeFullName(take.id, fullName)) {
            post(PopupBox::TYPE_ERROR, tr("Failed to add clips to playlist"));
            return;
        }
        if (!playlist->addTakeToList(*m_db, take, fullName, playlist->getNumClips())) {
            post(PopupBox::TYPE_ERROR, tr("Failed to add clips to playlist because of different output settings"));
            return;
        }
    }
    // The row keeps the stored length of the playlist, so it takes the new one.
    info.duration = playlist->getDuration();
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    playlist->save(clips, sequences);
    std::string folder;
    if (!m_db->getPathFullName(info.path_id, folder) || folder.empty()) {
        TSY_LOG("[Ch%d] %s: Cannot find the folder of playlist %s\n", m_channel, kMethod, info.name.c_str());
        post(PopupBox::TYPE_ERROR, tr("An error occured when adding clips to playlist"));
        return;
    }
    if (writePlaylistXMLFile(nativePath(folder + info.name + ".cpl"), info, clips, sequences) != TSY_OK) {
        TSY_LOG("[Ch%d] %s: Cannot write playlist to %s\n", m_channel, kMethod, folder.c_str());
        post(PopupBox::TYPE_ERROR, tr("An error occured when adding clips to playlist"));
        return;
    }
    if (!m_db->updatePlaylist(info)) {
        TSY_LOG("[Ch%d] %s: Cannot update playlist's info in a database\n", m_channel, kMethod);
        post(PopupBox::TYPE_ERROR, tr("An error occured when adding clips to playlist"));
        return;
    }
    emit playlistTabRequested();
}
