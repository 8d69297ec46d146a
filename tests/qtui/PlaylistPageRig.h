#pragma once
// The program's interface over a system of the test's own: its clip database in a fresh working
// folder, drive C that folder, one playback channel playing into an output without a card (or,
// on request, over fake capture and playback sides), main.qml shown, and the steps a test takes
// on its pages: find shown items by objectName, tap them, choose a file in the file chooser, open
// the playlist editor on a playlist made by FFmpeg. Every QML warning is caught.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "BayDrives.h"
#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "library/TessarayDriveDB.h"
#include "output/NoOutputStreamer.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/FileManager.h"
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
#include "utils/MediaCodes.h"
#include "videoio/VideoIOManager.h"

#include <QQuickItem>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class PlaylistPageRig : public ::testing::Test {
protected:
    PlaylistPageRig()
    {
        initEnumNameTables();
        opened = db.open(folder / "tessaray.db");
        ui.attachSystem(system);
        db.syncDrives();
        bays.bays = {{0, bay('c', "WORK", 0)}};
        ui.setDriveList(&bays);
        channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, &output, nullptr, &system.getDriveMgr(), &db,
                                       0, &ui);
    }
    ~PlaylistPageRig() override { page.view.reset(); }

    // The playlist "show" of three FFmpeg-made ProRes clips of 3, 4 and 5 frames in C:\lists\,
    // its file and its row (of the raster and rate codes given); the folder's id.
    TYInt64 makePlaylist(int32_t resolution = 8, int32_t frameRate = 2)
    {
        std::filesystem::create_directories(folder / "lists");
        const TYInt64 lists = db.addPath("C:\\lists\\", db.getDriveId('c'));
        EXPECT_NE(lists, 0);
        TYDbPlaylistInfo show;
        show.name = "show";
        show.path_id = lists;
        show.frame_rate = frameRate;
        show.resolution = resolution;
        show.pixel_format = TsyPixelFormat::YUV10;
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
    // The channel joins the UI manager, with the fake's sides when `fakeSides`.
    void addChannel(bool fakeSides = false)
    {
        if (fakeSides) {
            channel->setCaptureSide(&fake);
            channel->setPlaybackSide(&fake.playback);
        }
        ui.addChannel(channel);
    }
    bool load() { return page.load(ui); }
    // The channel joins, the interface starts and the play page shows `played` loaded.
    bool showOnPlayPage(const TessarayPlaylist::TPlaylist& played)
    {
        addChannel();
        ui.start();
        if (!load())
            return false;
        dismissPopups();
        return channel->playback()->loadPlaylist(played, 0, false, false, 0) &&
               processUntil([&] { return item("PlaybackView") != nullptr; });
    }
    // The playlist "show" of makePlaylist, loaded from its row and shown on the play page as
    // showOnPlayPage shows it; null when a step failed.
    TessarayPlaylist::TPlaylist playShow(int32_t resolution, int32_t frameRate)
    {
        makePlaylist(resolution, frameRate);
        TYDbPlaylistInfo show;
        TessarayPlaylist::TPlaylist played;
        if (db.findPlaylistByName("show", show))
            TessarayPlaylist::loadFromPlaylistInfo(db, show, played);
        return played && showOnPlayPage(played) ? played : nullptr;
    }
    QList<QQuickItem*> shown(const std::function<bool(QQuickItem*)>& wanted) const { return page.shown(wanted); }
    QQuickItem* item(const QString& name) const { return page.item(name); }
    bool tap(QQuickItem* target) const { return page.tap(target); }
    bool tap(const QString& name) const { return page.tap(name); }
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
    // The playlists tab over the playlist's folder, then its "edit": the editor's page.
    bool editShow(TYInt64 lists)
    {
        PlaylistsView& playlists = *channel->playlistManager()->playlistsView();
        playlists.update();
        playlists.selectDrive(db.getDriveId('c'));
        playlists.showPath(lists);
        if (!ui.clipManagerView()->open(1) || !processUntil([&] { return item("PlaylistManager") != nullptr; }))
            return false;
        const QList<QQuickItem*> found = shown([](QQuickItem* i) {
            return i->objectName() == "playlistItem" && i->property("playlistName").toString() == "show";
        });
        if (item("editPlaylistButton")->isEnabled() || !tap(found.value(0)) || !tap("editPlaylistButton"))
            return false;
        return processUntil([&] { return item("PlaylistEditorView") != nullptr; });
    }
    // Types the text into the page's timecode field and taps its button.
    bool enterTimecode(const QString& text)
    {
        QQuickItem* field = item("timecodeField");
        if (!field)
            return false;
        field->setProperty("text", text);
        return tap("goToTimecodeButton");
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
    VideoIOManager devices;
    TessaraySystem system{devices};
    TessarayDriveDB& db = system.getDriveDB();
    bool opened = false;
    BayDrives bays;
    NoOutputStreamer output{0, 0, 0, 0};
    ChannelSidesFake fake;
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    std::vector<TYInt64> takes; // of the playlist's clips, in order
    MainPageView page; // after the manager: its view goes first
};
