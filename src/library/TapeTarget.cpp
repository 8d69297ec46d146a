/*
 * Builds a tape's path and claims it on disk. The two lookups in reserveTapeTarget settle the
 * usual case, but the exclusive create after them decides: the call that creates the name owns it,
 * and a name that turned up in between is reported as existing.
 */
#include "library/TapeTarget.h"

#include "base/TessarayDbg.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator form also compares lengths, so a mere prefix does not match; the casts are
    // needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

TapeTargetReservation reserveFolder(const std::string& path)
{
    const std::string parent = getDirectory(path, false, true);
    if (!parent.empty() && !TessarayFileMgr::dirExists(parent) && TessarayFileMgr::createDeepDir(parent) != TSY_OK) {
        TSY_LOG("TapeCreator: cannot create the folder %s", parent.c_str());
        return TapeTargetReservation::Failed;
    }
    // mkdir fails on an existing name, so success proves that this call made the folder. Parents
    // made above stay even when it fails.
    if (::mkdir(path.c_str(), 0777) == 0)
        return TapeTargetReservation::Reserved;
    if (errno == EEXIST)
        return TessarayFileMgr::dirExists(path) ? TapeTargetReservation::DirectoryExists
                                                : TapeTargetReservation::FileExists;
    TSY_LOG("TapeCreator: cannot create the folder %s: %s", path.c_str(), std::strerror(errno));
    return TapeTargetReservation::Failed;
}

TapeTargetReservation reserveFile(const std::string& path)
{
    // O_EXCL makes the check and the creation one step. The descriptor is closed at once, since
    // the empty file alone holds the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return TapeTargetReservation::Reserved;
    }
    if (errno == EEXIST)
        return TapeTargetReservation::FileExists;
    TSY_LOG("TapeCreator: cannot create %s: %s", path.c_str(), std::strerror(errno));
    return TapeTargetReservation::Failed;
}

} // namespace

bool isFolderWrapping(TessarayWrapper wrapper) { return wrapperToFileExtension(wrapper).empty(); }

std::string tapeTargetPath(const std::string& filePath, TessarayWrapper wrapper)
{
    std::string path = filePath;
    trimString(path);
    path = nativePath(path);
    const std::string extension = wrapperToFileExtension(wrapper);
    // Another extension is kept, not replaced: reel.01 with the extension mov becomes reel.01.mov.
    if (!extension.empty() && !equalsIgnoringCase(getFileExtension(path), extension))
        addFileExtension(path, extension);
    return path;
}

TapeTargetReservation reserveTapeTarget(const std::string& path, bool folder)
{
    if (TessarayFileMgr::dirExists(path))
        return TapeTargetReservation::DirectoryExists;
    if (TessarayFileMgr::fileExists(path))
        return TapeTargetReservation::FileExists;
    return folder ? reserveFolder(path) : reserveFile(path);
}
