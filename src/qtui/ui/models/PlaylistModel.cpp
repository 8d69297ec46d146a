#include "qtui/ui/models/PlaylistModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistFolder.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>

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

PlaylistModel::PlaylistModel(QObject* parent) : MultiSelectableModel(parent) {}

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

void PlaylistModel::addPlaylist(const TYDbPlaylistInfo& playlist)
{
    if (rowOfId(playlist.id) >= 0)
        return;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(playlist);
    endInsertRows();
}

void PlaylistModel::renamePlaylist(TYInt64 id, const std::string& name)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_rows[size_t(row)].name = name;
    emit dataChanged(index(row), index(row), {ListRole::Name});
}

int PlaylistModel::removePlaylist(TYInt64 id)
{
    const int row = rowOfId(id);
    if (row < 0)
        return -1;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    forget(id);
    endRemoveRows();
    return row;
}

int PlaylistModel::rowOfId(TYInt64 id) const
{
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [id](const TYDbPlaylistInfo& row) { return row.id == id; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

TYInt64 PlaylistModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].id : 0;
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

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

void PlaylistModel::selectAll()
{
    if (!multiSelect())
        return;
    QList<TYInt64> all;
    for (const TYDbPlaylistInfo& row : m_rows)
        all.append(row.id);
    setSelectedIds(std::move(all));
    emit selectedChanged();
}

QString PlaylistModel::currentText() const
{
    if (selectedIds().isEmpty())
        return {};
    const int row = rowOfId(selectedIds().front());
    return row < 0 ? QString() : QString::fromStdString(m_rows[size_t(row)].name);
}
