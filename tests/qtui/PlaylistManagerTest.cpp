// Playlists from the clip manager's selected takes and the playlist manager's actions on them,
// checked on disk, with xmllint, and in the clip database with the sqlite3 command line.

#include "ClipManagerRig.h"

#include "../support/RunTool.h"
#include "BayDrives.h"
#include "GuiTestSupport.h"
#include "PlaylistTaskWait.h"

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/PlaylistModel.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"
#include "settings/TessarayXMLConfig.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The GUI application comes before the clip manager's rig, which would otherwise make a plain one.
struct GuiFirst {
    QGuiApplication& app = guiApp();
};

class PlaylistManagerTest : public ::testing::Test, protected GuiFirst, protected ClipManagerRig {
protected:
    PlaylistManagerTest()
    {
        clips = addFolder("\\clips\\");
        browser.pathId = clips;
        fs::create_directories(folder / "clips");
        drives.bays = {{0, bay('c', "WORK", 0)}};
        playlists.setPopupNotifier(&popups);
        // The bays are read anew by the update; the drive's row then leads to its folder.
        view.update();
        view.selectDrive(driveC);
        view.showPath(clips);
        QObject::connect(&manager, &ClipManager::playlistTabRequested, [this] { ++tabRequests; });
    }
    void waitForTask() { ASSERT_TRUE(waitForPlaylistTask(playlists)); }
    // A take of `frames` frames of 720x576 at 25 (or 50) frames a second in C:\clips\, with its row.
    TYDbTakeInfo movie(const std::string& name, int frames, int rate = 25)
    {
        const std::string path = folder / ("clips/" + name);
        EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=720x576:rate=" +
                             std::to_string(rate) + ",noise=alls=20:allf=t' -frames:v " + std::to_string(frames) +
                             " -c:v v210 " + shellQuote(path)),
                  0);
        TYDbTakeInfo take;
        take.path_id = clips;
        take.name = name;
        take.fps = rate == 25 ? 2 : 5;
        take.resolution = rate == 25 ? 8 : 5; // PAL progressive, or (a different raster) 1080p
        take.pixelFormat = 2;
        take.durationFrames = frames;
        EXPECT_TRUE(db.saveTake(take, false));
        return take;
    }
    TYDbPlaylistInfo stored(const std::string& name)
    {
        TYDbPlaylistInfo playlist;
        EXPECT_TRUE(db.findPlaylistByName(name, playlist)) << name;
        return playlist;
    }
    std::string cpl(const std::string& name) const { return folder / ("clips/" + name + ".cpl"); }
    void selectPlaylist(const std::string& name)
    {
        PlaylistModel& model = *view.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(ListRole::Name).toString().toStdString() == name)
                return view.selectPlaylist(model.idAt(row));
        }
        ADD_FAILURE() << "no row " << name;
    }
    std::vector<std::string> listed() const { return roleTexts(*view.model(), ListRole::Name); }
    static std::vector<std::string> roleTexts(const QAbstractItemModel& model, int role)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(model.index(row, 0).data(role).toString().toStdString());
        return texts;
    }

    TYInt64 clips = 0;
    BayDrives drives;
    PlaylistManager playlists{db, drives, nullptr, 1};
    PlaylistsView& view = *playlists.playlistsView();
    QAbstractItemModelTester tester{view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester proxyTester{qobject_cast<QAbstractItemModel*>(view.playlistModel()),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    int tabRequests = 0;
    // The manager's media tasks open their own connections to the rig's database.
    TaskDatabaseScope tasks{folder / "tessaray.db", &attached};
};

TEST_F(PlaylistManagerTest, ThreeSelectedTakesBecomeAPlaylistFileAndItsRow)
{
    browser.selected = {movie("a.mov", 3), movie("b.mov", 4), movie("c.mov", 5)};
    manager.newPlaylistFromSelected(" C:\\clips\\show.cpl\t");
    EXPECT_EQ(popupText(), "");
    EXPECT_EQ(tabRequests, 1);
    EXPECT_EQ(sqlite("select name, fps, resolution, duration from playlists"), "show|2|8|12\n");
    EXPECT_EQ(sqlite("select dirpath from paths join playlists on playlists.path_id = paths.id"), "\\clips\\\n");
    const std::string written = fileText(cpl("show"));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(cpl("show"))), 0);
    EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(xpathText(cpl("show"), "string(/tessaray/playlist/name)"), "show");
    EXPECT_EQ(xpathText(cpl("show"), "count(//clip)"), "3");

    // The playlist manager lists it, with its length at its own rate.
    playlists.updateView();
    EXPECT_EQ(listed(), std::vector<std::string>{"show"});
    EXPECT_EQ(view.model()->index(0).data(ListRole::Duration).toString(), "00:00:00:12");

    // The same name again, in the file system or in the database, is refused and writes nothing.
    manager.newPlaylistFromSelected("C:\\clips\\show.cpl");
    EXPECT_EQ(popupText(), "Playlist show already exists");
    fs::create_directories(folder / "other");
    manager.newPlaylistFromSelected("C:\\other\\show.cpl");
    EXPECT_FALSE(fs::exists(folder / "other/show.cpl"));
    EXPECT_EQ(sqlite("select count(*) from playlists"), "1\n");
    EXPECT_EQ(fileText(cpl("show")), written);
    EXPECT_EQ(tabRequests, 1);
}

// "new from selected takes" sits on the playlists tab, which does not show the takes: it makes
// the playlist at the takes' own rate, whatever the channel plays, or says why it cannot.
TEST_F(PlaylistManagerTest, NewFromSelectedTakesMakesThePlaylistOrSaysWhyNot)
{
    QSignalSpy said{&popups, &PopupNotifier::popupChanged};
    browser.selected = {};
    EXPECT_FALSE(manager.prepareToAddSelectedToPlaylist());
    EXPECT_EQ(popupText(), "No takes are selected");
    manager.newPlaylistFromSelected("C:\\clips\\none.cpl");
    EXPECT_EQ(said.count(), 2);

    std::ofstream(folder / "clips/broken.mov") << "no movie";
    TYDbTakeInfo broken = movie("fine.mov", 2);
    broken.id = 0;
    broken.name = "broken.mov";
    ASSERT_TRUE(db.saveTake(broken, false));
    browser.selected = {movie("a.mov", 2), broken};
    EXPECT_FALSE(manager.prepareToAddSelectedToPlaylist());
    EXPECT_EQ(popupText(), "Clip broken.mov cannot be opened");
    EXPECT_EQ(said.count(), 3);

    browser.selected = {movie("b.mov", 3, 50), movie("c.mov", 4, 50)};
    ASSERT_TRUE(manager.prepareToAddSelectedToPlaylist());
    manager.newPlaylistFromSelected("C:\\clips\\fifty.cpl");
    EXPECT_EQ(said.count(), 3);
    EXPECT_EQ(sqlite("select name, fps, duration from playlists"), "fifty|5|7\n");
    EXPECT_EQ(tabRequests, 1);
}

TEST_F(PlaylistManagerTest, ANewPlaylistLeavesNoRowWithoutItsFileAndNoFileOutsideItsDrive)
{
    browser.selected = {movie("a.mov", 3)};
    // A folder that is not there: the file cannot be written and its row goes again.
    manager.newPlaylistFromSelected("C:\\nowhere\\lost.cpl");
    EXPECT_EQ(popupText(), "Could not create the playlist lost");
    EXPECT_EQ(sqlite("select count(*) from playlists"), "0\n");
    for (const char* path : {"C:\\clips\\..\\escape.cpl", "C:\\clips\\.cpl", "Q:\\clips\\q.cpl"}) {
        SCOPED_TRACE(path);
        manager.newPlaylistFromSelected(path);
        EXPECT_NE(popupText(), "");
    }
    EXPECT_FALSE(fs::exists(folder / "escape.cpl"));
    EXPECT_EQ(sqlite("select count(*) from playlists"), "0\n");
    // Takes that do not play alike make no playlist.
    browser.selected.push_back(movie("hd.mov", 2, 50));
    manager.newPlaylistFromSelected("C:\\clips\\mixed.cpl");
    EXPECT_EQ(popupText(), "Clips have different output settings");
    EXPECT_FALSE(fs::exists(cpl("mixed")));
    EXPECT_EQ(tabRequests, 0);
}

TEST_F(PlaylistManagerTest, TakesAppendedToAPlaylistGrowItsFileAndItsStoredDuration)
{
    browser.selected = {movie("a.mov", 3)};
    manager.newPlaylistFromSelected("C:\\clips\\show.cpl");
    ASSERT_EQ(sqlite("select duration from playlists"), "3\n");

    int chosen = 0;
    QObject::connect(&playlists, &PlaylistManager::playlistChosen, [&chosen] { ++chosen; });
    QObject::connect(&playlists, &PlaylistManager::playlistChosen, &manager, &ClipManager::addToExistingPlaylist);
    playlists.updateView();
    selectPlaylist("show");
    browser.selected = {movie("b.mov", 4), movie("c.mov", 5)};
    playlists.addTakesToPlaylist();
    ASSERT_EQ(chosen, 1);
    EXPECT_EQ(popupText(), "");
    EXPECT_EQ(tabRequests, 2);
    EXPECT_EQ(sqlite("select name, fps, duration from playlists"), "show|2|12\n");
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(cpl("show"))), 0);
    EXPECT_EQ(xpathText(cpl("show"), "count(//clip)"), "3");
    EXPECT_EQ(xpathText(cpl("show"), "string(/tessaray/playlist/duration)"), "12");

    // Another raster is refused and leaves file and row as they were.
    const std::string before = fileText(cpl("show"));
    browser.selected = {movie("hd.mov", 2, 50)};
    manager.addToExistingPlaylist(stored("show"));
    EXPECT_EQ(popupText(), "Failed to add clips to playlist because of different output settings");
    EXPECT_EQ(fileText(cpl("show")), before);
    EXPECT_EQ(sqlite("select duration from playlists"), "12\n");

    // A playlist whose file is gone has nothing to append to.
    fs::remove(cpl("show"));
    browser.selected = {movie("d.mov", 2)};
    manager.addToExistingPlaylist(stored("show"));
    EXPECT_EQ(popupText(), "Failed to add clips to playlist");
    EXPECT_FALSE(fs::exists(cpl("show")));
    EXPECT_EQ(tabRequests, 2);
}

TEST_F(PlaylistManagerTest, RenameMovesTheFileAndTheRowAndRefusesWhatWouldReplaceOrEscape)
{
    for (const char* name : {"show", "news"}) {
        browser.selected = {movie(std::string(name) + ".mov", 2)};
        manager.newPlaylistFromSelected(QString("C:\\clips\\%1.cpl").arg(name));
    }
    playlists.updateView();
    ASSERT_EQ(listed(), (std::vector<std::string>{"show", "news"}));
    selectPlaylist("show");
    const std::string news = fileText(cpl("news"));

    struct Refusal {
        const char* name;
        const char* popup;
    };
    for (const Refusal& refused : {Refusal{"a/b", "A name may not hold \"/\", \"\\\", \"..\" or control characters"},
                                   Refusal{"..", "A name may not hold \"/\", \"\\\", \"..\" or control characters"},
                                   Refusal{"news", "Cannot rename playlist show"}}) {
        SCOPED_TRACE(refused.name);
        playlists.renamePlaylist(refused.name);
        EXPECT_EQ(popupText(), refused.popup);
        EXPECT_EQ(sqlite("select name from playlists order by id"), "show\nnews\n");
        EXPECT_TRUE(fs::exists(cpl("show")));
        EXPECT_EQ(fileText(cpl("news")), news);
    }
    playlists.renamePlaylist("");
    EXPECT_EQ(sqlite("select name from playlists order by id"), "show\nnews\n");

    playlists.renamePlaylist("late");
    EXPECT_EQ(sqlite("select name from playlists order by id"), "late\nnews\n");
    EXPECT_FALSE(fs::exists(cpl("show")));
    EXPECT_TRUE(fs::exists(cpl("late")));
    // The file names the playlist by its new name, and keeps its clip.
    EXPECT_EQ(runTool("xmllint --xpath 'string(/tessaray/playlist/name)' " + shellQuote(cpl("late"))), "late\n");
    EXPECT_EQ(runTool("xmllint --xpath 'count(/tessaray/playlist/clips/clip)' " + shellQuote(cpl("late"))), "1\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"late", "news"}));
    EXPECT_EQ(roleTexts(*qobject_cast<QAbstractItemModel*>(view.playlistModel()), ListRole::Name),
              (std::vector<std::string>{"late", "news"}));
}

TEST_F(PlaylistManagerTest, PlayAndEditCheckTheFilesAndDeleteRemovesFileAndRow)
{
    for (const char* name : {"show", "news", "gone"}) {
        browser.selected = {movie(std::string(name) + ".mov", 2)};
        manager.newPlaylistFromSelected(QString("C:\\clips\\%1.cpl").arg(name));
    }
    playlists.updateView();
    std::vector<std::vector<TYDbPlaylistInfo>> played;
    std::vector<TYDbPlaylistInfo> edited;
    QObject::connect(&playlists, &PlaylistManager::playlistListSelected,
                     [&played](const std::vector<TYDbPlaylistInfo>& sent) { played.push_back(sent); });
    QObject::connect(&playlists, &PlaylistManager::playlistEditClicked,
                     [&edited](const TYDbPlaylistInfo& playlist) { edited.push_back(playlist); });

    selectPlaylist("show");
    EXPECT_TRUE(playlists.sendModelSelection());
    ASSERT_EQ(played.size(), 1u);
    ASSERT_EQ(played[0].size(), 1u);
    EXPECT_EQ(played[0][0].name, "show");
    playlists.editPlaylist();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].name, "show");

    // A file gone: nothing plays, and the operator's yes forgets only that playlist.
    fs::remove(cpl("gone"));
    selectPlaylist("gone");
    EXPECT_FALSE(playlists.sendModelSelection());
    EXPECT_FALSE(playlists.sendFolderPlaylists());
    EXPECT_EQ(played.size(), 1u);
    ASSERT_EQ(popupText(), "One of more playlists cannot be found. Remove?");
    popups.popup()->accept();
    EXPECT_EQ(sqlite("select name from playlists order by id"), "show\nnews\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"show", "news"}));

    // Deleted: the selected playlists' files and rows go, the others stay.
    QSignalSpy modes{&playlists, &PlaylistManager::processModeChanged};
    view.selectNone();
    selectPlaylist("news");
    playlists.deletePlaylists();
    EXPECT_EQ(playlists.processMode(), PlaylistManager::deleting);
    playlists.cancelProcess(); // a deletion cannot be cancelled
    waitForTask();
    EXPECT_EQ(sqlite("select name from playlists"), "show\n");
    EXPECT_FALSE(fs::exists(cpl("news")));
    EXPECT_TRUE(fs::exists(cpl("show")));
    EXPECT_EQ(listed(), std::vector<std::string>{"show"});
    EXPECT_EQ(playlists.processMode(), 0);
    EXPECT_EQ(modes.count(), 2);
}

// "edit" hands the selected playlist to the program's playlist editor, which loads its file.
TEST_F(PlaylistManagerTest, EditOpensTheSelectedPlaylistInTheEditor)
{
    browser.selected = {movie("a.mov", 3), movie("b.mov", 4)};
    manager.newPlaylistFromSelected("C:\\clips\\show.cpl");
    playlists.updateView();
    PlaylistEditor editor{&db, &popups};
    QObject::connect(&playlists, &PlaylistManager::playlistEditClicked, &editor, &PlaylistEditor::openPlaylist);
    selectPlaylist("show");
    playlists.editPlaylist();
    ASSERT_TRUE(editor.hasPlaylist());
    EXPECT_EQ(editor.playlistName(), "show");
    EXPECT_EQ(editor.getPlaylist()->getNumClips(), 2u);
    EXPECT_EQ(editor.durationFrames(), 7u);
}

// The scan runs in the background: playlist files not known yet get rows, rows whose files are
// gone go, and the list follows; a second scan or a deletion waits for its end.
TEST_F(PlaylistManagerTest, TheScanBringsTheRowsInLineWithThePlaylistFiles)
{
    browser.selected = {movie("a.mov", 3)};
    manager.newPlaylistFromSelected("C:\\clips\\gone.cpl");
    TYDbPlaylistInfo found;
    found.name = "found";
    found.frame_rate = 2;
    ASSERT_EQ(writePlaylistXMLFile(cpl("found"), found, {}, {}), TSY_OK);
    fs::remove(cpl("gone"));
    playlists.updateView();
    ASSERT_EQ(listed(), std::vector<std::string>{"gone"});
    playlists.scanForPlaylists();
    EXPECT_EQ(playlists.processMode(), PlaylistManager::scanning);
    selectPlaylist("gone");
    playlists.deletePlaylists();
    playlists.scanForPlaylists();
    waitForTask();
    EXPECT_EQ(sqlite("select name from playlists"), "found\n");
    EXPECT_EQ(listed(), std::vector<std::string>{"found"});
    EXPECT_EQ(playlists.processProgress(), 0.0);

    // Without a current folder there is nothing to scan.
    view.setCurrentPathId(0);
    playlists.scanForPlaylists();
    EXPECT_EQ(playlists.processMode(), PlaylistManager::noProcess);
}

// A scan from the drive's root leaves the tab showing what it found: the root's playlists and
// the folders that now hold playlists, not the empty folder it forgot, without the operator
// opening a folder first.
TEST_F(PlaylistManagerTest, AScanAtTheDriveRootShowsTheFoldersAndPlaylistsItFound)
{
    TYDbPlaylistInfo found;
    found.frame_rate = 2;
    fs::create_directories(folder / "found");
    for (const char* name : {"top", "found/deep"}) {
        found.name = fs::path(name).filename();
        ASSERT_EQ(writePlaylistXMLFile(folder / (std::string(name) + ".cpl"), found, {}, {}), TSY_OK);
    }
    view.upOneLevel();
    ASSERT_TRUE(view.isCurrentPathDriveRoot());
    ASSERT_EQ(listed(), std::vector<std::string>{});
    playlists.scanForPlaylists();
    waitForTask();
    EXPECT_EQ(sqlite("select name from playlists order by name"), "deep\ntop\n");
    EXPECT_EQ(listed(), std::vector<std::string>{"top"});
    EXPECT_EQ(roleTexts(*qobject_cast<QAbstractItemModel*>(view.pathModel()), ListRole::Name),
              std::vector<std::string>{"found"});
}

TEST_F(PlaylistManagerTest, TheLayoutChoiceIsStored)
{
    QSignalSpy changed{&view, &PlaylistsView::isListViewChanged};
    view.setIsListView(true);
    EXPECT_TRUE(view.isListView());
    EXPECT_TRUE(readPrefsBool("playlists_listview", false));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
