/*
 * Both transfers loop over the system call, moving the pointer and the remaining count by what
 * each call achieved until nothing remains.
 */
#include "library/ScanPipe.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

bool readFromPipe(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A return of 0 sets no errno, so a stale value from an earlier call would pass for
            // the reason.
            if (got == 0)
                errno = 0;
            return false;
        }
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

bool writeToPipe(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= size_t(put);
    }
    return true;
}
