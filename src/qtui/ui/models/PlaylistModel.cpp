#include "qtui/ui/models/PlaylistModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistFolder.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/TessarayTimecode.h"

namespace {

// The role the playlist list shows the audio under: the take list's audio-channels id.
constexpr int kAudioRole = ListRole::AudioChannels;
constexpr int kDateCreatedStringRole = ListRole::DateCreated + 1;

// Hours, minutes, seconds and frames of a frame count at the playlist's timecode base. A raster
// outside the known codes counts as progressive; drop frame only at bases 30 and 60, which the
// timecode itself sees to; at 50 and 60 the frame number counts pairs of frames.
QString timecodeText(uint32_t frames, const TYDbPlaylistInfo& playlist)
{
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, playlist.resolution);
    const int32_t base = getTimecodeBase(playlist.frame_rate, interlaced);
    const TessarayTimecode timecode(frames, playlist.drop, base);
    return QString::fromStdString(timecode.toString({.halveFrames = true}));
}

} // namespace

PlaylistModel::PlaylistModel(QObject* parent) : RecordListModel(parent) {}

void PlaylistModel::updateModel(const PlaylistFolder& folder)
{
    saveSelection();
    beginResetModel();
    m_rows.clear();
    folder.getPlaylists(m_rows);
    endResetModel();
    restoreSelection();
}

void PlaylistModel::getSelectedPlaylists(std::vector<TYDbPlaylistInfo>& playlists) const
{
    playlists.clear();
    for (const TYDbPlaylistInfo& row : m_rows) {
        if (isSelected(row.id))
            playlists.push_back(row);
    }
}

bool PlaylistModel::getPlaylistAt(int row, TYDbPlaylistInfo& playlist) const
{
    if (row < 0 || row >= rowCount())
        return false;
    playlist = m_rows[size_t(row)];
    return true;
}

void PlaylistModel::addPlaylist(const TYDbPlaylistInfo& playlist) { addRow(playlist); }

void PlaylistModel::renamePlaylist(TYInt64 id, const std::string& name)
{
    renameRow(id, [&name](TYDbPlaylistInfo& playlist) { playlist.name = name; });
}

int PlaylistModel::removePlaylist(TYInt64 id) { return removeRow(id); }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TYDbPlaylistInfo& playlist = m_rows[size_t(index.row())];
    switch (role) {
    case ListRole::Name:
        return QString::fromStdString(playlist.name);
    case ListRole::Selected:
        return isSelected(playlist.id);
    case ListRole::Start:
        return timecodeText(0, playlist);
    case ListRole::Duration:
        return timecodeText(playlist.duration, playlist);
    case ListRole::Resolution:
        return QString::fromStdString(resolutionToString(playlist.resolution));
    case ListRole::Fps:
        return QString::fromStdString(frameRateToString(playlist.frame_rate));
    case ListRole::Psf:
        return QStringLiteral("-");
    case ListRole::DropFrame:
        return playlist.drop ? tr("drop") : QStringLiteral("-");
    case kAudioRole:
        return QStringLiteral("stereo");
    default:
        // "dateCreated" and its text are named for the sorting chooser but have no value.
        return {};
    }
}

QHash<int, QByteArray> PlaylistModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {ListRole::Name, "name"},
        {ListRole::Selected, "selected"},
        {ListRole::Start, "start"},
        {ListRole::Duration, "duration"},
        {ListRole::Resolution, "resolution"},
        {ListRole::Fps, "fps"},
        {ListRole::Psf, "ppsf"},
        {ListRole::DropFrame, "drop"},
        {kAudioRole, "audio"},
        {ListRole::DateCreated, "dateCreated"},
        {kDateCreatedStringRole, "dateCreatedString"},
    };
    return names;
}

QString PlaylistModel::currentText() const
{
    const TYDbPlaylistInfo* first = firstSelected();
    return first ? QString::fromStdString(first->name) : QString();
}
