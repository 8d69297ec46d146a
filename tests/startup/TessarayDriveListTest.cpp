// The drives the settings offer, from the drive manager: which are offered, their records and
// letters, the drive of a stored path, the status views, and a drive choice working on them.

#include "startup/DriveInfo.h"
#include "startup/TessarayDriveList.h"

#include "settings/DriveAssignmentSettings.h"
#include "settings/EnumNameTables.h"
#include "system/TessarayDriveMgr.h"

#include "../support/QtApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Takes the letter in lower case and writes it in upper case in the root path: 'e' gives "E:\".
TYDriveInfo drive(char letter, int32_t position, const char* label)
{
    TYDriveInfo info;
    info.letter = letter;
    info.rootPath = std::string(1, char(letter - 'a' + 'A')) + ":\\";
    info.label = label;
    info.fileSystem = "ext4";
    info.position = {position, letter};
    return info;
}

// The system drive, a drive without a bay, and two recording drives.
class FakeDriveMgr : public TessarayDriveMgr {
public:
    std::vector<TYDriveInfo> drives() override { return list; }
    TessarayResult getDriveInfoByPosition(uint64_t position, TYDriveInfo& info) override
    {
        for (const TYDriveInfo& d : list) {
            // Position 0 stands for no bay, so it finds nothing, although the loose drive carries
            // it.
            if (d.position.position == int32_t(position) && position != 0) {
                info = d;
                return TSY_OK;
            }
        }
        return TSY_E_DRIVE_NOT_FOUND;
    }
    TessarayResult getDriveFreeSpace(const std::string& rootPath, DiskSpace& space) override
    {
        // The third figure is the one that the record gives as its free bytes. It is 40 GiB for E:
        // and 5 GiB for the rest, which shows whether the right root path was asked for.
        space = {100ull << 30, 0, rootPath == "E:\\" ? 40ull << 30 : 5ull << 30};
        return TSY_OK;
    }

    std::vector<TYDriveInfo> list{drive('c', kSystemDrivePosition, "System"), drive('d', 0, "Loose"),
                                  drive('e', 54, "Media"), drive('f', 16, "Stick")};
};

class TessarayDriveListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication<QGuiApplication>();
        initEnumNameTables();
    }
    // Declared before the list, which holds a pointer to it, so that it is built first and
    // destroyed last.
    FakeDriveMgr manager;
    TessarayDriveList drives{&manager};
};

} // namespace

TEST_F(TessarayDriveListTest, OffersTheBayDrivesButNotTheSystemDrive)
{
    // The offered drives keep the manager's order, 54 before 16, and aren't sorted by position.
    const std::vector<DrivePosition> offered = drives.drivePositions();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].position, 54);
    EXPECT_EQ(offered[1].position, 16);

    // The letter is left at 0 here, so the position number alone has to find the drive.
    const std::optional<DriveRecord> media = drives.driveAt({54, 0});
    ASSERT_TRUE(media);
    EXPECT_EQ(media->label, "Media");
    EXPECT_EQ(media->rootPath, "E:\\");
    EXPECT_EQ(media->totalFreeBytes, 40ull << 30);
    EXPECT_FALSE(drives.driveAt({17, 0}));
    EXPECT_EQ(drives.driveLetterAt({16, 0}), 'f');
    EXPECT_EQ(drives.driveLetterAt({17, 0}), 0);

    // A path needs a letter in either case, a colon and a backslash: "E:" and "E|\x" fail on their
    // form, "G:\x" because no drive has that letter. All three give position 0.
    const struct {
        const char* path;
        int32_t position;
    } paths[] = {{"e:\\takes", 54}, {"F:\\", 16}, {"G:\\x", 0}, {"E:", 0}, {"E|\\x", 0}};
    for (const auto& row : paths)
        EXPECT_EQ(drives.drivePositionForPath(row.path).position, row.position) << row.path;

    int changes = 0;
    QObject::connect(&drives, &DriveList::drivesChanged, [&changes] { ++changes; });
    // No event loop runs here, so the list has to pass the signal on within the emit itself for
    // the count to be 1 afterwards.
    emit manager.drivesChanged();
    EXPECT_EQ(changes, 1);
}

TEST_F(TessarayDriveListTest, StatusViewsShowTheChosenDriveAndAChoiceOffersTheListedDrives)
{
    QObject owner;
    auto* status = qobject_cast<DriveInfo*>(drives.createDriveStatus({54, 'e'}, &owner));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->volume(), "Media");
    // The same view object is switched to the other drive, so whoever holds the pointer sees the
    // change.
    drives.showDriveStatus(status, {16, 'f'});
    EXPECT_EQ(status->volume(), "Stick");

    DriveAssignmentSettings choice(nullptr, &drives);
    ASSERT_EQ(choice.supportedPrimaryDrives().size(), 2u);
    // The choice gets from the path to the drive through the list: "E:\takes" leads to position
    // 54, and from there come the letter and the status view checked below.
    choice.setActivePrimaryDriveFromPath("E:\\takes");
    EXPECT_EQ(choice.activePrimaryDrivePos(), 54);
    EXPECT_EQ(choice.primaryDriveLetter(), 'e');
    EXPECT_EQ(qobject_cast<DriveInfo*>(choice.primaryDrive())->volume(), "Media");
}
