// The page that picks the playlist the clip manager's selected takes go to: the current
// channel's playlists, one picked by a tap and handed to the clip manager by "add", which then
// leaves the page.

#include "PlaylistPageRig.h"

#include <QSignalSpy>

namespace {

class AddToExistingPlaylistPageTest : public PlaylistPageRig {};

} // namespace

TEST_F(AddToExistingPlaylistPageTest, ATappedPlaylistGoesToTheClipManager)
{
    const TYInt64 lists = makePlaylist();
    addChannel();
    ui.start();
    ASSERT_TRUE(load());
    dismissPopups();
    PlaylistsView& playlists = *channel->playlistManager()->playlistsView();
    playlists.update();
    playlists.selectDrive(db.getDriveId('c'));
    playlists.showPath(lists);
    QSignalSpy chosen(channel->playlistManager(), &PlaylistManager::playlistChosen);

    ui.switchToAddToExistingPlaylistView();
    ASSERT_TRUE(page.showsItem("AddToExistingPlaylistView"));
    EXPECT_FALSE(item("addToPlaylistButton")->isEnabled());
    const QList<QQuickItem*> show = shown([](QQuickItem* i) {
        return i->objectName() == "playlistItem" && i->property("playlistName").toString() == "show";
    });
    ASSERT_EQ(show.size(), 1);
    ASSERT_TRUE(tap(show.front()));
    ASSERT_TRUE(tap("addToPlaylistButton"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().value<TYDbPlaylistInfo>().name, "show");
    EXPECT_TRUE(processUntil([&] { return item("AddToExistingPlaylistView") == nullptr; }));
    EXPECT_NE(ui.top(), ui.addToExistingPlaylistView());

    page.view.reset();
    ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
