/*
 * Converts the drive manager's records into the form the clip database reads, with one conversion
 * function behind the lookups by letter, by position and the full list. Nothing is cached here:
 * each call asks the drive manager again. Callers therefore see the drives as listed at that
 * moment.
 */
#include "startup/DriveMgrAttachedDrives.h"

#include "system/TessarayDriveMgr.h"
#include "utils/DriveMap.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// FNV-1a over the folder's absolute path: the same folder gives the same serial at every start.
uint32_t folderSerial(char letter)
{
    const auto folder = driveFolder(letter);
    // A letter without a folder gives 0, the same as having no serial.
    if (!folder)
        return 0;
    std::error_code ignored;
    // Links and dots are resolved first, so two spellings of one folder hash alike.
    const std::string path = std::filesystem::weakly_canonical(*folder, ignored).string();
    uint32_t hash = 2166136261u;
    // The unsigned type matters: as a negative char, byte 0xC3 would enter the XOR as 0xFFFFFFC3
    // and change the serial.
    for (const unsigned char c : path)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

AttachedDrive attached(const TYDriveInfo& drive)
{
    AttachedDrive result;
    result.letter = drive.letter;
    result.rootPath = drive.rootPath;
    result.label = drive.label;
    result.volumeSerial = drive.volumeSerial;
    result.diskSerial = drive.serialNumber;
    // Slashes are turned and one is added at the end: //server/clips becomes \\server\clips\.
    if (!drive.uncPath.empty()) {
        result.shareName = drive.uncPath;
        std::replace(result.shareName.begin(), result.shareName.end(), '/', '\\');
        result.shareName += '\\';
    }
    // One known fact is enough to keep the drive's own values; a label alone prevents a made-up
    // serial.
    const bool unknown = result.label.empty() && result.volumeSerial == 0 && result.diskSerial.empty() &&
                         result.shareName.empty();
    if (unknown)
        result.volumeSerial = folderSerial(drive.letter);
    return result;
}

} // namespace

std::optional<AttachedDrive> DriveMgrAttachedDrives::driveByLetter(char letter) const
{
    // The comparison is exact, so the caller's letter must have the case the drive manager uses.
    for (const TYDriveInfo& drive : m_drives.drives())
        if (drive.letter == letter)
            return attached(drive);
    return std::nullopt;
}

std::optional<AttachedDrive> DriveMgrAttachedDrives::driveAtPosition(uint64_t position) const
{
    TYDriveInfo drive;
    if (m_drives.getDriveInfoByPosition(position, drive) != TSY_OK)
        return std::nullopt;
    return attached(drive);
}

std::vector<AttachedDrive> DriveMgrAttachedDrives::drives() const
{
    std::vector<AttachedDrive> result;
    for (const TYDriveInfo& drive : m_drives.drives())
        result.push_back(attached(drive));
    return result;
}

std::vector<uint64_t> DriveMgrAttachedDrives::occupiedPositions() const
{
    std::vector<uint64_t> positions;
    for (const DrivePosition& position : m_drives.getPositionList())
        positions.push_back(uint32_t(position.position));
    return positions;
}
