// The drive and folder browser over the clip database: which folders each list shows as the
// operator goes down, up and across the drives, and how folder changes reach the lists.

#include "qtui/ui/DriveBayImage.h"

#include "ExplorerRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(DBExplorerViewTest, GoingDownAndUpTheFoldersShowsEachLevelWithItsNeighbours)
{
    ExplorerRig rig;
    rig.view.update();
    // The recording drive's root: its top folders, sorted, none current.
    EXPECT_EQ(rig.view.currentDriveId(), 1);
    EXPECT_TRUE(rig.view.isCurrentPathDriveRoot());
    EXPECT_EQ(rig.view.path(), "E:\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project"}));
    EXPECT_EQ(rig.currentRow(rig.firstLevel()), -1);
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{});
    // The drive list shows each bay's picture.
    const auto picture = [](int bay) { return driveBayImagePath(bay, false).toStdString(); };
    EXPECT_EQ(roleTexts(*rig.list(rig.view.driveModel()), ListRole::Icon), (Names{picture(1), picture(2)}));

    rig.tap(rig.firstLevel(), "Project");
    EXPECT_FALSE(rig.view.isCurrentPathDriveRoot());
    EXPECT_EQ(rig.view.path(), "E:\\Project\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project"}));
    EXPECT_EQ(rig.currentRow(rig.firstLevel()), 1);
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{"Day1"});

    // A second-level folder moves to the first level among its siblings, marked.
    rig.tap(rig.secondLevel(), "Day1");
    EXPECT_EQ(rig.view.path(), "E:\\Project\\Day1\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), Names{"Day1"});
    EXPECT_EQ(rig.currentRow(rig.firstLevel()), 0);
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{});

    rig.view.upOneLevel();
    EXPECT_EQ(rig.view.path(), "E:\\Project\\");
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{"Day1"});
    rig.view.upOneLevel();
    rig.view.upOneLevel(); // the root stays
    EXPECT_TRUE(rig.view.isCurrentPathDriveRoot());
    EXPECT_EQ(rig.view.path(), "E:\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project"}));
    EXPECT_EQ(rig.currentRow(rig.firstLevel()), -1);

    rig.view.selectDrive(2);
    EXPECT_EQ(rig.view.path(), "F:\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), Names{"Show"});
    rig.view.selectDrive(7); // no such drive
    EXPECT_EQ(rig.view.currentDriveId(), 2);
}

TEST(DBExplorerViewTest, WithoutADriveNoFolderIsCurrentAndTheListsAreEmpty)
{
    ExplorerRig rig;
    rig.drives.bays.clear();
    QSignalSpy updated{&rig.view, &DBExplorerView::firstLevelPathUpdated};
    rig.view.update();
    EXPECT_EQ(rig.view.currentPathId(), 0);
    EXPECT_FALSE(rig.view.isCurrentPathDriveRoot());
    EXPECT_EQ(rig.view.path(), "");
    EXPECT_EQ(rig.names(rig.firstLevel()), Names{});
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{});
    EXPECT_GE(updated.count(), 1);
}

// Folders that a scan, a rename or a deletion changed in the database reach the list that
// shows their level, in sorted place; others change nothing.
TEST(DBExplorerViewTest, FolderChangesReachTheListOfTheirLevel)
{
    ExplorerRig rig;
    rig.view.update();
    rig.base.sqlite("INSERT INTO paths (id, dirpath, drive_id, parent_path_id) VALUES"
                    " (7, '\\aaa\\', 1, 1), (8, '\\Project\\Day2\\', 1, 3), (9, '\\Show\\x\\', 2, 6)");
    const TYDbPathInfo top{7, "\\aaa\\", 1, 1};
    rig.view.onPathAdded(top);
    rig.view.onPathAdded(top);
    rig.view.onPathAdded({9, "\\Show\\x\\", 2, 6}); // under a folder not shown
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"aaa", "Other", "Project"}));
    rig.view.onPathRenamed({7, "\\Zed\\", 1, 1});
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project", "Zed"}));
    rig.view.onPathDeleted(7, 1);
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project"}));

    // Below the current folder the second level gets them; beside it the first.
    rig.tap(rig.firstLevel(), "Project");
    rig.view.onPathAdded({8, "\\Project\\Day2\\", 1, 3});
    EXPECT_EQ(rig.names(rig.secondLevel()), (Names{"Day1", "Day2"}));
    rig.view.onPathAdded(top);
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"aaa", "Other", "Project"}));
    rig.view.onPathDeleted(8, 3);
    EXPECT_EQ(rig.names(rig.secondLevel()), Names{"Day1"});

    // The current folder's deletion makes its parent current.
    rig.tap(rig.secondLevel(), "Day1");
    rig.view.onPathDeleted(4, 3);
    EXPECT_EQ(rig.view.currentPathId(), 3);
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"aaa", "Other", "Project"}));
}

// A folder deleted behind the view's back is noticed by the next update, which goes to the
// drive's root.
TEST(DBExplorerViewTest, AnUpdateAfterTheCurrentFolderWentShowsTheDrivesRoot)
{
    ExplorerRig rig;
    rig.openDay1();
    rig.base.sqlite("DELETE FROM paths WHERE id = 4");
    rig.view.update();
    EXPECT_EQ(rig.view.path(), "E:\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), (Names{"Other", "Project"}));
}

// The drive manager may have announced its drives before the channel's browser was made: the
// clip manager still makes the recording folder current before the page first updates it.
TEST(DBExplorerViewTest, AViewMadeOverAttachedDrivesShowsAFolderBeforeItsFirstUpdate)
{
    guiApp();
    BrowseDatabase base;
    BayDrives drives;
    drives.bays = {{1, bay('e', "MEDIA1", 0)}, {2, bay('f', "MEDIA2", 0)}};
    ClipsView view(base.db, drives, nullptr, [] { return std::optional<DrivePosition>(); });
    const TYInt64 driveE = base.db.getDriveId('e');
    view.selectDrive(driveE);
    EXPECT_EQ(view.currentDriveId(), driveE);
    view.setCurrentPath(base.db.getPathId("\\Project\\Day1\\", driveE));
    EXPECT_EQ(view.path(), "E:\\Project\\Day1\\");
}

} // namespace
