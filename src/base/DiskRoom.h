#pragma once
// Disk blocks reserved ahead of a growing file. A writer that asks for room before each frame
// learns that the disk is full before it writes any byte of the frame, so it can refuse the frame
// whole instead of leaving part of it in the file; asking for a little more than the frame keeps
// room for what it writes when it closes the file (indexes, a footer).
//
// The blocks are reserved past the file's end without changing its size, in steps. While the
// file system has far more free room than a step takes (kAmpleFreeBytes more), the step is taken
// as room without reserving its blocks: no set of recordings fills that much room in the time
// one step is written, and a reservation is a second pass over every block besides the writes
// (on tmpfs it allocates the memory, about a tenth of the cost of writing it). A file system
// that cannot reserve blocks is taken as having room: its writes then report a full disk
// themselves.

#include <cstdint>
#include <functional>
#include <utility>

class DiskRoom {
public:
    // Free room beyond which steps are not reserved.
    static constexpr int64_t kAmpleFreeBytes = int64_t(1) << 30;
    // The bytes the file system of `fd` has free for this process; -1 when unknown.
    using FreeBytes = std::function<int64_t(int fd)>;
    static int64_t fileSystemFreeBytes(int fd);

    // `fd` stays the caller's; the room is counted from `reservedTo` (0 for a new file).
    explicit DiskRoom(int fd, int64_t reservedTo = 0, FreeBytes freeBytes = fileSystemFreeBytes)
        : m_fd(fd), m_reservedTo(reservedTo), m_freeBytes(std::move(freeBytes))
    {
    }

    // Makes sure the disk holds blocks for the file up to byte `end`; false when it cannot.
    bool reserveTo(int64_t end);
    // Gives back the blocks reserved past `fileSize`, the size the file keeps.
    void release(int64_t fileSize);

private:
    bool allocate(int64_t end);

    int m_fd;
    int64_t m_reservedTo;
    FreeBytes m_freeBytes;
    bool m_reserving = true;
};
