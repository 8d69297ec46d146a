// "play" on the playlists tab takes the channel's playback road: the playlist manager's
// selection is what the channel's playback manager loads.

#include "BayDrives.h"
#include "PlaybackManagerRig.h"

#include "qtui/ui/models/PlaylistModel.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/playlists/PlaylistsView.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaylistPlaybackTest, TheSelectedPlaylistIsWhatThePlaybackManagerLoads)
{
    PlaybackManagerRig rig;
    const TYDbPlaylistInfo evening = rig.storePlaylist(rig.makeMovie("a.mov"), "evening");
    BayDrives drives;
    drives.bays = {{0, bay('c', "WORK", 0)}};
    PlaylistManager playlists{rig.clips.db, drives, nullptr, 0};
    QObject::connect(&playlists, &PlaylistManager::playlistListSelected, &rig.manager,
                     &PlaybackManager::setPlaylistList);
    PlaylistsView& view = *playlists.playlistsView();
    view.update();
    view.selectDrive(rig.clips.db.getDriveId('c'));
    ASSERT_EQ(view.model()->rowCount(), 1);
    view.selectPlaylist(evening.id);

    ASSERT_TRUE(playlists.sendModelSelection());
    ASSERT_TRUE(rig.manager.loadSelection(false));
    EXPECT_TRUE(rig.manager.isLoaded());
    EXPECT_EQ(rig.manager.playlistName(), "evening");
}

} // namespace
