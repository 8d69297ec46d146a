/*
 * Forwards the capture engine's calls to the system object's drive operations, drive manager and
 * clip database. Those parts are fetched anew at each call, while the thread pool is taken once
 * and kept alive by a shared pointer.
 */
#include "startup/SystemCaptureServices.h"

#include "library/UnlistedTakes.h"
#include "system/DriveOperations.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

SystemCaptureServices::SystemCaptureServices(TessaraySystem& system) : m_system(system), m_pool(system.threadPool()) {}

TessarayResult SystemCaptureServices::flushDrive(const std::string& path)
{
    // Without a letter there is no listed drive to flush, so the file system holding the path is
    // flushed instead.
    const std::string letter = getDriveLetter(storedPath(path));
    return letter.empty() ? flushFileSystemOf(path) : m_system.getDriveOps().flushDrive(letter[0]);
}

std::string SystemCaptureServices::storedPath(const std::string& path)
{
    // The leading colons reach the free function; without them the method would call itself
    // endlessly.
    return ::storedPath(path);
}

int64_t SystemCaptureServices::getDriveId(char driveLetter)
{
    TessarayDriveDB& database = m_system.getDriveDB();
    // Letter 0 names no drive, so no row is made for it.
    if (const int64_t id = database.getDriveId(driveLetter); id > 0 || driveLetter == 0)
        return id;
    // Listed drives are matched in lower case: 'D' finds 'd'. The cast is needed because tolower
    // is undefined for negative values.
    const char letter = char(std::tolower(static_cast<unsigned char>(driveLetter)));
    const auto drives = m_system.getDriveMgr().drives();
    const auto drive = std::find_if(drives.begin(), drives.end(), [letter](const TYDriveInfo& d) { return d.letter == letter; });
    TYDbDriveInfo row;
    if (drive == drives.end() || !database.saveDriveAtPosition(uint32_t(drive->position.position), row))
        return 0;
    // The id is read back from the database now that the row is saved.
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

void SystemCaptureServices::listTakesWithoutRow(const std::vector<std::string>& files)
{
    listUnlistedTakes(m_system.getDriveDB(), files);
}
