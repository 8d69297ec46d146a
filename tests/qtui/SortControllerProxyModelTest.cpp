/*
 * Checks a sorting proxy over a list of takes: the order it shows, the source row a click reaches,
 * and the current index it derives from the source's selection. The fixture loads the takes of
 * path 4 into the model and puts the proxy on top, so a test starts in the folder's own order with
 * nothing selected. Tests then sort by a role, click on the proxy or on its source, and read both
 * sides back. The last one swaps in a source that keeps no selection.
 */
#include "qtui/ui/models/ClipDatabaseFolder.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/ProjectModel.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "qtui/ui/models/TakeModel.h"

#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class SortControllerProxyModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.opened);
        ASSERT_TRUE(base.loaded);
        folder.setPathId(4);
        takes.updateModel(folder);
        proxy.setSourceModel(&takes);
    }
    std::vector<std::string> shownNames() const { return roleTexts(proxy, ListRole::Name); }

    // The application has to exist before the Qt objects below it. The folder refers to the
    // database and the tester to the proxy, so both are declared after what they refer to.
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    ClipDatabaseFolder folder{base.db};
    TakeModel takes;
    SortControllerProxyModel proxy;
    // Watches the proxy through sorts and source changes; a broken model rule aborts the run
    // instead of failing one expectation.
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(SortControllerProxyModelTest, NamesSortIgnoringCaseAndClicksReachTheSourceRowShown)
{
    proxy.sortByRole(ListRole::Name, Qt::AscendingOrder);
    EXPECT_EQ(shownNames(), (Names{"A001_C001.mov", "A001_C002.mov", "a001_C003.mxf", "B002_C001.mov", "B002_C002.mov"}));

    // Timecodes sort as texts (";" after ":"); equal ones keep the folder's order.
    proxy.sortByRole(ListRole::Start, Qt::DescendingOrder);
    EXPECT_EQ(shownNames(), (Names{"A001_C001.mov", "B002_C002.mov", "A001_C002.mov", "a001_C003.mxf", "B002_C001.mov"}));

    proxy.sortByRole(ListRole::Name, Qt::DescendingOrder);
    // Row 0 of the descending list is the last name of the ascending one, so a proxy passing its
    // row on unmapped would select another take.
    proxy.handleClickByIndex(0);
    std::vector<TYDbTakeInfo> selected;
    takes.getSelectedTakes(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front().name, "B002_C002.mov");
    proxy.handleDoubleClickByIndex(4);
    // The vector still holds the take read before, so a size of 1 needs getSelectedTakes to
    // replace its content, and the double click to replace the selection.
    takes.getSelectedTakes(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front().name, "A001_C001.mov");
}

TEST_F(SortControllerProxyModelTest, TheCurrentIndexFollowsTheFirstSelectedTakeThroughSorting)
{
    QSignalSpy currentChanges(&proxy, &SortControllerProxyModel::currentIndexChanged);
    QSignalSpy selectionChanges(&proxy, &SortControllerProxyModel::selectedChanged);
    EXPECT_EQ(proxy.currentIndex(), -1);
    takes.handleClickByIndex(1); // A001_C002.mov
    takes.handleClickByIndex(4);
    EXPECT_EQ(selectionChanges.count(), 2);
    EXPECT_EQ(proxy.numSelected(), 2);
    EXPECT_EQ(proxy.currentIndex(), 1);
    EXPECT_EQ(proxy.currentText(), "A001_C002");

    currentChanges.clear();
    proxy.sortByRole(ListRole::Name, Qt::DescendingOrder);
    EXPECT_EQ(currentChanges.count(), 1);
    // A001_C002.mov is at position 1 of 5 by ascending name, so descending puts it at 5 - 1 - 1 =
    // 3.
    EXPECT_EQ(proxy.currentIndex(), 3);
}

TEST_F(SortControllerProxyModelTest, ASourceWithoutSelectionAnswersNothingSelected)
{
    ProjectModel projects;
    projects.setProjects({{1, "b", "normal", 1}, {2, "A", "normal", 2}, {3, "c", "normal", 3}});
    proxy.setSourceModel(&projects);
    proxy.sortByRole(ListRole::Name, Qt::AscendingOrder);
    EXPECT_EQ(shownNames(), (Names{"A", "b", "c"}));
    EXPECT_EQ(proxy.numSelected(), 0);
    EXPECT_EQ(proxy.currentIndex(), -1);
    EXPECT_EQ(proxy.currentText(), "");
    proxy.handleClickByIndex(0); // the source has no such slot: nothing happens
}
