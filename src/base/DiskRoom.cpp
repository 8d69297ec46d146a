#include "base/DiskRoom.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Room is taken in steps, so that most frames find theirs already reserved.
constexpr int64_t kStepBytes = 16 << 20;

} // namespace

bool DiskRoom::reserveTo(int64_t end)
{
    if (!m_reserving || end <= m_reservedTo)
        return true;
    if (allocate(end + kStepBytes))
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
