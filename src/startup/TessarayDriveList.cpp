/*
 * Answers the settings' questions about drives from the drive manager without keeping a list of
 * its own, so each query reflects what the manager knows at that moment. Lookups by position go
 * through positionKey, which turns a DrivePosition into the manager's 64-bit key. The manager's
 * change signal is passed on as this list's own.
 */
#include "startup/TessarayDriveList.h"

#include "startup/DriveInfo.h"
#include "system/TessarayDriveMgr.h"

#include <cctype>

namespace {

uint64_t positionKey(DrivePosition position)
{
    return static_cast<uint32_t>(position.position);
}

} // namespace

TessarayDriveList::TessarayDriveList(TessarayDriveMgr* driveMgr, QObject* parent)
    : DriveList(parent), m_driveMgr(driveMgr)
{
    connect(m_driveMgr, &TessarayDriveMgr::drivesChanged, this, &DriveList::drivesChanged);
}

std::vector<DrivePosition> TessarayDriveList::drivePositions() const
{
    std::vector<DrivePosition> positions;
    for (const TYDriveInfo& drive : m_driveMgr->drives()) {
        if (!isUnpositioned(drive) && drive.position.position != kSystemDrivePosition)
            positions.push_back(drive.position);
    }
    return positions;
}

std::optional<DriveRecord> TessarayDriveList::driveAt(DrivePosition position) const
{
    TYDriveInfo info;
    if (m_driveMgr->getDriveInfoByPosition(positionKey(position), info) != TSY_OK)
        return std::nullopt;
    // The free space found with the drive is the fallback; a successful getDriveFreeSpace replaces
    // it.
    DriveRecord record{{}, info.label, info.rootPath, info.fileSystem, info.totalFreeBytes};
    DiskSpace space;
    if (m_driveMgr->getDriveFreeSpace(info.rootPath, space) == TSY_OK)
        record.totalFreeBytes = space.totalFreeBytes;
    return record;
}

int32_t TessarayDriveList::driveLetterAt(DrivePosition position) const
{
    TYDriveInfo info;
    if (m_driveMgr->getDriveInfoByPosition(positionKey(position), info) != TSY_OK)
        return 0;
    return info.letter;
}

DrivePosition TessarayDriveList::drivePositionForPath(const std::string& path) const
{
    // Needs a letter, a colon and one more character: "D:\clips" is looked up as 'd', while "D:"
    // alone gives the default position. Unlike drivePositions, the search does not leave out the
    // system drive.
    if (path.size() < 3 || path[1] != ':')
        return {};
    const int letter = std::tolower(static_cast<unsigned char>(path[0]));
    for (const TYDriveInfo& drive : m_driveMgr->drives()) {
        if (!drive.rootPath.empty() && std::tolower(static_cast<unsigned char>(drive.rootPath[0])) == letter)
            return drive.position;
    }
    return {};
}

QObject* TessarayDriveList::createDriveStatus(DrivePosition position, QObject* parent)
{
    return new DriveInfo(positionKey(position), m_driveMgr, parent);
}

void TessarayDriveList::showDriveStatus(QObject* status, DrivePosition position)
{
    // The cast is unchecked, so `status` must be an object that createDriveStatus made.
    static_cast<DriveInfo*>(status)->show(positionKey(position));
}
