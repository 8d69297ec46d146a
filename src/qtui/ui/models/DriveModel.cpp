/*
 * Keeps one row per bay position, paired with the clip database's id for the drive there, and one
 * current index. updateModel notes the current row's bay, builds the wanted rows, lets applyRows
 * turn the old ones into them, and then picks the current row through handleClickByIndex. Labels,
 * paths and free space are not stored: data reads them from the drive list on each request. The
 * stored index may be out of range, so the getters for the current drive go through currentEntry.
 */
#include "qtui/ui/models/DriveModel.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ui/models/ListRoles.h"
#include "settings/HardwareModel.h"
#include "settings/DriveList.h"

#include <algorithm>

DriveModel::DriveModel(const DriveList& drives, TessarayDriveDB& db, RecordingDrive recordingDrive, DriveBayImage bayImage,
                       QObject* parent)
    : QAbstractListModel(parent), m_drives(drives), m_db(db), m_recordingDrive(std::move(recordingDrive)),
      m_bayImage(std::move(bayImage))
{
}

const DriveModel::DriveEntry* DriveModel::currentEntry() const
{
    // QML may hold an index from before a listing: it is stored as given and checked here.
    return m_currentIndex >= 0 && m_currentIndex < rowCount() ? &m_entries[size_t(m_currentIndex)] : nullptr;
}

int DriveModel::indexOfDriveId(TYInt64 driveId) const
{
    // Rows of unknown drives carry id 0, so a search for 0 would find one of them.
    if (driveId == 0)
        return -1;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [driveId](const DriveEntry& e) { return e.driveId == driveId; });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

TYInt64 DriveModel::currentDriveId() const
{
    const DriveEntry* entry = currentEntry();
    return entry ? entry->driveId : 0;
}

QString DriveModel::currentText() const
{
    const DriveEntry* entry = currentEntry();
    // Goes through data, so the text is the one the row shows, read anew from the drive list.
    return entry ? data(index(m_currentIndex), ListRole::Label).toString() : QString();
}

QString DriveModel::currentDiskPath() const
{
    const DriveEntry* entry = currentEntry();
    return entry ? data(index(m_currentIndex), ListRole::DiskPath).toString() : QString();
}

int DriveModel::rowOfPosition(int32_t positionCode) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [positionCode](const DriveEntry& e) { return e.position.position == positionCode; });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

void DriveModel::updateModel()
{
    const DriveEntry* current = currentEntry();
    // The bay of the current row; position code 0 is no bay to follow.
    const int32_t remembered = current ? current->position.position : 0;

    std::vector<DriveEntry> entries;
    for (const DrivePosition& position : m_drives.drivePositions()) {
        // Letter 0 means no drive letter at this position: the row is kept with id 0 and shows as
        // disabled, without asking the database.
        const int32_t letter = m_drives.driveLetterAt(position);
        entries.push_back({position, letter != 0 ? m_db.getDriveId(char(letter)) : 0});
    }
    applyRows(entries);

    // Three choices in order: the bay that was current, the channel's recording drive, the first
    // row. With no rows at all it stays -1.
    int row = -1;
    if (remembered != 0)
        row = rowOfPosition(remembered);
    if (row < 0 && m_recordingDrive) {
        if (const std::optional<DrivePosition> recording = m_recordingDrive())
            row = rowOfPosition(recording->position);
    }
    if (row < 0 && !m_entries.empty())
        row = 0;
    // Runs even when the row number is unchanged, for its layout signals: a new label or free
    // space alone leaves the entries equal, so applyRows reports nothing for it.
    handleClickByIndex(row);
}

// Walks both lists from the top; rows before `i` already equal the wanted ones. Going from A, B, C
// to B, D, C removes A, keeps B, inserts D at 1 and keeps C. A row that changed place is inserted
// anew and its old one removed: from A, B to B, A, a B goes in at 0 and the old B is cut off at
// the end.
void DriveModel::applyRows(const std::vector<DriveEntry>& entries)
{
    // Only wanted rows from `from` on count, since the earlier ones are already matched to rows
    // above.
    const auto stays = [&entries](const DriveEntry& row, size_t from) {
        return std::find(entries.begin() + std::ptrdiff_t(from), entries.end(), row) != entries.end();
    };
    size_t i = 0;
    while (i < entries.size()) {
        if (i < m_entries.size() && m_entries[i] == entries[i]) {
            ++i;
            continue;
        }
        // Rows no longer wanted go first, so that a kept row can move up into place without an
        // insertion.
        while (i < m_entries.size() && !stays(m_entries[i], i)) {
            beginRemoveRows(QModelIndex(), int(i), int(i));
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
            endRemoveRows();
        }
        if (i < m_entries.size() && m_entries[i] == entries[i])
            continue; // the removals brought the wanted row here
        // The first insertion needs no test, as the checks above have shown that row `i` differs
        // or is missing. It goes on until the row that follows is the wanted one.
        do {
            beginInsertRows(QModelIndex(), int(i), int(i));
            m_entries.insert(m_entries.begin() + std::ptrdiff_t(i), entries[i]);
            endInsertRows();
            ++i;
        } while (i < entries.size() && (i >= m_entries.size() || !(m_entries[i] == entries[i])));
    }
    // Whatever lies past the wanted length is left over and goes in one removal.
    if (m_entries.size() > entries.size()) {
        beginRemoveRows(QModelIndex(), int(entries.size()), int(m_entries.size() - 1));
        m_entries.resize(entries.size());
        endRemoveRows();
    }
}

void DriveModel::handleClickByIndex(int index)
{
    emit layoutAboutToBeChanged();
    // The drive change is announced only for a different row number, while the layout signals go
    // out on every call.
    if (index != m_currentIndex) {
        m_currentIndex = index;
        emit currentDriveChanged();
    }
    emit layoutChanged();
}

int DriveModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DriveModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DriveEntry& entry = m_entries[size_t(index.row())];
    switch (role) {
    case ListRole::Icon:
        return m_bayImage ? m_bayImage(entry.position) : QString();
    case ListRole::Disabled:
        // A drive the clip database does not know has no takes to browse by id.
        return entry.driveId == 0;
    case ListRole::Label:
    case ListRole::DiskPath:
    case ListRole::Space: {
        // Looked up at each request, so a bay that has lost its drive since the listing gives
        // empty texts.
        const std::optional<DriveRecord> drive = m_drives.driveAt(entry.position);
        if (!drive)
            return QString();
        if (role == ListRole::Label)
            return QString::fromStdString(drive->label);
        if (role == ListRole::DiskPath)
            return QString::fromStdString(drive->rootPath);
        return freeSpaceText(drive->totalFreeBytes);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DriveModel::roleNames() const
{
    return driveColumnRoleNames();
}
