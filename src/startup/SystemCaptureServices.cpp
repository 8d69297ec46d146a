#include "startup/SystemCaptureServices.h"

#include "system/DriveOperations.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

std::string canonical(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored).string();
}

} // namespace

SystemCaptureServices::SystemCaptureServices(TessaraySystem& system) : m_system(system), m_pool(system.threadPool()) {}

TessarayResult SystemCaptureServices::flushDrive(const std::string& path)
{
    const std::string letter = getDriveLetter(storedPath(path));
    return letter.empty() ? flushFileSystemOf(path) : m_system.getDriveOps().flushDrive(letter[0]);
}

std::string SystemCaptureServices::storedPath(const std::string& path)
{
    if (!getDriveLetter(path).empty())
        return path;
    const std::string file = canonical(path);
    // The drive whose folder holds the file most closely: a letter bound inside the working
    // folder wins over "C:".
    char best = 0;
    size_t bestLength = 0;
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto folder = driveFolder(letter);
        if (!folder)
            continue;
        std::string root = canonical(*folder);
        if (root.empty())
            continue;
        if (root.back() != '/')
            root += '/';
        if (file.rfind(root, 0) == 0 && root.size() > bestLength) {
            best = letter;
            bestLength = root.size();
        }
    }
    if (!best)
        return path;
    std::string rest = file.substr(bestLength);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return std::string{char(std::toupper(static_cast<unsigned char>(best))), ':', '\\'} + rest;
}

int64_t SystemCaptureServices::getDriveId(char driveLetter)
{
    TessarayDriveDB& database = m_system.getDriveDB();
    if (const int64_t id = database.getDriveId(driveLetter); id > 0 || driveLetter == 0)
        return id;
    const char letter = char(std::tolower(static_cast<unsigned char>(driveLetter)));
    const auto drives = m_system.getDriveMgr().drives();
    const auto drive = std::find_if(drives.begin(), drives.end(), [letter](const TYDriveInfo& d) { return d.letter == letter; });
    TYDbDriveInfo row;
    if (drive == drives.end() || !database.saveDriveAtPosition(uint32_t(drive->position.position), row))
        return 0;
    return database.getDriveId(driveLetter);
}

int64_t SystemCaptureServices::addPath(const std::string& path, int64_t driveId)
{
    return m_system.getDriveDB().addPath(path, driveId);
}

bool SystemCaptureServices::saveTake(TYDbTakeInfo& take)
{
    return m_system.getDriveDB().saveTake(take, false);
}

bool SystemCaptureServices::setThumbnail(int64_t takeId, const QImage& image)
{
    return m_system.getDriveDB().setThumbnail({takeId, image});
}
