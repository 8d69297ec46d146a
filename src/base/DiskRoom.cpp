#include "base/DiskRoom.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Room is taken in steps, so that most frames find theirs already reserved.
constexpr int64_t kStepBytes = 16 << 20;
constexpr int64_t kStepShares = 16;

} // namespace

int64_t DiskRoom::fileSystemFreeBytes(int fd)
{
    struct statvfs info {};
    if (fstatvfs(fd, &info) != 0)
        return -1;
    return int64_t(info.f_bavail) * int64_t(info.f_frsize);
}

bool DiskRoom::reserveTo(int64_t end)
{
    if (!m_reserving || end <= m_reservedTo)
        return true;
    const int64_t freeBytes = m_freeBytes ? m_freeBytes(m_fd) : -1;
    if (freeBytes >= end + kStepBytes - m_reservedTo + kAmpleFreeBytes) {
        m_reservedTo = end + kStepBytes;
        return true;
    }
    // Near a full disk a step takes a share of the free room only, so that files that grow side by
    // side (the track files of a clip) each find room for their frames.
    const int64_t step = end + (freeBytes >= 0 ? std::min(kStepBytes, freeBytes / kStepShares) : kStepBytes);
    if (allocate(step))
        return true;
    if (!m_reserving)
        return true;
    // Near a full disk the step may not fit where the frame still does.
    return allocate(end);
}

bool DiskRoom::allocate(int64_t end)
{
    if (fallocate(m_fd, FALLOC_FL_KEEP_SIZE, m_reservedTo, end - m_reservedTo) == 0) {
        m_reservedTo = end;
        return true;
    }
    if (errno != ENOSPC && errno != EDQUOT)
        m_reserving = false; // no reservations on this file system
    return false;
}

void DiskRoom::release(int64_t fileSize)
{
    // Cutting a file to its own size frees the blocks reserved beyond it.
    if (m_reservedTo > fileSize && fileSize >= 0 && ftruncate(m_fd, fileSize) == 0)
        m_reservedTo = fileSize;
}
