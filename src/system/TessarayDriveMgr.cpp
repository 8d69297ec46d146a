#include "system/TessarayDriveMgr.h"

#include "base/TessarayDbg.h"
#include "utils/DriveMap.h"

#include <sys/statvfs.h>

#include <cctype>
#include <mutex>

namespace {

// Bound folders are local disks of their letters: "local_disk_a" is 50, and so on to "z".
constexpr int32_t kLocalDiskA = 50;

// The native folder a stored root path ("C:\") is bound to; empty for an unbound letter.
std::string boundFolder(const std::string& rootPath)
{
    if (rootPath.size() < 2 || rootPath[1] != ':')
        return {};
    return driveFolder(rootPath[0]).value_or(std::string());
}

// The drive of `letter` at `position`, with its free-space figures.
TYDriveInfo driveOf(char letter, int32_t position)
{
    TYDriveInfo info;
    info.letter = letter;
    info.rootPath = std::string(1, char(std::toupper(static_cast<unsigned char>(letter)))) + ":\\";
    info.position = {position, letter};
    info.flags = kDriveFixed;
    DiskSpace space;
    if (getDiskFreeSpace(boundFolder(info.rootPath), space) == TSY_OK) {
        info.totalBytes = space.totalBytes;
        info.freeBytesToCaller = space.freeBytesToCaller;
        info.totalFreeBytes = space.totalFreeBytes;
    }
    if (info.totalBytes == 0)
        info.flags |= kDriveNotMounted;
    return info;
}

} // namespace

TessarayResult getDiskFreeSpace(const std::string& path, DiskSpace& space)
{
    space = {};
    if (path.empty())
        return TSY_E_DRIVE_EMPTY_PATH;
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0)
        return TSY_E_DRIVE_NOT_FOUND;
    space.totalBytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    space.freeBytesToCaller = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    space.totalFreeBytes = static_cast<uint64_t>(fs.f_bfree) * fs.f_frsize;
    return TSY_OK;
}

TessarayDriveMgr::TessarayDriveMgr(QObject* parent) : QObject(parent) {}

TessarayDriveMgr::~TessarayDriveMgr() = default;

TessarayResult TessarayDriveMgr::rebuildDriveList()
{
    std::lock_guard guard(m_listLock);
    m_drives.clear();
    // "C:" is the working folder, a recording drive like the folders bound in prefs.ini: it has
    // a bay name, so a project can choose it, and it is there on every machine.
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto folder = driveFolder(letter);
        if (!folder)
            continue;
        TYDriveInfo drive = driveOf(letter, kLocalDiskA + (letter - 'a'));
        // A bound folder that is not there is no drive.
        if (drive.flags & kDriveNotMounted)
            TSY_LOG("Drive %c: bound to '%s', which cannot be reached", letter, folder->c_str());
        else
            m_drives.push_back(drive);
    }
    emit drivesChanged();
    return TSY_S_DRIVES_REBUILT;
}

void TessarayDriveMgr::logDrives()
{
    std::lock_guard guard(m_listLock);
    for (const TYDriveInfo& drive : m_drives) {
        TSY_LOG("--------------------------------- Drive: %s -----------------------", drive.rootPath.c_str());
        TSY_LOG("    Label: %s, file system: %s, position: %d", drive.label.c_str(), drive.fileSystem.c_str(),
                drive.position.position);
        TSY_LOG("    Total: %llu bytes, free: %llu bytes (%llu to the caller)",
                static_cast<unsigned long long>(drive.totalBytes), static_cast<unsigned long long>(drive.totalFreeBytes),
                static_cast<unsigned long long>(drive.freeBytesToCaller));
    }
}

std::vector<TYDriveInfo> TessarayDriveMgr::drives()
{
    std::lock_guard guard(m_listLock);
    if (m_drives.empty())
        rebuildDriveList();
    return m_drives;
}

TessarayResult TessarayDriveMgr::getDriveInfoByPosition(uint64_t position, TYDriveInfo& info)
{
    const auto code = static_cast<int32_t>(static_cast<uint32_t>(position));
    if (code == 0)
        return TSY_E_FAIL;
    std::lock_guard guard(m_listLock);
    if (m_drives.empty())
        rebuildDriveList();
    for (const TYDriveInfo& drive : m_drives) {
        if (drive.position.position == code) {
            info = drive;
            return TSY_OK;
        }
    }
    return TSY_E_DRIVE_NOT_FOUND;
}

TessarayResult TessarayDriveMgr::getDriveFreeSpace(const std::string& rootPath, DiskSpace& space)
{
    if (rootPath.empty()) {
        space = {};
        return TSY_E_DRIVE_EMPTY_PATH;
    }
    const std::string folder = boundFolder(rootPath);
    if (folder.empty()) {
        space = {};
        return TSY_E_DRIVE_NOT_FOUND;
    }
    return getDiskFreeSpace(folder, space);
}
