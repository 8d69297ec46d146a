/*
 * Serves a playlist's clips as list rows whose values are worked out from the held playlist when a
 * view asks. updateModel exchanges the playlist inside a model reset, while single clips come and
 * go through notifyRowInserted and notifyRowRemoved, which run after the playlist itself has
 * changed. The selection is kept as row numbers, not clips, so an entry does not follow its clip
 * when rows shift.
 */
#include "qtui/ui/models/PlaylistClipModel.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ui/models/ListRoles.h"

#include <algorithm>

namespace {

// A clip's own timecode as the asset rows show it: frames halved at bases 50 and 60.
QString clipTimecodeText(const TessarayTimecode& timecode)
{
    TimecodeTextOptions options;
    options.halveFrames = true;
    return QString::fromStdString(timecode.toString(options));
}

// The file part of a clip's media path, extension kept.
QString clipFileName(const std::string& path)
{
    const QString trimmed = QString::fromStdString(path).trimmed();
    // Both separators are searched, so either path style works; with neither present the result is
    // -1 and mid(0) keeps the whole text.
    const int slash = std::max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\'));
    return trimmed.mid(slash + 1);
}

} // namespace

PlaylistClipModel::PlaylistClipModel(TessarayDriveDB* database, QObject* parent)
    : QAbstractListModel(parent), m_database(database)
{
}

int PlaylistClipModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QString PlaylistClipModel::timelineText(uint32_t frames) const
{
    // Needs a playlist: data has tested m_playlist before it calls this.
    TimecodeTextOptions options;
    options.halveFrames = true;
    return QString::fromStdString(TessarayTimecode(frames, m_playlist->drop, m_playlist->getTimecodeBase()).toString(options));
}

QVariant PlaylistClipModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against both counts, because after a removal the playlist is already
    // shorter than m_rowCount until the views are told.
    if (!m_playlist || !index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        uint64_t(index.row()) >= m_playlist->getNumClips())
        return {};
    const uint64_t row = uint64_t(index.row());
    const TessarayPlaylist::TClip clip = m_playlist->getClip(row);
    if (!clip)
        return {};
    TessarayTimecode timecode;
    switch (role) {
    case ListRole::Name:
        return clipFileName(clip->getName());
    case ListRole::Thumbnail: {
        TYDbTakeInfo take;
        // The role carries the take's id, not an image; without a database or a matching take the
        // value is invalid.
        if (m_database && m_database->findTakeByFile(clip->getName(), take, false))
            return QVariant::fromValue(qlonglong(take.id));
        return {};
    }
    case ListRole::Selected:
        return m_selected.contains(index.row());
    case ListRole::Start:
        clip->getInTimecode(timecode);
        return clipTimecodeText(timecode);
    case ListRole::End:
        clip->getOutTimecode(timecode);
        return clipTimecodeText(timecode);
    case ListRole::Duration:
        clip->getInOutDurationTimecode(timecode);
        return clipTimecodeText(timecode);
    case ListRole::AssetStart:
        return timelineText(m_playlist->start_tc_frames + m_playlist->getClipStartOffset(row));
    case ListRole::AssetEnd:
        // The end is the clip's last frame, hence the minus 1: with a timeline start of 100, an
        // offset of 50 and a duration of 25, the clip runs from 150 to 174.
        return timelineText(m_playlist->start_tc_frames + m_playlist->getClipStartOffset(row) +
                            clip->getClipInOutDuration() - 1);
    case ListRole::AssetDuration:
        return timelineText(clip->getClipInOutDuration());
    case ListRole::TimelineSection: {
        const uint32_t total = m_playlist->getDuration();
        // A 50-frame clip in a 200-frame playlist gives 0.25; the test for 0 avoids a division by
        // zero.
        return total == 0 ? 0.0f : float(clip->getClipInOutDuration()) / float(total);
    }
    case ListRole::IsStillSequence:
        return clip->isSequence();
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistClipModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {ListRole::Name, "name"},
        {ListRole::Thumbnail, "thumbnail"},
        {ListRole::Selected, "selected"},
        {ListRole::Start, "start"},
        {ListRole::End, "end"},
        {ListRole::Duration, "duration"},
        {ListRole::AssetStart, "assetStart"},
        {ListRole::AssetEnd, "assetEnd"},
        {ListRole::AssetDuration, "assetDuration"},
        {ListRole::TimelineSection, "timelineSection"},
        {ListRole::IsStillSequence, "isStillSequence"},
    };
    return names;
}

void PlaylistClipModel::updateModel(TessarayPlaylist::TPlaylist playlist)
{
    beginResetModel();
    m_playlist = std::move(playlist);
    // Set between the two reset calls, so the views never pair the new playlist with the old
    // count.
    m_rowCount = m_playlist ? int(m_playlist->getNumClips()) : 0;
    endResetModel();
    emit sizeChanged();
}

void PlaylistClipModel::selectionChangedAt(int row)
{
    // Callers change m_selected first, so handlers of either signal read the new selection. Both
    // signals go out even when select or deselect found nothing to change.
    emit selectedChanged();
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ListRole::Selected});
}

void PlaylistClipModel::handleClickByIndex(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // removeOne tells whether the row was listed, so one call both tests and deselects; a row not
    // found is appended, which keeps the order of selection.
    if (!m_selected.removeOne(row))
        m_selected.append(row);
    selectionChangedAt(row);
}

void PlaylistClipModel::select(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (!m_selected.contains(row))
        m_selected.append(row);
    selectionChangedAt(row);
}

void PlaylistClipModel::deselect(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_selected.removeOne(row);
    selectionChangedAt(row);
}

void PlaylistClipModel::clearSelection()
{
    m_selected.clear();
    emit selectedChanged();
    // An empty list has no last row to name, so only selectedChanged is sent then.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ListRole::Selected});
}

void PlaylistClipModel::notifyRowRemoved(int row)
{
    // Must come before the removal: deselect checks the row against m_rowCount and announces its
    // index, which for the last row would be out of range afterwards.
    deselect(row);
    if (row < 0 || row >= m_rowCount)
        return;
    beginRemoveRows({}, row, row);
    --m_rowCount;
    endRemoveRows();
}

void PlaylistClipModel::notifyRowInserted(int row)
{
    // A row equal to the count is valid here and means appending: with 3 rows, 3 is accepted and 4
    // is ignored.
    if (row < 0 || row > m_rowCount)
        return;
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
    emit sizeChanged();
    // From this row on, each number now stands for another clip, so the timeline places and the
    // selection kept by number have to be read again.
    if (row < rowCount())
        emit dataChanged(index(row), index(rowCount() - 1),
                         {ListRole::Selected, ListRole::AssetStart, ListRole::AssetEnd, ListRole::AssetDuration});
}
