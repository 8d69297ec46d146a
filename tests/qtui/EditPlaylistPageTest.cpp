// The playlist editor's page as the program shows it, over the system's clip database: "edit" on
// a playlist of the playlists tab opens the editor's page with that playlist's assets, its save
// as and CSV export pick their files in the file chooser, which asks before it replaces a file,
// going back to the clip manager ends the edit, and the selected takes become a new playlist in
// the file the chooser names; all without a single QML warning.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "BayDrives.h"
#include "GuiTestSupport.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/DebugManager.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/FileManager.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"
#include "settings/EnumNameTables.h"
#include "settings/TessarayXMLConfig.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class EditPlaylistPageTest : public ::testing::Test {
protected:
    EditPlaylistPageTest()
    {
        initEnumNameTables();
        opened = db.open(folder / "tessaray.db");
        ui.attachSystem(system);
        db.syncDrives();
        bays.bays = {{0, bay('c', "WORK", 0)}};
        ui.setDriveList(&bays);
        channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &system.getDriveMgr(), &db,
                                       0, &ui);
        ui.addChannel(channel);
    }
    ~EditPlaylistPageTest() override { view.reset(); }

    // The playlist "show" of three FFmpeg-made ProRes clips of 3, 4 and 5 frames in C:\lists\,
    // its file and its row; the folder's id.
    TYInt64 makePlaylist()
    {
        std::filesystem::create_directories(folder / "lists");
        const TYInt64 lists = db.addPath("C:\\lists\\", db.getDriveId('c'));
        EXPECT_NE(lists, 0);
        TYDbPlaylistInfo show;
        show.name = "show";
        show.path_id = lists;
        show.frame_rate = 2;
        show.resolution = 8;
        show.duration = 12;
        std::vector<PlaylistClipEntry> clips;
        for (const auto& [name, frames] : {std::pair{"a.mov", 3}, std::pair{"b.mov", 4}, std::pair{"c.mov", 5}}) {
            EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i "
                                 "'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v " +
                                 std::to_string(frames) + " -c:v prores_ks -profile:v 0 " +
                                 shellQuote(folder / ("lists/" + std::string(name)))),
                      0);
            PlaylistClipEntry entry;
            entry.position = int64_t(clips.size());
            entry.take.name = name;
            entry.take.path_id = lists;
            entry.take.durationFrames = frames;
            EXPECT_TRUE(db.saveTake(entry.take, false));
            takes.push_back(entry.take.id);
            entry.fileName = "C:\\lists\\" + std::string(name);
            clips.push_back(entry);
        }
        EXPECT_EQ(writePlaylistXMLFile(folder / "lists/show.cpl", show, clips, {}), TSY_OK);
        EXPECT_TRUE(db.addPlaylist(show));
        return lists;
    }
    bool load()
    {
        view = std::make_unique<QQuickView>();
        view->rootContext()->setContextProperty("translator", &translator);
        view->rootContext()->setContextProperty("ui", &ui);
        view->setSource(QUrl("qrc:/qml/main.qml"));
        if (view->status() != QQuickView::Ready)
            return false;
        debug = std::make_unique<DebugManager>(view.get());
        view->rootContext()->setContextProperty("debug", debug.get());
        view->resize(1280, 720);
        view->show();
        return QTest::qWaitForWindowExposed(view.get(), int(kMustSucceedMs));
    }
    // The shown items of that name (delegates are no QObject children of the page), as the
    // next frame lays them out.
    QList<QQuickItem*> shown(const std::function<bool(QQuickItem*)>& wanted) const
    {
        view->grabWindow();
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (wanted(item))
                found << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(view->rootObject());
        return found;
    }
    QQuickItem* item(const QString& name) const
    {
        const QList<QQuickItem*> found = shown([&](QQuickItem* i) { return i->objectName() == name; });
        return found.size() == 1 ? found.front() : nullptr;
    }
    bool tap(QQuickItem* target)
    {
        if (!target || !target->isEnabled())
            return false;
        view->grabWindow();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        return true;
    }
    bool tap(const QString& name) { return tap(item(name)); }
    QStringList assetsShown() const
    {
        QStringList names;
        const QRegularExpression row(QStringLiteral("^playlistAsset\\d+$"));
        for (QQuickItem* asset : shown([&](QQuickItem* i) { return row.match(i->objectName()).hasMatch(); }))
            names << asset->property("assetName").toString();
        return names;
    }
    // Chooses `name` in the file chooser the page opened.
    bool choose(const QString& name)
    {
        if (!processUntil([&] { return item("FileManager") != nullptr; }))
            return false;
        ui.fileManager()->setFileName(name);
        return tap("acceptButton");
    }
    void dismissPopups()
    {
        while (PopupBox* box = ui.popupNotifier()->popup())
            box->close();
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    Translator translator;
    VideoIOManager devices;
    TessaraySystem system{devices};
    TessarayDriveDB& db = system.getDriveDB();
    bool opened = false;
    BayDrives bays;
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    std::vector<TYInt64> takes; // of the playlist's clips, in order
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<DebugManager> debug;
};

TEST_F(EditPlaylistPageTest, EditShowsThePlaylistsAssetsWhoseFilesComeFromTheChooser)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(db.getDriveId('c'), 0);
    ASSERT_NE(ui.playlistEditor(), nullptr);
    const TYInt64 lists = makePlaylist();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    PlaylistsView& playlists = *channel->playlistManager()->playlistsView();
    playlists.update();
    playlists.selectDrive(db.getDriveId('c'));
    playlists.showPath(lists);
    ASSERT_TRUE(ui.clipManagerView()->open(1));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistManager") != nullptr; }));

    // "edit" on the tab's one playlist: the editor's page with its three clips in order.
    const auto playlistItem = [&] {
        const QList<QQuickItem*> found = shown([](QQuickItem* i) {
            return i->objectName() == "playlistItem" && i->property("playlistName").toString() == "show";
        });
        return found.value(0);
    };
    EXPECT_FALSE(item("editPlaylistButton")->isEnabled());
    ASSERT_TRUE(tap(playlistItem()));
    ASSERT_TRUE(tap("editPlaylistButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistEditorView") != nullptr; }));
    EXPECT_EQ(item("playlistName")->property("text").toString(), "show");
    EXPECT_EQ(assetsShown(), (QStringList{"a.mov", "b.mov", "c.mov"}));
    EXPECT_EQ(ui.playlistEditor()->durationFrames(), 12u);

    // The CSV export goes where the chooser says; the same file again is replaced only once the
    // operator says yes.
    ASSERT_TRUE(tap("exportCsvButton"));
    ASSERT_TRUE(choose("list"));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistEditorView") != nullptr; }));
    const std::string csv = folder / "list.csv";
    EXPECT_EQ(readFileText(csv), "00:00:00:00,00:00:00:02\r\n00:00:00:03,00:00:00:06\r\n00:00:00:07,00:00:00:11\r\n");
    std::ofstream(csv) << "kept";
    ASSERT_TRUE(tap("exportCsvButton"));
    ASSERT_TRUE(choose("list"));
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "File already exists. Do you want to overwrite it?");
    EXPECT_EQ(readFileText(csv), "kept");
    EXPECT_NE(item("FileManager"), nullptr);
    ui.popupNotifier()->popup()->accept();
    ASSERT_TRUE(processUntil([&] { return item("PlaylistEditorView") != nullptr; }));
    EXPECT_EQ(readFileText(csv).substr(0, 25), "00:00:00:00,00:00:00:02\r\n");

    // Save as: a playlist file and row of the name chosen, beside the first.
    ASSERT_TRUE(tap("saveAsButton"));
    ASSERT_TRUE(choose("copy"));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistEditorView") != nullptr; }));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(folder / "copy.cpl")), 0);
    TYDbPlaylistInfo copy;
    EXPECT_TRUE(db.findPlaylistByName("copy", copy));
    EXPECT_EQ(copy.duration, 12u);

    // Back to the clip manager: the edit ends.
    ASSERT_TRUE(tap("playlistEditorBack"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.clipManagerView()));
    EXPECT_FALSE(ui.playlistEditor()->hasPlaylist());

    // Two takes chosen on the clips tab become a new playlist in the file the chooser names.
    ClipsView& clips = *channel->clipManager()->clipsView();
    clips.selectDrive(db.getDriveId('c'));
    clips.showPath(lists);
    clips.selectTake(takes[0]);
    clips.selectTake(takes[2]);
    ASSERT_TRUE(processUntil([&] { return item("newPlaylistButton") != nullptr; }));
    ASSERT_TRUE(tap("newPlaylistButton"));
    ASSERT_TRUE(processUntil([&] { return item("FileManager") != nullptr; }));
    EXPECT_EQ(item("acceptButton")->property("text").toString(), "ok");
    ASSERT_TRUE(choose("pair"));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistManager") != nullptr; }));
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(folder / "pair.cpl")), 0);
    TYDbPlaylistInfo pair;
    EXPECT_TRUE(db.findPlaylistByName("pair", pair));
    EXPECT_EQ(pair.duration, 8u);
    ui.stop();
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
