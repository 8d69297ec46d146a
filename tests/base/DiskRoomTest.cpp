#include "base/DiskRoom.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kMiB = 1 << 20;

struct EmptyFile {
    TempFolder dir;
    int fd = ::open((dir / "take.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ~EmptyFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int64_t allocatedBytes() const
    {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? int64_t(info.st_blocks) * 512 : -1;
    }
    int64_t size() const
    {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? int64_t(info.st_size) : -1;
    }
};

struct RoomCase {
    const char* name;
    int64_t freeBytes; // what the file system reports; -1: unknown
    bool reserves;     // whether blocks are reserved ahead of the writes
};

class DiskRoomFreeSpace : public testing::TestWithParam<RoomCase> {};

} // namespace

// Blocks are reserved ahead (without changing the file's size) unless the file system has far
// more room than the step takes; the room left over goes back at the release either way.
TEST_P(DiskRoomFreeSpace, ReservesBlocksOnlyWhenTheRoomIsNotAmple)
{
    const RoomCase& c = GetParam();
    EmptyFile file;
    ASSERT_GE(file.fd, 0);
    DiskRoom room(file.fd, 0, [&c](int) { return c.freeBytes; });
    ASSERT_TRUE(room.reserveTo(4 * kMiB));
    EXPECT_EQ(file.size(), 0);
    if (c.reserves)
        EXPECT_GE(file.allocatedBytes(), 4 * kMiB);
    else
        EXPECT_LT(file.allocatedBytes(), kMiB);
    EXPECT_TRUE(room.reserveTo(5 * kMiB)); // within the step already taken
    room.release(0);
    EXPECT_EQ(file.size(), 0);
    EXPECT_LT(file.allocatedBytes(), kMiB);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskRoomFreeSpace,
    testing::Values(RoomCase{"Ample", 64 * DiskRoom::kAmpleFreeBytes, false},
                    RoomCase{"JustShortOfAmple", DiskRoom::kAmpleFreeBytes + 4 * kMiB, true},
                    RoomCase{"Unknown", -1, true}),
    [](const testing::TestParamInfo<RoomCase>& info) { return info.param.name; });

// The room of the real file system answers; a temporary folder has more than nothing free.
TEST(DiskRoom, FileSystemFreeBytesAreReportedForAnOpenFile)
{
    EmptyFile file;
    ASSERT_GE(file.fd, 0);
    EXPECT_GT(DiskRoom::fileSystemFreeBytes(file.fd), 0);
    EXPECT_EQ(DiskRoom::fileSystemFreeBytes(-1), -1);
}
