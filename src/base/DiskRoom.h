#pragma once
// Disk blocks reserved ahead of a growing file. A writer that asks for room before each frame
// learns that the disk is full before it writes any byte of the frame, so it can refuse the frame
// whole instead of leaving part of it in the file; asking for a little more than the frame keeps
// room for what it writes when it closes the file (indexes, a footer).
//
// The blocks are reserved past the file's end without changing its size. A file system that
// cannot reserve blocks is taken as having room: its writes then report a full disk themselves.

#include <cstdint>

class DiskRoom {
public:
    // `fd` stays the caller's; the room is counted from `reservedTo` (0 for a new file).
    explicit DiskRoom(int fd, int64_t reservedTo = 0) : m_fd(fd), m_reservedTo(reservedTo) {}

    // Makes sure the disk holds blocks for the file up to byte `end`; false when it cannot.
    bool reserveTo(int64_t end);
    // Gives back the blocks reserved past `fileSize`, the size the file keeps.
    void release(int64_t fileSize);

private:
    bool allocate(int64_t end);

    int m_fd;
    int64_t m_reservedTo;
    bool m_reserving = true;
};
