// The take list of the clip manager's browser: the current folder's takes sorted by name,
// reloaded as the operator changes folder, kept up to date by recorded, renamed and deleted
// takes, its selection as the clip manager reads it, and the list-or-grid choice.

#include "ExplorerRig.h"

#include "qtui/ui/clips/ClipManager.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <fstream>

namespace {

Names takeNames(const std::vector<TYDbTakeInfo>& takes)
{
    Names names;
    for (const TYDbTakeInfo& take : takes)
        names.push_back(take.name);
    return names;
}

TEST(ClipsViewTest, TheTakesOfTheCurrentFolderAreListedSortedByNameAndReloadedOncePerFolder)
{
    ExplorerRig rig;
    rig.view.update();
    EXPECT_EQ(rig.names(rig.takes()), Names{}); // the drive's root holds none

    QSignalSpy reloads{rig.takes(), &QAbstractItemModel::modelReset};
    rig.tap(rig.firstLevel(), "Project");
    EXPECT_EQ(rig.names(rig.takes()), (Names{"C003_C001.mov", "C003_C002.mov"}));
    EXPECT_EQ(reloads.count(), 1);
    rig.tap(rig.firstLevel(), "Other");
    EXPECT_EQ(rig.names(rig.takes()), Names{"D004_C001.mov"});
    EXPECT_EQ(reloads.count(), 2);

    rig.tap(rig.firstLevel(), "Project");
    rig.tap(rig.secondLevel(), "Day1");
    const Names day1{"A001_C001.mov", "A001_C002.mov", "a001_C003.mxf", "B002_C001.mov", "B002_C002.mov"};
    EXPECT_EQ(rig.names(rig.takes()), day1);
    // The database's rows in the database's order, whatever the list shows.
    EXPECT_EQ(takeNames(rig.view.allTakes()),
              rig.base.sqliteLines("SELECT name FROM takes WHERE path_id = 4 ORDER BY id"));
}

// A take whose file is on disk shows the file's time; one whose file is missing is listed all
// the same, without a time.
TEST(ClipsViewTest, TakesAreListedWithTheirFilesTimesOrWithoutWhenTheFileIsMissing)
{
    ExplorerRig rig;
    const std::filesystem::path project = std::filesystem::path(rig.base.folder.path()) / "e" / "Project";
    std::filesystem::create_directories(project);
    std::ofstream(project / "C003_C001.mov") << "x";
    rig.view.update();
    rig.tap(rig.firstLevel(), "Project");
    ASSERT_EQ(rig.takes()->rowCount(), 2);
    EXPECT_TRUE(rig.takes()->index(0, 0).data(ListRole::DateModified).toDateTime().isValid());
    EXPECT_FALSE(rig.takes()->index(1, 0).data(ListRole::DateModified).toDateTime().isValid());
}

// Only a take whose thumbnail the database holds as a picture says it has one, so that the page
// asks for no picture that is not there; a take added later says so too.
TEST(ClipsViewTest, TakesSayWhetherTheDatabaseHoldsAPictureOfThem)
{
    ExplorerRig rig;
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(rig.base.db.setThumbnail({6, picture}));
    rig.base.sqlite("INSERT INTO thumbnails VALUES (7, X'0102')");
    rig.base.sqlite("INSERT INTO takes (id, name, path_id) VALUES (11, 'b000.mov', 3), (12, 'b001.mov', 3)");
    ASSERT_TRUE(rig.base.db.setThumbnail({11, picture}));
    rig.view.update();
    rig.tap(rig.firstLevel(), "Project");
    for (const TYInt64 id : {11, 12}) {
        TYDbTakeInfo added;
        added.id = id;
        added.name = id == 11 ? "b000.mov" : "b001.mov";
        added.path_id = 3;
        rig.view.onTakeAdded(added);
    }
    ASSERT_EQ(rig.names(rig.takes()), (Names{"b000.mov", "b001.mov", "C003_C001.mov", "C003_C002.mov"}));
    std::vector<bool> has;
    for (int row = 0; row < rig.takes()->rowCount(); ++row)
        has.push_back(rig.takes()->index(row, 0).data(ListRole::HasThumbnail).toBool());
    EXPECT_EQ(has, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(rig.takes()->roleNames().value(ListRole::HasThumbnail), "hasThumbnail");
}

TEST(ClipsViewTest, AddedRenamedAndDeletedTakesOfTheFolderShowInSortedPlace)
{
    ExplorerRig rig;
    rig.view.update();
    rig.tap(rig.firstLevel(), "Project");
    rig.base.sqlite("INSERT INTO takes (id, name, path_id) VALUES (11, 'b000.mov', 3), (12, 'Z.mov', 5)");
    TYDbTakeInfo added;
    added.id = 11;
    added.name = "b000.mov";
    added.path_id = 3;
    rig.view.onTakeAdded(added);
    rig.view.onTakeAdded(added);
    TYDbTakeInfo elsewhere = added;
    elsewhere.id = 12;
    elsewhere.path_id = 5;
    rig.view.onTakeAdded(elsewhere);
    rig.view.onTakeRenamed(elsewhere);
    EXPECT_EQ(rig.names(rig.takes()), (Names{"b000.mov", "C003_C001.mov", "C003_C002.mov"}));

    added.name = "D.mov";
    rig.view.onTakeRenamed(added);
    EXPECT_EQ(rig.names(rig.takes()), (Names{"C003_C001.mov", "C003_C002.mov", "D.mov"}));
    rig.view.takeRenamed(6, "E.mov");
    EXPECT_EQ(rig.names(rig.takes()), (Names{"C003_C002.mov", "D.mov", "E.mov"}));

    rig.view.onTakeDeleted(12);
    rig.view.onTakeDeleted(11);
    EXPECT_EQ(rig.names(rig.takes()), (Names{"C003_C002.mov", "E.mov"}));
}

TEST(ClipsViewTest, TheSelectionIsReadInTheOrderTheTakesWereChosen)
{
    ExplorerRig rig;
    rig.openDay1();
    QSignalSpy changes{&rig.view, &ClipsView::selectedTakesChanged};
    rig.view.selectTake(5);
    rig.view.selectTake(1);
    rig.view.selectTake(99); // not listed
    EXPECT_EQ(takeNames(rig.view.selectedTakes()), (Names{"B002_C002.mov", "A001_C001.mov"}));
    EXPECT_EQ(changes.count(), 2);

    rig.view.selectOnlyTake(3);
    EXPECT_EQ(takeNames(rig.view.selectedTakes()), Names{"a001_C003.mxf"});
    rig.view.selectAll();
    EXPECT_EQ(rig.view.selectedTakes().size(), 5u);
    rig.view.selectNone();
    EXPECT_EQ(rig.view.selectedTakes().size(), 0u);

    // A reload keeps the selection of the takes still there.
    rig.view.selectTake(2);
    rig.view.update();
    EXPECT_EQ(takeNames(rig.view.selectedTakes()), Names{"A001_C002.mov"});
}

TEST(ClipsViewTest, TheListOrGridChoiceIsStoredAndAnnouncedOnEveryWrite)
{
    ExplorerRig rig;
    QSignalSpy changes{&rig.view, &ClipsView::isListViewChanged};
    EXPECT_FALSE(rig.view.isListView());
    rig.view.setProperty("isListView", false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(readPrefsValue("clips_listview", QVariant()).toString(), "false");
    rig.view.setProperty("isListView", true);
    EXPECT_TRUE(rig.view.isListView());
    EXPECT_TRUE(readPrefsBool("clips_listview", false));
    EXPECT_EQ(changes.count(), 2);
}

// The clip manager reads and changes what the operator sees through the view: a recorded take
// shows its drive and folder with the folder's takes, a new folder shows beside its siblings.
TEST(ClipsViewTest, TheClipManagerActsOnTheDrivesFoldersAndTakesTheViewShows)
{
    ExplorerRig rig;
    ClipManager manager{&rig.base.db, nullptr, nullptr, 1};
    manager.setClipBrowser(&rig.view);
    // As the interface routes the manager's folder changes to its views.
    QObject::connect(&manager, &ClipManager::pathAdded, &rig.view, &ClipsView::onPathAdded);
    rig.view.update();
    rig.view.selectDrive(2);
    rig.base.sqlite("INSERT INTO takes (id, name, path_id) VALUES (11, 'A000_C001.mov', 4)");

    manager.addRecordedTake(11, false);
    EXPECT_EQ(rig.view.path(), "E:\\Project\\Day1\\");
    EXPECT_EQ(rig.names(rig.firstLevel()), Names{"Day1"});
    EXPECT_EQ(rig.names(rig.takes()), (Names{"A000_C001.mov", "A001_C001.mov", "A001_C002.mov", "a001_C003.mxf",
                                             "B002_C001.mov", "B002_C002.mov"}));

    rig.view.upOneLevel();
    manager.createPath("Day0");
    EXPECT_EQ(rig.base.sqlite("SELECT parent_path_id FROM paths WHERE dirpath = '\\Project\\Day0\\'"), "3\n");
    EXPECT_EQ(rig.names(rig.secondLevel()), (Names{"Day0", "Day1"}));
}

} // namespace
