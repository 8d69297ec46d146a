/*
 * Walks a path from its top level down and makes sure each prefix is a folder before going on to
 * the next, stopping at the first failure. Levels made before a failure stay on disk.
 */
#include "base/CreateDeepDir.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>

namespace {

// Recursive: a failure is logged under the lock, and the logger may create its own folder.
std::recursive_mutex g_createLock;

bool isStoredDriveOrNetworkForm(const std::string& path)
{
    return (path.size() > 1 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
}

// The error in the form the file manager's callers log: 0x8007xxxx.
uint32_t errorAsHresult(int error) { return 0x80070000u | (static_cast<uint32_t>(error) & 0xFFFFu); }

TessarayResult createLevel(const std::string& level)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    if (stat(level.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return TSY_OK;
        TSY_LOG("%s: dir attrib not set", level.c_str());
        return TSY_E_FILE_CREATE_DIR_FAILED;
    }
    if (mkdir(level.c_str(), 0777) == 0)
        return TSY_OK;
    // Saved before logging, which may change errno.
    const int error = errno;
    TSY_LOG("%s: CreateDirectoryW failed, err = %ld, hr = 0x%08X", "TessarayFileMgr::createDeepDir",
            static_cast<long>(error), errorAsHresult(error));
    switch (error) {
    case EEXIST:
        return TSY_E_FILE_ALREADY_EXISTS;
    case ENOENT:
        return TSY_E_FILE_BAD_PATH;
    default:
        return TSY_E_FILE_CREATE_DIR_FAILED;
    }
}

} // namespace

bool isExistingFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TessarayResult createDeepDir(const std::string& path)
{
    // Tested before the backslashes are turned round, since a network form would then look like an
    // ordinary absolute path.
    if (path.empty() || isStoredDriveOrNetworkForm(path))
        return TSY_E_FILE_BAD_PATH;
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');

    std::lock_guard<std::recursive_mutex> guard(g_createLock);
    // The search starts at 1 so that a leading slash is not taken as an empty level: "/a/b" gives
    // "/a", then "/a/b". In the last round npos makes substr return the whole path.
    for (size_t separator = native.find('/', 1);; separator = native.find('/', separator + 1)) {
        const std::string level = native.substr(0, separator);
        const TessarayResult result = createLevel(level);
        if (result != TSY_OK)
            return result;
        if (separator == std::string::npos)
            return TSY_OK;
    }
}
