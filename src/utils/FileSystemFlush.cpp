/*
 * Opens the folder only to give syncfs a descriptor on its file system, then maps the outcome to a
 * status.
 */
#include "utils/FileSystemFlush.h"

#include <fcntl.h>
#include <unistd.h>

FileSystemFlush flushFileSystem(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileSystemFlush::CannotOpen;
    const int result = ::syncfs(fd);
    ::close(fd);
    return result == 0 ? FileSystemFlush::Done : FileSystemFlush::Failed;
}
