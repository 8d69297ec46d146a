// The playlist editor's asset pages as the program shows them, over the system's clip database
// and a channel that plays into an output of its own clock: the add-asset page hands the takes
// chosen on it to the editor and goes back to it; the edit-asset page plays the edited playlist
// cued at the asset, its marks (or points typed as the clip's timecodes) become the asset's in and
// out as the editor shows them, and going back unloads the channel; all without a single QML
// warning.

#include "PlaylistPageRig.h"

#include "qtui/EditAssetController.h"
#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/playback/PlaybackManager.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class AssetPagesTest : public PlaylistPageRig {
protected:
    AssetPagesTest() { addChannel(); }

    // Three FFmpeg-made ProRes takes of 10 frames each in C:\clips\ (in `clipTakes`) and
    // the playlist "show" of the first one; the folder's id.
    TYInt64 makeTakes()
    {
        std::filesystem::create_directories(folder / "clips");
        const TYInt64 clips = db.addPath("C:\\clips\\", db.getDriveId('c'));
        EXPECT_NE(clips, 0);
        for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
            EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i "
                                 "'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 10 "
                                 "-c:v prores_ks -profile:v 0 " +
                                 shellQuote(folder / ("clips/" + std::string(name)))),
                      0);
            TYDbTakeInfo take;
            take.name = name;
            take.path_id = clips;
            take.durationFrames = 10;
            EXPECT_TRUE(db.saveTake(take, false));
            clipTakes.push_back(take);
        }
        show.name = "show";
        show.path_id = clips;
        show.frame_rate = 2;
        show.resolution = 8;
        show.pixel_format = TsyPixelFormat::YUV10;
        show.duration = 10;
        PlaylistClipEntry first;
        first.position = 0;
        first.take = clipTakes[0];
        first.fileName = "C:\\clips\\a.mov";
        EXPECT_EQ(writePlaylistXMLFile(folder / "clips/show.cpl", show, {first}, {}), TSY_OK);
        EXPECT_TRUE(db.addPlaylist(show));
        return clips;
    }
    // Numbered PNG stills in C:\stills\shot\, a take each; the folder's id.
    TYInt64 makeStills()
    {
        std::filesystem::create_directories(folder / "stills/shot");
        const TYInt64 stills = db.addPath("C:\\stills\\shot\\", db.getDriveId('c'));
        EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i "
                             "'mandelbrot=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 3 -start_number 1 " +
                             shellQuote(folder / "stills/shot/shot%04d.png")),
                  0);
        for (const char* name : {"shot0001.png", "shot0002.png", "shot0003.png"}) {
            TYDbTakeInfo take;
            take.name = name;
            take.path_id = stills;
            take.durationFrames = 1;
            EXPECT_TRUE(db.saveTake(take, false));
        }
        return stills;
    }
    bool pageShown(const char* name) const { return page.showsItem(name); }
    // What the editor's clip model holds of a row, by the role's QML name.
    QVariant assetValue(int row, const char* role) const
    {
        PlaylistClipModel& model = *ui.playlistEditor()->clipModel();
        return model.data(model.index(row), model.roleNames().key(role));
    }
    QString asset(int row, const char* role) const { return assetValue(row, role).toString(); }
    QStringList assetNames() const
    {
        QStringList names;
        for (int row = 0; row < ui.playlistEditor()->clipModel()->rowCount(); ++row)
            names << asset(row, "name");
        return names;
    }
    // Taps the transport button, then runs the events until the clip's timecode is at `frame`.
    bool stepTo(const char* button, uint frame)
    {
        PlaybackManager& playback = *channel->playback();
        return tap(button) && processUntil([&] { return playback.clipCurrentTimecodeFrames() == frame; });
    }
    int drivesShown() const
    {
        return qobject_cast<QAbstractItemModel*>(channel->clipManager()->clipsView()->driveModel())->rowCount();
    }
    // The editor's page on the playlist "show", opened as the playlists tab's "edit" opens it.
    bool openEditor()
    {
        ui.playlistEditor()->openPlaylist(show);
        return ui.editPlaylistView()->open(0) && pageShown("PlaylistEditorView");
    }
    bool showFolder(TYInt64 pathId)
    {
        ClipsView& clips = *channel->clipManager()->clipsView();
        clips.selectDrive(db.getDriveId('c'));
        clips.showPath(pathId);
        return clips.currentPathId() == pathId;
    }

    std::vector<TYDbTakeInfo> clipTakes;
    TYDbPlaylistInfo show;
};

TEST_F(AssetPagesTest, AddedTakesJoinThePlaylistAndAnAssetsMarksReachTheEditor)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(db.getDriveId('c'), 0);
    const TYInt64 clips = makeTakes();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    ASSERT_TRUE(openEditor());
    ASSERT_EQ(assetNames(), QStringList{"a.mov"});

    // The page reads the drives afresh whenever it comes to the top: pushed, and returned to.
    bays.bays[1] = bay('e', "MEDIA", 0);
    ASSERT_TRUE(tap("addAssetButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.addAssetView()));
    ASSERT_TRUE(pageShown("AddAssetView"));
    EXPECT_EQ(drivesShown(), 2);
    ASSERT_TRUE(ui.messageLogView()->open());
    bays.bays.erase(1);
    ui.switchBack();
    ASSERT_TRUE(pageShown("AddAssetView"));
    EXPECT_EQ(drivesShown(), 1);

    // Two takes chosen on the page come after the playlist's one.
    EXPECT_FALSE(item("addSelectedAssetsButton")->isEnabled());
    ASSERT_TRUE(showFolder(clips));
    channel->clipManager()->clipsView()->selectTake(clipTakes[1].id);
    channel->clipManager()->clipsView()->selectTake(clipTakes[2].id);
    ASSERT_TRUE(tap("addSelectedAssetsButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    ASSERT_TRUE(pageShown("PlaylistEditorView"));
    EXPECT_EQ(assetNames(), (QStringList{"a.mov", "b.mov", "c.mov"}));
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);

    // Edit the second asset: the channel plays the editor's playlist, cued at it, in edit mode.
    const QString originalIn = asset(1, "start");
    const QString originalOut = asset(1, "end");
    EXPECT_FALSE(item("editAssetButton")->isEnabled());
    ASSERT_TRUE(tap("playlistAsset1"));
    ASSERT_TRUE(tap("editAssetButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editAssetView()));
    ASSERT_TRUE(pageShown("EditAssetView"));
    PlaybackManager& playback = *channel->playback();
    EXPECT_TRUE(playback.isLoaded());
    EXPECT_TRUE(playback.isEditMode());
    EXPECT_EQ(playback.numClips(), 3u);
    EXPECT_EQ(playback.currentClipIndex(), 1u);
    EXPECT_EQ(playback.file(), "b.mov");
    ASSERT_NE(item("editedAssetIn"), nullptr);
    EXPECT_EQ(item("editedAssetIn")->property("timecode").toString(), originalIn);

    // Marks after steps: the page shows them at once, the editor's page after back.
    ASSERT_TRUE(processUntil([&] { return playback.isPaused(); })) << "cued on the asset's first frame";
    ASSERT_TRUE(stepTo("stepForwardButton", 1));
    ASSERT_TRUE(stepTo("stepForwardButton", 2));
    ASSERT_TRUE(tap("markInButton"));
    ASSERT_TRUE(stepTo("goToEndButton", 9));
    ASSERT_TRUE(stepTo("stepReverseButton", 8));
    ASSERT_TRUE(tap("markOutButton"));
    EXPECT_EQ(item("editedAssetIn")->property("timecode").toString(), "00:00:00:02");
    EXPECT_EQ(item("editedAssetOut")->property("timecode").toString(), "00:00:00:08");
    EXPECT_NE(originalOut, "00:00:00:08");

    // Points typed as the clip's timecodes: one past the clip's end is refused and changes
    // nothing; then both are taken.
    const auto typePoints = [&](const char* in, const char* out) {
        item("clipInField")->setProperty("text", QString::fromLatin1(in));
        item("clipOutField")->setProperty("text", QString::fromLatin1(out));
        return tap("setClipInOutButton");
    };
    ASSERT_TRUE(typePoints("00:00:00:01", "00:00:00:10"));
    EXPECT_TRUE(page.showsItem("clipPointsRefusal"));
    EXPECT_EQ(item("editedAssetOut")->property("timecode").toString(), "00:00:00:08");
    ASSERT_TRUE(typePoints("00:00:00:03", "00:00:00:07"));
    EXPECT_EQ(item("editedAssetIn")->property("timecode").toString(), "00:00:00:03");
    EXPECT_EQ(item("editedAssetOut")->property("timecode").toString(), "00:00:00:07");

    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    ASSERT_TRUE(pageShown("PlaylistEditorView"));
    EXPECT_TRUE(playback.isUnloaded());
    EXPECT_EQ(asset(1, "start"), "00:00:00:03");
    EXPECT_EQ(asset(1, "end"), "00:00:00:07");
    EXPECT_EQ(asset(0, "start"), originalIn) << "only the edited asset changed";
    EXPECT_EQ(ui.playlistEditor()->durationFrames(), 10u + 5u + 10u);
    EXPECT_TRUE(ui.playlistEditor()->hasPlaylist());

    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(AssetPagesTest, TheFoldersNumberedStillsBecomeOneSequenceAsset)
{
    ASSERT_TRUE(opened);
    makeTakes();
    const TYInt64 stills = makeStills();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    ASSERT_TRUE(openEditor());
    // A sequence of stills has none of a movie's output settings: it starts a playlist of its own.
    ASSERT_TRUE(tap("deleteAllButton"));

    ASSERT_TRUE(tap("addAssetButton"));
    ASSERT_TRUE(pageShown("AddAssetView"));
    ASSERT_TRUE(showFolder(stills));
    ASSERT_TRUE(tap("addStillSequenceButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    ASSERT_TRUE(pageShown("PlaylistEditorView"));
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    ASSERT_EQ(ui.playlistEditor()->clipModel()->rowCount(), 1);
    EXPECT_TRUE(assetValue(0, "isStillSequence").toBool());
    EXPECT_EQ(ui.playlistEditor()->durationFrames(), 3u);

    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
