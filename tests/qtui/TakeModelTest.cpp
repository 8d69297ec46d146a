#include "qtui/ui/models/ClipDatabaseFolder.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/TakeModel.h"

#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <fstream>

namespace {

class TakeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.opened);
        ASSERT_TRUE(base.loaded);
        showFolder(4); // E:\Project\Day1\ holds takes 1 to 5
    }
    void showFolder(TYInt64 pathId)
    {
        folder.setPathId(pathId);
        model.updateModel(folder);
    }
    QString role(int row, int role) const { return model.index(row).data(role).toString(); }
    std::vector<TYInt64> selectedTakeIds() const
    {
        std::vector<TYDbTakeInfo> takes;
        EXPECT_TRUE(model.getSelectedTakes(takes));
        std::vector<TYInt64> ids;
        for (const TYDbTakeInfo& take : takes)
            ids.push_back(take.id);
        return ids;
    }
    std::vector<bool> selectedRoles() const
    {
        std::vector<bool> selected;
        for (int row = 0; row < model.rowCount(); ++row)
            selected.push_back(model.index(row).data(ListRole::Selected).toBool());
        return selected;
    }

    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    ClipDatabaseFolder folder{base.db};
    TakeModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy selectionChanges{&model, &MultiSelectableModel::selectedChanged};
};

} // namespace

TEST_F(TakeModelTest, RowsShowTheFolderTakesWithTheirTimecodesAtTheirOwnRates)
{
    struct Row {
        const char* start;
        const char* duration;
        const char* audio;
    };
    const Row rows[] = {
        {"01:00:00;00", "00:01:00;02", "2 channels"}, // 29.97 drop frame: 1800 frames skip two numbers
        {"01:00:00:01", "00:00:02:00", "1 channel"},  // 50p: the frame field counts pairs
        {"01:00:00:00", "00:00:10:00", "0 channels"}, // 50i counts at 25
        {"01:00:00:00", "00:01:00:00", "8 channels"}, // 25 with the drop flag set: no drop frame
        {"01:00:00;00", "00:01:00;02", "2 channels"}, // 59.94 drop frame, pairs
    };
    const std::vector<std::string> names = base.sqliteLines("SELECT name FROM takes WHERE path_id=4 ORDER BY id");
    ASSERT_EQ(model.rowCount(), int(std::size(rows)));
    ASSERT_EQ(names.size(), std::size(rows));
    for (int i = 0; i < model.rowCount(); ++i) {
        SCOPED_TRACE(names[size_t(i)]);
        EXPECT_EQ(role(i, ListRole::Name).toStdString(), names[size_t(i)]);
        EXPECT_EQ(role(i, ListRole::Start), rows[i].start);
        EXPECT_EQ(role(i, ListRole::Duration), rows[i].duration);
        EXPECT_EQ(role(i, ListRole::AudioChannels), rows[i].audio);
        EXPECT_EQ(model.index(i).data(ListRole::Thumbnail).toLongLong(), i + 1);
    }
    EXPECT_EQ(role(0, ListRole::Codec), "ProRes");
    EXPECT_EQ(role(2, ListRole::Codec), "DNxHD");
    EXPECT_EQ(role(0, ListRole::Fps), "29.97");
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());

    // QML and the sort proxy name the roles by these shared ids.
    const QHash<int, QByteArray> roles = model.roleNames();
    EXPECT_EQ(roles.value(257), "name");
    EXPECT_EQ(roles.value(264), "start");
    EXPECT_EQ(roles.value(266), "duration");
    EXPECT_EQ(roles.value(295), "pixelFormat");
}

TEST_F(TakeModelTest, TakesWithAJournalBesideThemAreMarkedForRecoveryAndFileTimesShow)
{
    const std::string day1 = base.folder / "e/Project/Day1/";
    std::filesystem::create_directories(day1);
    std::ofstream(day1 + "A001_C001.mov") << "media";
    std::ofstream(day1 + "A001_C002.mov_journal") << "journal";
    std::ofstream(day1 + "a001_C003_journal") << "not the take's name with the suffix";
    showFolder(4);
    const std::vector<bool> recover = {false, true, false, false, false};
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.index(row).data(ListRole::Recover).toBool(), recover[size_t(row)]) << row;
    EXPECT_TRUE(model.index(0).data(ListRole::DateModified).toDateTime().isValid());
    EXPECT_FALSE(role(0, ListRole::DateModifiedString).isEmpty());
    EXPECT_TRUE(model.index(1).data(ListRole::DateModified).toDateTime().isNull()); // no media file
    EXPECT_TRUE(role(1, ListRole::DateModifiedString).isEmpty());
}

TEST_F(TakeModelTest, TheSelectionKeepsItsOrderAndSurvivesAReloadOfTheTakesStillThere)
{
    model.handleClickByIndex(3);
    model.handleClickByIndex(1);
    model.handleClickByIndex(2);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{4, 2, 3}));
    EXPECT_EQ(model.currentIndex(), 3);
    EXPECT_EQ(selectedRoles(), (std::vector<bool>{false, true, true, true, false}));

    ASSERT_EQ(base.sqlite("DELETE FROM takes WHERE id=2"), "");
    selectionChanges.clear();
    showFolder(4);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{4, 3}));
    EXPECT_EQ(selectionChanges.count(), 3); // cleared once, then one per take restored

    model.handleClickByIndex(2); // take 4 again: deselected
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{3}));
    selectionChanges.clear();
    model.handleClickByIndex(-1);
    model.handleClickByIndex(model.rowCount());
    EXPECT_EQ(selectionChanges.count(), 0);
}

TEST_F(TakeModelTest, SingleSelectionKeepsOneTakeAndDoubleClickSelectsOnlyTheClickedOne)
{
    model.selectAll();
    model.selectAll();
    EXPECT_EQ(model.numSelected(), 5);
    model.handleDoubleClickByIndex(4);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{5}));

    model.handleClickByIndex(0);
    model.handleClickByIndex(2);
    selectionChanges.clear();
    model.setMultiSelect(false);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{3})); // the newest stays
    EXPECT_EQ(selectionChanges.count(), 1);
    model.handleClickByIndex(1);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{2}));
    model.selectAll();
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{2}));
    selectionChanges.clear();
    model.setMultiSelect(false);
    EXPECT_EQ(selectionChanges.count(), 0);

    model.handleDoubleClickByIndex(99); // outside the rows: only empties the selection
    EXPECT_EQ(model.numSelected(), 0);
    EXPECT_EQ(model.currentIndex(), -1);
    model.selectNone();
    EXPECT_EQ(selectionChanges.count(), 2);
}

TEST_F(TakeModelTest, TakesAddedRenamedAndRemovedChangeOnlyTheirRows)
{
    TakeItem item;
    item.info.id = 1;
    item.info.name = "elsewhere.mov";
    model.addTake(item); // listed already
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(role(0, ListRole::Name), "A001_C001.mov");

    struct Case {
        const char* name;
        const char* currentText;
    };
    const Case cases[] = {{"A001_C002.mov", "A001_C002"}, {" take.1.mxf\t", "take.1"}, {"E:\\a.b\\clip", "clip"},
                          {"dir/sub/Shot.MOV", "Shot"}};
    EXPECT_EQ(model.currentText(), "");
    model.handleClickByIndex(0);
    for (const Case& c : cases) {
        model.renameTake(1, c.name);
        EXPECT_EQ(model.currentText(), c.currentText) << c.name;
    }
    EXPECT_EQ(role(0, ListRole::Name), "dir/sub/Shot.MOV");

    item.info.id = 42;
    item.info.name = "new.mov";
    model.addTake(item);
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(role(5, ListRole::Name), "new.mov");

    model.handleClickByIndex(5);
    selectionChanges.clear();
    EXPECT_EQ(model.removeTake(1), 0);
    EXPECT_EQ(model.removeTake(1), -1);
    EXPECT_EQ(selectedTakeIds(), (std::vector<TYInt64>{42}));
    EXPECT_EQ(selectionChanges.count(), 0);

    std::vector<TYDbTakeInfo> all;
    model.getAllTakes(all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front().id, 2);
    EXPECT_EQ(all.back().id, 42);
}

TEST_F(TakeModelTest, AnEmptyFolderListsNoTakesAndItsSelectionStillAnnouncesItsChanges)
{
    model.handleClickByIndex(0);
    showFolder(1); // the drive root holds no takes
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.numSelected(), 0);
    QSignalSpy refreshes(&model, &QAbstractItemModel::dataChanged);
    selectionChanges.clear();
    model.selectNone();
    EXPECT_EQ(selectionChanges.count(), 1);
    EXPECT_EQ(refreshes.count(), 0); // no rows to name
}
