/*
 * Points two folder-list models at one shared folder position and compares their rows, current row
 * and signals with what the browse database holds. A test sets the position through standIn, which
 * makes both models list again, and then clicks, adds, renames or removes rows on the models
 * directly. Rows are read back as plain names with a star, so one comparison covers both their
 * order and the selection.
 */
#include "base/TessarayResult.h"
#include "qtui/ui/models/ClipDatabaseFolder.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PathModelPrimary.h"
#include "qtui/ui/models/PathModelSecondary.h"

#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class PathModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test compares rows against
        // a database that did not load.
        ASSERT_TRUE(base.opened);
        ASSERT_TRUE(base.loaded);
        folder.setDriveId(1);
    }
    void standIn(TYInt64 pathId)
    {
        folder.setPathId(pathId);
        primary.updateModel(folder);
        secondary.updateModel(folder);
    }
    // "name" of each row, with "*" after the current one.
    static std::vector<std::string> rows(const PathModel& model)
    {
        std::vector<std::string> names;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            names.push_back(index.data(ListRole::Name).toString().toStdString() +
                            (index.data(ListRole::Selected).toBool() ? "*" : ""));
        }
        return names;
    }

    // Members are built in this order: the folder needs the database, and each tester needs its
    // model. They are destroyed in reverse, so the testers go before the models they watch.
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    ClipDatabaseFolder folder{base.db};
    PathModelPrimary primary;
    PathModelSecondary secondary;
    QAbstractItemModelTester primaryTester{&primary, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester secondaryTester{&secondary, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(PathModelTest, TheColumnsShowTheCurrentFolderAmongItsSiblingsAndItsChildren)
{
    struct Case {
        TYInt64 pathId;
        Names first;
        Names second;
    };
    const Case cases[] = {
        {1, {"Other", "Project"}, {}},       // the drive root: its folders, none current
        {3, {"Other", "Project*"}, {"Day1"}}, // a folder with a child
        {4, {"Day1*"}, {}},                  // the nested folder
    };
    // The table counts on path 4 lying below Project, so the stored path is checked before the
    // cases run.
    const std::vector<std::string> day1 = base.sqliteLines("SELECT dirpath FROM paths WHERE id=4");
    ASSERT_EQ(day1, Names{"\\Project\\Day1\\"});
    for (const Case& c : cases) {
        standIn(c.pathId);
        EXPECT_EQ(rows(primary), c.first) << c.pathId;
        EXPECT_EQ(rows(secondary), c.second) << c.pathId;
        EXPECT_EQ(secondary.currentIndex(), -1);
    }

    folder.setDriveId(2);
    standIn(2);
    EXPECT_EQ(rows(primary), Names{"Show"});
}

TEST_F(PathModelTest, TheCurrentFolderInfoIsTheDriveRootWhenNoRowIsCurrentThere)
{
    standIn(1);
    PathEntry info;
    // With no row current the call still succeeds and describes the root itself, while currentText
    // stays empty.
    EXPECT_EQ(primary.currentPathInfo(folder, info), 0);
    EXPECT_EQ(info.name, "\\");
    EXPECT_EQ(info.id, 1);
    EXPECT_EQ(primary.currentText(), "");

    standIn(3);
    EXPECT_EQ(primary.currentPathInfo(folder, info), 0);
    EXPECT_EQ(info.name, "Project");
    EXPECT_EQ(info.id, 3);
    EXPECT_EQ(primary.currentText(), "Project");

    // The second column never has a current row of its own after a listing.
    info = {};
    EXPECT_EQ(secondary.currentPathInfo(folder, info), TSY_E_FAIL);
    EXPECT_EQ(info.name, "");
}

TEST_F(PathModelTest, ClicksMakeOneRowCurrentAndAnnounceItEveryTime)
{
    standIn(1);
    // The spies come after standIn, so the signals of the listing are not counted. The second
    // click on the same row must be announced like the first, which makes two of each.
    QSignalSpy changes(&primary, &PathModel::currentIndexChanged);
    QSignalSpy refreshes(&primary, &QAbstractItemModel::dataChanged);
    primary.handleClickByIndex(1);
    primary.handleClickByIndex(1);
    EXPECT_EQ(rows(primary), (Names{"Other", "Project*"}));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(refreshes.count(), 2);
    // The rows are 0 and 1, so -1 and 2 lie just outside on either side; both leave no row
    // current.
    for (int index : {-1, 2}) {
        primary.handleClickByIndex(index);
        EXPECT_EQ(primary.currentIndex(), -1) << index;
    }

    // An empty column is told too, without naming rows it does not have.
    QSignalSpy emptyRefreshes(&secondary, &QAbstractItemModel::dataChanged);
    secondary.handleClickByIndex(0);
    EXPECT_EQ(emptyRefreshes.count(), 0);
}

TEST_F(PathModelTest, FoldersAddedRenamedAndRemovedChangeOnlyTheirRows)
{
    standIn(3);
    QSignalSpy changes(&primary, &PathModel::currentIndexChanged);
    QSignalSpy refreshes(&primary, &QAbstractItemModel::dataChanged);
    primary.addPath({5, "Again", {}, {}}); // listed already
    primary.addPath({9, "New", {}, {}});
    primary.renamePath(5, "Renamed");
    primary.renamePath(77, "Nobody");
    primary.removePath(77);
    EXPECT_EQ(rows(primary), (Names{"Renamed", "Project*", "New"}));
    // Only renaming id 5 counts as changed data: the added row does not, and the unknown id 77
    // matches no row.
    EXPECT_EQ(refreshes.count(), 1);

    primary.removePath(9);
    EXPECT_EQ(changes.count(), 0);
    // Project is the current row, so removing it clears the selection and announces that once;
    // removing New, below it, announced nothing.
    primary.removePath(3);
    EXPECT_EQ(rows(primary), Names{"Renamed"});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(primary.currentIndex(), -1);
}
