// The playlist editor's page as the program shows it, over the system's clip database: "edit" on
// a playlist of the playlists tab opens the editor's page with that playlist's assets, its save
// as and CSV export pick their files in the file chooser, which asks before it replaces a file,
// going back to the clip manager ends the edit, and the selected takes become a new playlist in
// the file the chooser names; the preview tab plays the edited playlist on the channel while it
// is shown; a recording channel gives its capture up while the editor is open; all without a
// single QML warning.

#include "../output/OutputTestPeers.h"
#include "PlaylistPageRig.h"

#include "playback/TessarayPlaylist.h"
#include "qtui/ChannelController.h"
#include "qtui/EditAssetController.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/playback/PlaybackManager.h"

namespace {

class EditPlaylistPageTest : public PlaylistPageRig {};

TEST_F(EditPlaylistPageTest, EditShowsThePlaylistsAssetsWhoseFilesComeFromTheChooser)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(db.getDriveId('c'), 0);
    ASSERT_NE(ui.playlistEditor(), nullptr);
    const TYInt64 lists = makePlaylist();
    addChannel();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    ASSERT_TRUE(editShow(lists));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    EXPECT_EQ(item("tab0")->property("text").toString(), "show");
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
    ASSERT_TRUE(tap("backButton"));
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
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(EditPlaylistPageTest, ThePreviewTabPlaysTheEditedPlaylistOnTheChannelWhileItIsShown)
{
    ASSERT_TRUE(opened);
    const TYInt64 lists = makePlaylist();
    addChannel();
    ui.start();
    ASSERT_EQ(channel->state(), ChannelUIManager::PlaybackState);
    ASSERT_TRUE(load());
    dismissPopups();
    PlaybackManager& playback = *channel->playback();
    CountingPreview preview;
    ASSERT_TRUE(playback.videoOutput()->attachPreview(&preview));
    ASSERT_TRUE(editShow(lists));
    EXPECT_EQ(item("tab1")->property("text").toString(), "preview");
    EXPECT_FALSE(playback.isLoaded());

    // The channel plays the very playlist the editor holds, paused on its first frame, and its
    // pictures reach the channel's preview.
    ASSERT_TRUE(tap("tab1"));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistPreview") != nullptr; }));
    EXPECT_EQ(ui.editPlaylistView()->currentIndex(), 1);
    ASSERT_TRUE(playback.isLoaded());
    EXPECT_EQ(playback.currentPlaylist(), ui.playlistEditor()->getPlaylist());
    EXPECT_EQ(playback.currentClipIndex(), 0u);
    EXPECT_EQ(playback.playlistCurrentTimecodeFrames(), ui.playlistEditor()->startFrames());
    const int before = preview.frames;
    EXPECT_TRUE(processUntil([&] { return preview.frames > before; }));
    EXPECT_NE(item("transportBar"), nullptr);
    EXPECT_EQ(item("playlistPreviewTimecode")->property("text").toString(), "00:00:00:00");

    // Back on the assemble tab the channel plays nothing; on the preview again it does, and
    // closing the editor from there unloads it too.
    ASSERT_TRUE(tap("tab0"));
    ASSERT_TRUE(processUntil([&] { return item("AssemblePlaylist") != nullptr; }));
    EXPECT_FALSE(playback.isLoaded());
    EXPECT_EQ(assetsShown(), (QStringList{"a.mov", "b.mov", "c.mov"}));
    ASSERT_TRUE(tap("tab1"));
    ASSERT_TRUE(playback.isLoaded());
    ASSERT_TRUE(processUntil([&] { return item("PlaylistPreview") != nullptr; }));
    ui.editPlaylistView()->setCurrentIndex(0); // the page opens on the assemble tab next time
    ASSERT_TRUE(tap("tab1"));
    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.clipManagerView()));
    EXPECT_FALSE(playback.isLoaded());
    playback.videoOutput()->detachPreview(&preview);
    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// What the editor's page and the settings page do to a recording channel's sides and to the
// edited playlist as they open and close, step by step.
TEST_F(EditPlaylistPageTest, ARecordingChannelGivesItsCaptureUpWhileTheEditorIsOpen)
{
    ASSERT_TRUE(opened);
    makePlaylist();
    TYDbPlaylistInfo show;
    ASSERT_TRUE(db.findPlaylistByName("show", show));
    addChannel(true);
    ui.start();
    ASSERT_EQ(channel->state(), ChannelUIManager::CaptureState);
    PlaylistEditor& editor = *ui.playlistEditor();
    EditPlaylistController& page = *ui.editPlaylistView();
    fake.calls.clear();

    using Calls = std::vector<std::string>;
    const PlaybackManager& playback = *channel->playback();
    const struct {
        const char* step;
        std::function<void()> act;
        Controller* top;
        Calls calls; // on the capture side
        bool previewed; // the channel's playback holds the playlist
        bool held; // the editor still holds it
    } steps[] = {
        {"edit from the channels page", [&] { editor.openPlaylist(show); page.open(0); }, &page, {"capture.unload"},
         false, true},
        {"to the preview", [&] { page.setCurrentIndex(1); }, &page, {}, true, true},
        {"to the assemble tab", [&] { page.setCurrentIndex(0); }, &page, {}, false, true},
        {"covered by the asset editor",
         [&] {
             editor.clipModel()->handleClickByIndex(0);
             editor.editSelectedAsset();
         },
         ui.editAssetView(), {}, true, true},
        {"asset editor closed towards the editor", [&] { ui.switchBack(); }, &page, {}, false, true},
        {"covered by the settings", [&] { ui.switchToPlaylistSettingsView(); }, ui.playlistSettingsView(), {},
         false, true},
        {"settings closed towards the editor", [&] { ui.switchBack(); }, &page, {}, false, true},
        {"editor closed from the preview", [&] { page.setCurrentIndex(1); ui.switchBack(); }, ui.channelView(),
         {"capture.load"}, false, true},
        {"pushed on the preview", [&] { page.open(1); }, &page, {"capture.unload"}, true, true},
        {"closed again", [&] { ui.switchBack(); }, ui.channelView(), {"capture.load"}, false, true},
        {"settings closed towards the channels page", [&] { ui.switchToPlaylistSettingsView(); ui.switchBack(); },
         ui.channelView(), {}, false, false},
        {"edit from the clip manager", [&] { ui.clipManagerView()->open(0); editor.openPlaylist(show); page.open(0); },
         &page, {"capture.unload"}, false, true},
        {"editor closed towards the clip manager", [&] { ui.switchBack(); }, ui.clipManagerView(), {"capture.load"},
         false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        fake.calls.clear();
        step.act();
        EXPECT_EQ(ui.top(), step.top);
        EXPECT_EQ(fake.calls, step.calls);
        EXPECT_EQ(playback.isLoaded() && playback.currentPlaylist() == editor.getPlaylist(), step.previewed);
        EXPECT_EQ(editor.hasPlaylist(), step.held);
    }
    ui.stop();
}

} // namespace
