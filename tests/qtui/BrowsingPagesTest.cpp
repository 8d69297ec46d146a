// The pages of clip browsing and of the projects, loaded as the program loads them and worked by
// taps: without a single QML warning, the clips page goes down the drives and folders of the
// clip database and shows each take's name, timecodes and thumbnail, asking for no thumbnail the
// database does not hold; its buttons reach the clip manager through the name dialog; the tabs
// whose pages are not there cannot be chosen; and the project page adds, reorders and assigns
// the projects of the UI manager.

#include "../support/TempFolder.h"
#include "ClipManagerRig.h"
#include "ExplorerRig.h"
#include "GuiTestSupport.h"
#include "PlaylistTaskWait.h"

#include "qtui/TabController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/models/ProjectModel.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"
#include "settings/TessarayXMLConfig.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// The thumbnails the page asks for, each a small red picture. Asked on the image threads.
class AskedThumbnails final : public QQuickImageProvider {
public:
    AskedThumbnails() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize*, const QSize&) override
    {
        std::lock_guard lock(m_lock);
        m_asked.insert(id);
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture;
    }
    std::set<QString> asked() const
    {
        std::lock_guard lock(m_lock);
        return m_asked;
    }

private:
    mutable std::mutex m_lock;
    std::set<QString> m_asked;
};

class BrowsingPagesTest : public ::testing::Test {
protected:
    // Shows the page qrc:/qml/<file> with those properties, `ui` as the program's UI manager.
    bool showPage(const QString& file, const QVariantMap& properties, QObject* ui = nullptr)
    {
        view = std::make_unique<QQuickView>();
        thumbnails = new AskedThumbnails; // the engine's
        view->engine()->addImageProvider("thumbnails", thumbnails);
        view->rootContext()->setContextProperty("ui", ui);
        view->setInitialProperties(properties);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 720);
        view->setSource(QUrl("qrc:/qml/" + file));
        if (view->status() != QQuickView::Ready)
            return false;
        view->show();
        return QTest::qWaitForWindowExposed(view.get(), int(kMustSucceedMs));
    }
    // The shown items of that name (delegates are no QObject children of the page), laid out as
    // the next frame shows them.
    QList<QQuickItem*> shown(const QString& objectName) const
    {
        view->grabWindow();
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == objectName)
                found << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(view->rootObject());
        return found;
    }
    // The shown item of that name whose property `property` reads `value`; null when none.
    QQuickItem* shownWith(const QString& objectName, const char* property, const QString& value) const
    {
        for (QQuickItem* item : shown(objectName)) {
            if (item->property(property).toString() == value)
                return item;
        }
        return nullptr;
    }
    QQuickItem* button(const QString& objectName) const
    {
        const QList<QQuickItem*> found = shown(objectName);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // A tap on the item's centre; false when it is missing, or disabled and `evenDisabled` is not
    // given.
    bool tap(QQuickItem* item, bool evenDisabled = false)
    {
        if (!item || (!item->isEnabled() && !evenDisabled))
            return false;
        view->grabWindow();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    // Answers the page's name dialog with `text`, as the operator types it.
    bool answer(const QString& text)
    {
        QQuickItem* field = button("textField");
        if (!field)
            return false;
        field->setProperty("text", text);
        return tap(button("acceptButton"));
    }
    QStringList texts(const QString& objectName, const char* property) const
    {
        QStringList found;
        for (QQuickItem* item : shown(objectName))
            found << item->property(property).toString();
        return found;
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    AskedThumbnails* thumbnails = nullptr;
    std::unique_ptr<QQuickView> view;
};

// A UI manager with one channel, which has neither an input nor a clip manager, and the
// projects of its own clip database, in a working folder of its own.
struct OneChannel {
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    UIManager ui;
    ChannelUIManager* channel =
        new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    OneChannel() { ui.addChannel(channel); }
};

// A take of the fixture's folder E:\Project\Day1\ as the page shows it.
struct ShownTake {
    const char* name;
    const char* start;
    const char* duration;
};

TEST_F(BrowsingPagesTest, TheClipsPageGoesDownTheFoldersAndShowsEachTakesFacts)
{
    ExplorerRig rig;
    ClipManager manager{&rig.base.db, nullptr, nullptr, 1};
    manager.setClipBrowser(&rig.view);
    QObject::connect(&manager, &ClipManager::pathRenamed, &rig.view, &ClipsView::onPathRenamed);
    std::filesystem::create_directories(rig.base.folder / "e/Project/Day1");
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(rig.base.db.setThumbnail({1, picture}));
    ASSERT_TRUE(rig.base.db.setThumbnail({4, picture}));
    rig.view.update();
    // What the page itself warns of (the clip manager warns that it has no drive manager).
    const qsizetype before = catcher.warnings().size();
    ASSERT_TRUE(showPage("ClipManager/ClipsBrowser.qml",
                         {{"clipManager", QVariant::fromValue<QObject*>(&manager)},
                          {"clipsView", QVariant::fromValue<QObject*>(&rig.view)}}));

    // Both drives, each named by its letter; the recording drive's top folders.
    EXPECT_EQ(texts("driveRow", "diskPath"), (QStringList{"E:\\", "F:\\"}));
    EXPECT_EQ(texts("folderRow", "folderName"), (QStringList{"Other", "Project"}));
    ASSERT_TRUE(tap(shownWith("driveRow", "diskPath", "F:\\")));
    EXPECT_EQ(rig.view.currentDriveId(), 2);
    EXPECT_EQ(texts("folderRow", "folderName"), QStringList{"Show"});
    EXPECT_EQ(texts("takeItem", "takeName"), QStringList{});
    ASSERT_TRUE(tap(shownWith("driveRow", "diskPath", "E:\\")));
    ASSERT_TRUE(tap(shownWith("folderRow", "folderName", "Project")));
    ASSERT_TRUE(tap(shownWith("folderRow", "folderName", "Day1")));
    EXPECT_EQ(button("pathText")->property("text").toString(), "E:\\Project\\Day1\\");

    // The grid, then the list: every take of the folder with its timecodes at its own rate.
    const ShownTake day1[] = {
        {"A001_C001.mov", "01:00:00;00", "00:01:00;02"}, {"A001_C002.mov", "01:00:00:01", "00:00:02:00"},
        {"a001_C003.mxf", "01:00:00:00", "00:00:10:00"}, {"B002_C001.mov", "01:00:00:00", "00:01:00:00"},
        {"B002_C002.mov", "01:00:00;00", "00:01:00;02"},
    };
    QStringList names, starts, durations;
    for (const ShownTake& take : day1) {
        names << take.name;
        starts << take.start;
        durations << take.duration;
    }
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list" : "grid");
        EXPECT_EQ(rig.view.isListView(), list);
        EXPECT_NE(button(list ? "takeRows" : "takeGrid"), nullptr);
        EXPECT_EQ(texts("takeItem", "takeName"), names);
        EXPECT_EQ(texts("takeItem", "startText"), starts);
        EXPECT_EQ(texts("takeItem", "durationText"), durations);
        if (!list) {
            ASSERT_TRUE(tap(button("listViewButton")));
        }
    }
    // Only the takes with a thumbnail were asked for theirs.
    ASSERT_TRUE(processUntil([&] { return thumbnails->asked().size() == 2; }));
    EXPECT_EQ(thumbnails->asked(), (std::set<QString>{"1", "4"}));

    // Taps choose takes; all and none.
    ASSERT_TRUE(tap(shownWith("takeItem", "takeName", "B002_C001.mov")));
    ASSERT_TRUE(tap(shownWith("takeItem", "takeName", "A001_C002.mov")));
    EXPECT_EQ(rig.view.selectedTakes().size(), 2u);
    EXPECT_FALSE(button("renameTakeButton")->isEnabled());
    // The selected takes can be copied while no background process runs.
    ASSERT_NE(button("copyTakesButton"), nullptr);
    EXPECT_TRUE(button("copyTakesButton")->isEnabled());
    ASSERT_TRUE(tap(button("selectAllButton")));
    EXPECT_EQ(rig.view.selectedTakes().size(), 5u);
    ASSERT_TRUE(tap(button("selectNoneButton")));
    EXPECT_EQ(rig.view.selectedTakes().size(), 0u);
    EXPECT_FALSE(button("copyTakesButton")->isEnabled());

    // A folder renamed through the name dialog, which starts from the folder's name.
    ASSERT_TRUE(tap(button("renameFolderButton")));
    EXPECT_EQ(button("textField")->property("text").toString(), "Day1");
    ASSERT_TRUE(answer("Day2"));
    EXPECT_EQ(rig.base.sqlite("SELECT dirpath FROM paths WHERE id = 4"), "\\Project\\Day2\\\n");
    EXPECT_EQ(button("pathText")->property("text").toString(), "E:\\Project\\Day2\\");
    EXPECT_EQ(shown("textBox"), QList<QQuickItem*>{});

    view.reset();
    EXPECT_EQ(catcher.warnings().mid(before), QStringList());
}

// The tab pages: each tab is shown, only those with a page can be chosen, and the clip
// manager's tabs load their clips and playlists pages for the channel (which has no clip
// manager here).
TEST_F(BrowsingPagesTest, OnlyTheTabsWithAPageCanBeChosen)
{
    OneChannel rig;
    UIManager& ui = rig.ui;
    ChannelUIManager* channel = rig.channel;
    struct Case {
        QString page;
        QString tabPage;
        std::vector<bool> withPage; // of each tab
        QString secondTabPage; // empty when the second tab has none
    };
    for (const Case& c : {Case{"ClipManagerView.qml", "ClipManager", {true, true}, "PlaylistManager"},
                          Case{"ProjectManagerView.qml", "ProjectAssignmentView",
                               {true, true, true, true, true, true, true, true, true}, "Projects"}}) {
        SCOPED_TRACE(c.page.toStdString());
        TabController controller(&ui);
        ASSERT_TRUE(showPage(c.page, {{"controller", QVariant::fromValue<QObject*>(&controller)},
                                      {"channel", QVariant::fromValue<QObject*>(channel)}},
                             &ui));
        EXPECT_EQ(view->rootObject()->objectName() + ".qml", c.page);
        EXPECT_EQ(shown(c.tabPage).size(), 1);
        std::vector<bool> enabled;
        for (size_t i = 0; i < c.withPage.size(); ++i)
            enabled.push_back(button("tab" + QString::number(i)) && button("tab" + QString::number(i))->isEnabled());
        EXPECT_EQ(enabled, c.withPage);
        ASSERT_TRUE(tap(button("tab1"), true));
        if (c.secondTabPage.isEmpty()) {
            EXPECT_EQ(controller.currentIndex(), 0);
            EXPECT_EQ(shown(c.tabPage).size(), 1);
        } else {
            EXPECT_EQ(controller.currentIndex(), 1);
            EXPECT_EQ(shown(c.secondTabPage).size(), 1);
            EXPECT_EQ(shown(c.tabPage).size(), 0);
        }
    }
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The playlists tab of a channel over the system's drives: the current folder's playlists are
// listed, renamed through the name dialog and deleted once the operator says yes, on disk and
// in the clip database.
TEST_F(BrowsingPagesTest, ThePlaylistsTabListsRenamesAndDeletesTheFoldersPlaylists)
{
    ClipManagerRig clips;
    BayDrives bays;
    bays.bays = {{0, bay('c', "WORK", 0)}};
    UIManager ui;
    ui.setDriveList(&bays);
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &clips.driveList, &clips.db,
                                         0, &ui);
    ui.addChannel(channel);
    ASSERT_NE(channel->playlistManager(), nullptr);
    const TYInt64 folder = clips.addFolder("\\lists\\");
    std::filesystem::create_directories(clips.folder / "lists");
    TYDbPlaylistInfo show;
    show.name = "show";
    show.path_id = folder;
    show.frame_rate = 2;
    show.resolution = 1;
    show.duration = 250;
    ASSERT_TRUE(clips.db.addPlaylist(show));
    const std::string file = clips.folder / "lists/show.cpl";
    ASSERT_EQ(writePlaylistXMLFile(file, show, {}, {}), TSY_OK);
    PlaylistsView& lists = *channel->playlistManager()->playlistsView();
    lists.update();
    lists.selectDrive(clips.driveC);
    lists.showPath(folder);

    const qsizetype before = catcher.warnings().size();
    TabController controller(&ui);
    controller.setCurrentIndex(1);
    ASSERT_TRUE(showPage("ClipManagerView.qml", {{"controller", QVariant::fromValue<QObject*>(&controller)},
                                                 {"channel", QVariant::fromValue<QObject*>(channel)}},
                         &ui));
    EXPECT_EQ(shown("PlaylistManager").size(), 1);
    EXPECT_EQ(texts("playlistItem", "playlistName"), QStringList{"show"});
    EXPECT_EQ(texts("playlistItem", "durationText"), QStringList{"00:00:10:00"});
    EXPECT_FALSE(button("renamePlaylistButton")->isEnabled());

    ASSERT_TRUE(tap(shownWith("playlistItem", "playlistName", "show")));
    ASSERT_TRUE(tap(button("renamePlaylistButton")));
    EXPECT_EQ(button("textField")->property("text").toString(), "show");
    ASSERT_TRUE(answer("late"));
    EXPECT_EQ(clips.sqlite("select name, duration from playlists"), "late|250\n");
    EXPECT_TRUE(std::filesystem::exists(clips.folder / "lists/late.cpl"));
    EXPECT_EQ(texts("playlistItem", "playlistName"), QStringList{"late"});

    ASSERT_TRUE(tap(button("deletePlaylistsButton")));
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "Are you sure you want to delete selected playlists?");
    const TaskDatabaseScope tasks{clips.folder / "tessaray.db", &clips.attached};
    ui.popupNotifier()->popup()->accept();
    ASSERT_TRUE(waitForPlaylistTask(*channel->playlistManager()));
    EXPECT_EQ(clips.sqlite("select count(*) from playlists"), "0\n");
    EXPECT_FALSE(std::filesystem::exists(clips.folder / "lists/late.cpl"));
    EXPECT_EQ(texts("playlistItem", "playlistName"), QStringList{});
    EXPECT_TRUE(button("scanPlaylistsButton")->isEnabled());

    view.reset();
    EXPECT_EQ(catcher.warnings().mid(before), QStringList());
}

TEST_F(BrowsingPagesTest, TheProjectPageAddsMovesAndAssignsTheProjects)
{
    OneChannel rig;
    UIManager& ui = rig.ui;
    ChannelUIManager* channel = rig.channel;
    ASSERT_TRUE(ui.addProject("News"));
    ASSERT_TRUE(showPage("ProjectAssignmentView.qml", {{"channel", QVariant::fromValue<QObject*>(channel)}}, &ui));
    ProjectModel& projects = *ui.projectModel();
    const auto names = [&] { return texts("projectRow", "projectName"); };
    const QStringList before = names();
    ASSERT_EQ(before.size(), projects.count());
    EXPECT_EQ(before.back(), "News");

    // Added at the end under the name the dialog offers, or one the operator types.
    ASSERT_TRUE(tap(button("addProjectButton")));
    EXPECT_EQ(button("textField")->property("text").toString(), ui.genereateProjectName("project"));
    ASSERT_TRUE(answer("Sport"));
    EXPECT_EQ(names(), QStringList(before) << "Sport");

    // Chosen, moved up above News, renamed, and given to the channel.
    EXPECT_FALSE(button("moveUpButton")->isEnabled());
    ASSERT_TRUE(tap(shownWith("projectRow", "projectName", "Sport")));
    EXPECT_FALSE(button("moveDownButton")->isEnabled());
    ASSERT_TRUE(tap(button("moveUpButton")));
    QStringList moved = before;
    moved.insert(moved.size() - 1, "Sport");
    EXPECT_EQ(names(), moved);
    ASSERT_TRUE(tap(button("renameProjectButton")));
    EXPECT_EQ(button("textField")->property("text").toString(), "Sport");
    ASSERT_TRUE(answer("Sports"));
    moved[moved.size() - 2] = "Sports";
    EXPECT_EQ(names(), moved);
    ASSERT_TRUE(tap(button("assignProjectButton")));
    EXPECT_EQ(channel->projectName(), "Sports");
    EXPECT_TRUE(shownWith("projectRow", "projectName", "Sports")->property("assigned").toBool());

    // Deleted: the channel goes back to the first project.
    ASSERT_TRUE(tap(button("deleteProjectButton")));
    EXPECT_EQ(names(), QStringList(before));
    view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
