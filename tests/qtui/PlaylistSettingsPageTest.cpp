// The playlist settings page as the program shows it, over the system's clip database: opened
// from the editor's assemble tab, its changes of frame rate and start timecode are undone by
// "cancel", in and out points with them, and written by "save" to the playlist file and its
// database row; opened from the play page, it edits the very playlist the channel plays. All
// without a single QML warning.

#include "PlaylistPageRig.h"

#include "playback/TessarayPlaylist.h"
#include "qtui/ChannelController.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "utils/MediaCodes.h"

#include <utility>
#include <vector>

namespace {

class PlaylistSettingsPageTest : public PlaylistPageRig {
protected:
    // The playlist's settings that the page may change or must keep.
    struct Settings {
        int32_t frameRate;
        int32_t resolution;
        uint32_t start;
        int32_t in;
        int32_t out;
        bool operator==(const Settings&) const = default;
    };
    static Settings settingsOf(const TessarayPlaylist& playlist)
    {
        return {playlist.frame_rate, playlist.resolution, playlist.start_tc_frames, playlist.in_frame, playlist.out_frame};
    }
    // On the open settings page, whose playlist's in point is at frame 2: 50i, and an hour as
    // the start; returns the start in frames.
    uint32_t changeRateAndStart()
    {
        EXPECT_EQ(item("frameRate0")->property("text").toString(), "25p");
        EXPECT_TRUE(item("frameRate0")->property("checked").toBool());
        EXPECT_TRUE(tap("frameRate1"));
        EXPECT_TRUE(item("frameRate1")->property("checked").toBool());
        EXPECT_TRUE(enterTimecode("01:00:00:00"));
        EXPECT_EQ(ui.playlistEditor()->startFrames(), 25u * 3600);
        // Shown where the playlist starts to play: at its in point, frame 2.
        EXPECT_EQ(item("playlistStart")->property("text").toString(), "01:00:00:02");
        return 25 * 3600;
    }
};

TEST_F(PlaylistSettingsPageTest, CancelRestoresTheSettingsAndSaveWritesThemToTheFileAndTheRow)
{
    ASSERT_TRUE(opened);
    const TYInt64 lists = makePlaylist(TsyResolution::HD1080p, TsyRate::Fps25);
    addChannel();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    ASSERT_TRUE(editShow(lists));
    PlaylistEditor& editor = *ui.playlistEditor();
    TessarayPlaylist& playlist = *editor.getPlaylist();
    playlist.setInPoint(2);
    playlist.setOutPoint(9);
    const Settings before = settingsOf(playlist);

    ASSERT_TRUE(tap("playlistSettingsButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.playlistSettingsView()));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistSettingsView") != nullptr; }));
    EXPECT_TRUE(item("playlistSettingsFormat")->property("text").toString().contains("1920"));
    EXPECT_FALSE(item("dropCheck")->isEnabled());
    const uint32_t hour = changeRateAndStart();
    playlist.setInPoint(4);
    playlist.setOutPoint(6);
    EXPECT_EQ(settingsOf(playlist), (Settings{TsyRate::Fps50, TsyResolution::HD1080i, hour, 4, 6}));

    // Cancel: back on the editor, with every setting as it was.
    ASSERT_TRUE(tap("cancelSettingsButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    ASSERT_TRUE(processUntil([&] { return item("AssemblePlaylist") != nullptr; }));
    ASSERT_EQ(editor.getPlaylist().get(), &playlist);
    EXPECT_EQ(settingsOf(playlist), before);
    // The points are on the clips they were on (a 3, b 4, c 5 frames), and on no other.
    std::vector<std::pair<bool, bool>> points;
    for (uint64_t clip = 0; clip < playlist.getNumClips(); ++clip)
        points.emplace_back(playlist.getClip(clip)->isPlaylistInEnabled(), playlist.getClip(clip)->isPlaylistOutEnabled());
    EXPECT_EQ(points, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {false, true}}));

    // Save: the file and the row hold the new rate, the file the new start.
    ASSERT_TRUE(tap("playlistSettingsButton"));
    ASSERT_TRUE(processUntil([&] { return item("PlaylistSettingsView") != nullptr; }));
    changeRateAndStart();
    ASSERT_TRUE(tap("saveSettingsButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.editPlaylistView()));
    EXPECT_TRUE(editor.hasPlaylist());
    const std::string file = folder / "lists/show.cpl";
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(file)), 0);
    EXPECT_EQ(xpathText(file, "string(//playlist/frame_rate)"), "50");
    EXPECT_EQ(xpathText(file, "string(//playlist/start_tc_frames)"), std::to_string(hour));
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") +
                      " \"SELECT fps, resolution FROM playlists WHERE name='show'\""),
              std::to_string(TsyRate::Fps50) + "|" + std::to_string(TsyResolution::HD1080i) + "\n");
    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(PlaylistSettingsPageTest, ThePlayPagesPlaylistSettingsEditTheChannelsOwnPlaylist)
{
    ASSERT_TRUE(opened);
    const TessarayPlaylist::TPlaylist played = playShow(TsyResolution::HD1080p, TsyRate::Fps25);
    ASSERT_NE(played, nullptr);
    PlaybackManager& playback = *channel->playback();
    EXPECT_FALSE(ui.playlistEditor()->hasPlaylist());

    ASSERT_TRUE(tap("playlistSettingsButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.playlistSettingsView()));
    EXPECT_EQ(ui.playlistEditor()->getPlaylist(), played);
    ASSERT_TRUE(processUntil([&] { return item("PlaylistSettingsView") != nullptr; }));
    ASSERT_TRUE(enterTimecode("00:00:10:00"));
    EXPECT_EQ(played->start_tc_frames, 250u);
    EXPECT_EQ(playback.currentPlaylist(), played);
    EXPECT_EQ(playback.playlistCurrentTimecodeFrames(), 250u);

    // Cancel: the channel plays on with the start it had; the editor lets the playlist go.
    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.channelView()));
    EXPECT_EQ(played->start_tc_frames, 0u);
    EXPECT_EQ(playback.currentPlaylist(), played);
    EXPECT_FALSE(ui.playlistEditor()->hasPlaylist());

    // With the channel's playlist already in the editor, the editor keeps it as it is: the
    // asset selected stays selected.
    PlaylistEditor& editor = *ui.playlistEditor();
    editor.setPlaylist(played);
    editor.clipModel()->handleClickByIndex(0);
    ASSERT_EQ(editor.clipModel()->numSelected(), 1);
    ui.editPlaybackPlaylist();
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.playlistSettingsView()));
    EXPECT_EQ(editor.getPlaylist(), played);
    EXPECT_EQ(editor.clipModel()->numSelected(), 1);
    ui.switchBackWithoutSaving();
    ui.stop();
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
