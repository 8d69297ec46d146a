/*
 * Translates the drive manager's records into the clip database's AttachedDrive form. Lookups by
 * letter or position and the full listing share attached(), so a drive has the same identity
 * whichever way it is reached.
 */
#include "system/AttachedDriveList.h"

#include "system/TessarayDriveMgr.h"
#include "utils/DriveMap.h"

#include <cctype>
#include <filesystem>

namespace {

AttachedDrive attached(const TYDriveInfo& info)
{
    AttachedDrive drive;
    drive.letter = char(std::tolower(static_cast<unsigned char>(info.letter)));
    drive.rootPath = info.rootPath;
    drive.label = info.label;
    drive.volumeSerial = info.volumeSerial;
    drive.diskSerial = info.serialNumber;
    if (!info.uncPath.empty())
        drive.shareName = info.uncPath + "\\";
    // A letter bound to a folder that is no volume of its own has no serial or label: the
    // folder is what it is, so the clip database knows it by that.
    const bool boundFolder = info.dosDevicePath.empty() && info.uncPath.empty();
    // All three identifiers must be missing before the folder stands in for the disk serial. The
    // path is made absolute and normalised so that different spellings agree: "/media/x/../clips"
    // becomes "folder:/media/clips".
    if (boundFolder && drive.diskSerial.empty() && drive.volumeSerial == 0 && drive.label.empty()) {
        std::error_code error;
        if (const auto folder = driveFolder(info.letter))
            drive.diskSerial = "folder:" + std::filesystem::absolute(*folder, error).lexically_normal().string();
    }
    return drive;
}

} // namespace

std::optional<AttachedDrive> AttachedDriveList::driveByLetter(char letter) const
{
    TYDriveInfo info;
    if (m_drives.getDriveInfo(letter, info) != TSY_OK)
        return std::nullopt;
    return attached(info);
}

std::optional<AttachedDrive> AttachedDriveList::driveAtPosition(uint64_t position) const
{
    TYDriveInfo info;
    if (m_drives.getDriveInfoByPosition(position, info) != TSY_OK)
        return std::nullopt;
    return attached(info);
}

std::vector<AttachedDrive> AttachedDriveList::drives() const
{
    std::vector<AttachedDrive> list;
    for (const TYDriveInfo& info : m_drives.drives())
        list.push_back(attached(info));
    return list;
}

std::vector<uint64_t> AttachedDriveList::occupiedPositions() const
{
    std::vector<uint64_t> positions;
    for (const DrivePosition& position : m_drives.getPositionList()) {
        // Position 0 marks no occupied bay and is left out. The step through uint32_t keeps the
        // key's upper 32 bits zero, where widening a negative value directly would fill them with
        // ones.
        if (position.position != 0)
            positions.push_back(uint64_t(uint32_t(position.position)));
    }
    return positions;
}
