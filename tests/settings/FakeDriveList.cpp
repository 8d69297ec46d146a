/*
 * Answers drive lookups from a plain list kept in the order of the add calls. Lookups by position
 * code go through find, which treats a vanished code as missing, while drivePositions and
 * drivePositionForPath read the list directly and still return it. Changes are announced after the
 * list is updated, so a directly connected slot reads the new state.
 */
#include "FakeDriveList.h"

#include <algorithm>
#include <cctype>

void FakeDriveList::add(DrivePosition position, DriveRecord record)
{
    // Lifts an earlier vanish, or find would go on hiding the drive now added at this code.
    std::erase(m_vanished, position.position);
    m_drives.push_back({position, std::move(record)});
    emit drivesChanged();
}

void FakeDriveList::remove(int32_t positionCode)
{
    std::erase_if(m_drives, [positionCode](const Drive& drive) { return drive.position.position == positionCode; });
    emit drivesChanged();
}

std::vector<DrivePosition> FakeDriveList::drivePositions() const
{
    std::vector<DrivePosition> positions;
    for (const Drive& drive : m_drives)
        positions.push_back(drive.position);
    return positions;
}

std::optional<DriveRecord> FakeDriveList::driveAt(DrivePosition position) const
{
    const Drive* drive = find(position.position);
    return drive ? std::optional(drive->record) : std::nullopt;
}

int32_t FakeDriveList::driveLetterAt(DrivePosition position) const
{
    const Drive* drive = find(position.position);
    return drive ? drive->position.letter : 0;
}

DrivePosition FakeDriveList::drivePositionForPath(const std::string& path) const
{
    // Needs a letter, a colon and one more character: "D:" is too short, "d:/x" matches drive D.
    if (path.size() < 3 || path[1] != ':')
        return {};
    for (const Drive& drive : m_drives) {
        if (std::tolower(drive.position.letter) == std::tolower(path[0]))
            return drive.position;
    }
    return {};
}

QObject* FakeDriveList::createDriveStatus(DrivePosition position, QObject* parent)
{
    auto* status = new FakeDriveStatus(parent);
    status->shown = position;
    return status;
}

void FakeDriveList::showDriveStatus(QObject* status, DrivePosition position)
{
    // The cast is unchecked, so status must come from createDriveStatus.
    static_cast<FakeDriveStatus*>(status)->shown = position;
}

const FakeDriveList::Drive* FakeDriveList::find(int32_t positionCode) const
{
    if (std::find(m_vanished.begin(), m_vanished.end(), positionCode) != m_vanished.end())
        return nullptr;
    for (const Drive& drive : m_drives) {
        if (drive.position.position == positionCode)
            return &drive;
    }
    return nullptr;
}
