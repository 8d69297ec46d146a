/*
 * Drives a DriveInfo view of one bay from a fake drive manager and checks its texts, its low space
 * signal and its time estimate. A test puts a drive size in the manager, or removes the drive, and
 * the view takes the change over at its next refresh. The first reading happens on construction,
 * before signals are connected.
 */
#include "startup/DriveInfo.h"

#include "../support/QtApplication.h"
#include "system/TessarayDriveMgr.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Binary and decimal units are kept apart because the rows below mix them: 500 GiB is about 537
// GB.
constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kTB = 1000000000000;
constexpr uint64_t kGB = 1000000000;
constexpr uint64_t kBay = 3;

// A drive manager with at most one drive, in bay kBay, whose size and free space the test sets.
class FakeDriveMgr : public TessarayDriveMgr {
public:
    TessarayResult getDriveInfoByPosition(uint64_t position, TYDriveInfo& info) override
    {
        if (!drive || position != kBay)
            return TSY_E_DRIVE_NOT_FOUND;
        info = TYDriveInfo();
        info.rootPath = "E:\\";
        info.label = "MEDIA1";
        info.position = {static_cast<int32_t>(kBay), 'e'};
        return TSY_OK;
    }
    TessarayResult getDriveFreeSpace(const std::string&, DiskSpace& space) override
    {
        // Needs a drive to be present, as the optional is read without a check.
        space = *drive;
        return TSY_OK;
    }
    void put(uint64_t total, uint64_t free) { drive = DiskSpace{total, free, free}; }

    // Empty means that the bay holds no drive.
    std::optional<DiskSpace> drive;
};

class DriveInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication<QGuiApplication>(); }

    // A view of bay kBay that counts what it sends.
    std::unique_ptr<DriveInfo> view()
    {
        auto info = std::make_unique<DriveInfo>(kBay, &manager);
        // The lambdas write to the fixture, so a view must not outlive the test that made it.
        QObject::connect(info.get(), &DriveInfo::lowSpace, [this](const std::string& root) { lowSpaceRoots.push_back(root); });
        QObject::connect(info.get(), &DriveInfo::infoChanged, [this] { ++changes; });
        return info;
    }

    FakeDriveMgr manager;
    std::vector<std::string> lowSpaceRoots;
    int changes = 0;
};

struct SpaceRow {
    uint64_t total;
    uint64_t free;
    bool halt;
};

// At 500 GiB and 1 TB the limit is 4 MiB, and exactly 4 MiB free is still enough. At 400 GB it is
// around 4 GB, one percent of the drive. A total of zero does not halt.
TEST_F(DriveInfoTest, ALargeDriveKeepsAFixedReserveAndASmallerOneAShare)
{
    for (const SpaceRow& row : {SpaceRow{kTB, 3 * kMiB, true}, SpaceRow{kTB, 5 * kMiB, false},
                                SpaceRow{500 * kGiB, 4 * kMiB - 1, true}, SpaceRow{500 * kGiB, 4 * kMiB, false},
                                SpaceRow{400 * kGB, 4 * kGB - kMiB, true}, SpaceRow{400 * kGB, 4 * kGB + kMiB, false},
                                SpaceRow{0, 0, false}}) {
        manager.put(row.total, row.free);
        DriveInfo info(kBay, &manager);
        EXPECT_EQ(info.halt(), row.halt) << row.total << " bytes, " << row.free << " free";
    }
}

TEST_F(DriveInfoTest, ADriveThatBecomesShortOfSpaceIsReportedOnceWithItsRoot)
{
    manager.put(kTB, 10 * kGiB);
    auto info = view();
    info->refresh();
    EXPECT_TRUE(lowSpaceRoots.empty());
    manager.put(kTB, kMiB);
    info->refresh();
    info->refresh();
    EXPECT_EQ(lowSpaceRoots, std::vector<std::string>{"E:\\"});
    // Every refresh sends infoChanged, even the third, which found nothing new; only lowSpace is
    // limited to the change from fine to short.
    EXPECT_EQ(changes, 3);
}

TEST_F(DriveInfoTest, ARemovedDriveShowsNoDiskAndADriveInsertedShortIsNotReportedUntilItWasFine)
{
    manager.put(kTB, 10 * kGiB);
    auto info = view();
    manager.drive.reset();
    info->refresh();
    EXPECT_TRUE(info->isNone());
    EXPECT_EQ(info->volume(), "no disk");
    EXPECT_EQ(info->path(), "no disk");
    EXPECT_EQ(info->totalSpace(), "no disk");
    EXPECT_EQ(info->remainSpace(), "no disk");
    EXPECT_EQ(changes, 1);

    // The drive comes back already short, so there was no change from fine to short and nothing is
    // sent. It takes a refresh with enough space before the next shortage counts.
    manager.put(kTB, kMiB);
    info->refresh();
    EXPECT_FALSE(info->isNone());
    EXPECT_TRUE(lowSpaceRoots.empty());
    manager.put(kTB, 10 * kGiB);
    info->refresh();
    manager.put(kTB, kMiB);
    info->refresh();
    EXPECT_EQ(lowSpaceRoots.size(), 1u);
}

TEST_F(DriveInfoTest, SizesAreWholeGibibytes)
{
    // The first value is 1024 GiB; the second is one byte short of a GiB and shows as 0, since
    // sizes are rounded down.
    manager.put(uint64_t{1} << 40, kGiB - 1);
    DriveInfo info(kBay, &manager);
    EXPECT_EQ(info.totalSpace(), "1024 GB");
    EXPECT_EQ(info.remainSpace(), "0 GB");
    EXPECT_EQ(info.volume(), "MEDIA1");
    EXPECT_EQ(info.path(), "E:\\");
    EXPECT_FALSE(info.space());
}

TEST_F(DriveInfoTest, TimeLeftCountsTheSpaceAboveTheReserve)
{
    manager.put(1000 * kGiB, 20 * kGiB);
    DriveInfo info(kBay, &manager);
    EXPECT_EQ(info.timeLeft(0.0f), -1);
    EXPECT_EQ(info.timeLeft(-1.0f), -1);
    // Of 20 GiB free, 10 are held back, which leaves 10 at a rate of 1 GiB. This reserve is far
    // larger than the 4 MiB that decides halt on a drive of this size.
    EXPECT_EQ(info.timeLeft(static_cast<float>(kGiB)), 10);
    manager.put(1000 * kGiB, 5 * kGiB);
    info.refresh();
    // Free space below the reserve gives 0, not a negative time; -1 is kept for a rate that is
    // zero or negative.
    EXPECT_EQ(info.timeLeft(1.0f), 0);
}

} // namespace
