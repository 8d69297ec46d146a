// What the playlist editor writes: the playlist file with its database row, the CSV list of the
// assets' in and out timecodes, and the settings backup the settings page restores.

#include "qtui/ui/playlists/PlaylistEditor.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/models/PlaylistFrameRateModel.h"
#include "settings/TessarayXMLConfig.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cctype>

namespace {

// Paths come from the file chooser as stored ("E:\Lists\show.cpl") or native ("/mnt/...") names.
std::string storedFileName(const QString& file)
{
    const std::string name = file.trimmed().toStdString();
    return !name.empty() && name.front() == '/' ? storedPath(name) : name;
}

bool hasControlCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

} // namespace

bool PlaylistEditor::save()
{
    if (!m_playlist)
        return false;
    edit([](TessarayPlaylist& playlist) { playlist.updateDuration(); });
    const TYDbPlaylistInfo record = *m_playlist;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    m_playlist->save(clips, sequences);
    std::string folder;
    if (!m_database || !m_database->getPathFullName(record.path_id, folder) || folder.empty()) {
        TSY_LOG("%s: the folder of playlist %s is not in the database", "PlaylistEditor::save", record.name.c_str());
        showError(tr("Cannot save playlist %1: its folder is not known").arg(QString::fromStdString(record.name)));
        return false;
    }
    return writeAndStore(folder + record.name + ".cpl", record, clips, sequences);
}

bool PlaylistEditor::saveAs(const QString& file)
{
    if (!m_playlist || !m_database)
        return false;
    const std::string stored = storedFileName(file);
    const size_t slash = stored.find_last_of("\\/");
    std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
    if (name.size() > 4 && QString::fromStdString(name).endsWith(QLatin1String(".cpl"), Qt::CaseInsensitive))
        name.resize(name.size() - 4);
    if (!isSafeNameComponent(name) || hasControlCharacter(name)) {
        showError(tr("Invalid playlist name: %1").arg(QString::fromStdString(name)));
        return false;
    }
    const std::string folder = stored.substr(0, slash == std::string::npos ? 0 : slash + 1);
    // Checked before the folder gets a database row: a save that cannot be made changes nothing.
    if (!QFileInfo(QString::fromStdString(nativePath(folder))).isDir()) {
        TSY_LOG("Cannot write playlist to %s", stored.c_str());
        showError(tr("Cannot save playlist to %1: the folder does not exist").arg(file));
        return false;
    }
    const TYInt64 driveId =
        stored.size() > 2 && stored[1] == ':' ? m_database->getDriveId(stored[0]) : TYInt64(0);
    const TYInt64 pathId = driveId != 0 ? m_database->addPath(stored, driveId) : TYInt64(0);
    if (pathId == 0) {
        showError(tr("Cannot save playlist to %1: the folder is not on a drive").arg(file));
        return false;
    }
    edit([](TessarayPlaylist& playlist) { playlist.updateDuration(); });
    TYDbPlaylistInfo record = *m_playlist;
    // Under another name or folder the playlist becomes a playlist of its own (or replaces the
    // one of that name); the row it came from stays with its file.
    if (record.name != name || record.path_id != pathId)
        record.id = 0;
    record.name = name;
    record.path_id = pathId;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    m_playlist->save(clips, sequences);
    return writeAndStore(folder + name + ".cpl", record, clips, sequences);
}

// The row follows the file, never the other way round: a file that cannot be written leaves
// the database as it was.
bool PlaylistEditor::writeAndStore(const std::string& file, const TYDbPlaylistInfo& written,
                                   const std::vector<PlaylistClipEntry>& clips,
                                   const std::vector<PlaylistSequenceEntry>& sequences)
{
    if (writePlaylistXMLFile(nativePath(file), written, clips, sequences) < 0) {
        TSY_LOG("Cannot write playlist to %s", file.c_str());
        showError(tr("Cannot write playlist to %1").arg(QString::fromStdString(file)));
        return false;
    }
    TYDbPlaylistInfo record = written;
    TYDbPlaylistInfo known;
    if (record.id == 0 && m_database->findPlaylistByName(record.name, known))
        record.id = known.id;
    const bool stored = record.id != 0 ? m_database->updatePlaylist(record) : m_database->addPlaylist(record);
    if (!stored) {
        TSY_LOG("%s", "Cannot update playlist's info in a database");
        showError(tr("Cannot update playlist's info in a database"));
        return false;
    }
    edit([&](TessarayPlaylist& playlist) {
        playlist.id = record.id;
        playlist.path_id = record.path_id;
        playlist.setName(record.name);
    });
    emit playlistChanged();
    return true;
}

bool PlaylistEditor::exportPlaylistToCSV(const QString& file)
{
    constexpr const char* kCaller = "PlaylistEditor::exportPlaylistToCSV";
    if (!m_playlist) {
        TSY_LOG("%s: no playlist loaded", kCaller);
        return false;
    }
    const QString native = QString::fromStdString(nativePath(storedFileName(file)));
    // Written whole or not at all: a failed export leaves the file that was there.
    QSaveFile out(native);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        TSY_LOG("%s: failed to open file %s for writing", kCaller, native.toLocal8Bit().constData());
        showError(tr("failed to open file %1 for writing").arg(file));
        return false;
    }
    const TessarayPlaylist& playlist = *m_playlist;
    TimecodeTextOptions options;
    options.halveFrames = true;
    for (uint64_t i = 0; i < playlist.getNumClips(); ++i) {
        const TessarayPlaylist::TClip clip = playlist.getClip(i);
        QString in;
        QString outPoint;
        if (playlist.use_clips_tc) {
            TessarayTimecode timecode;
            clip->getInTimecode(timecode);
            in = QString::fromStdString(timecode.toString(options));
            clip->getOutTimecode(timecode);
            outPoint = QString::fromStdString(timecode.toString(options));
        } else {
            const uint32_t first = playlist.start_tc_frames + playlist.getClipStartOffset(i);
            in = playlistTimecodeText(first);
            outPoint = playlistTimecodeText(first + clip->getClipInOutDuration() - 1);
        }
        out.write(QStringLiteral("%1,%2\r\n").arg(in, outPoint).toLocal8Bit());
    }
    if (!out.commit()) {
        TSY_LOG("%s: failed to write file %s", kCaller, native.toLocal8Bit().constData());
        showError(tr("failed to write file %1").arg(file));
        return false;
    }
    return true;
}

void PlaylistEditor::backupPlaylistSettings()
{
    if (!m_playlist)
        return;
    edit([](TessarayPlaylist& playlist) { playlist.updateDuration(); });
    m_settingsBackup = *m_playlist;
}

void PlaylistEditor::restorePlaylistSettings()
{
    if (!m_playlist)
        return;
    edit([this](TessarayPlaylist& playlist) {
        // The backup may be of a playlist edited before: the settings come back, but the
        // playlist keeps its own row, folder and name, so a later save cannot overwrite
        // another playlist's.
        TYDbPlaylistInfo settings = m_settingsBackup;
        settings.id = playlist.id;
        settings.path_id = playlist.path_id;
        settings.name = playlist.name;
        // The points placed since the backup leave their clips first: the record would only
        // place the backup's, and a point moved to another clip would stay on it as well.
        playlist.clearPlaylistInPoint();
        playlist.clearPlaylistOutPoint();
        playlist.assignInfo(settings);
    });
    m_frameRateModel->updateModel(m_playlist);
    emit playlistChanged();
}
