// Editing the playlist a channel is playing: the editor's changes to its clips and record go
// through the engine's playlist lock, so the ticks that play it from the thread pool meanwhile
// never meet a clip list half changed, and the channel plays on.

#include "../../PlaybackManagerRig.h"

#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/playlists/PlaylistEditor.h"

#include <gtest/gtest.h>

TEST(PlaylistEditorOnAir, EditsOfAPlayingPlaylistGoThroughItsEngine)
{
    PlaybackManagerRig rig;
    const std::string a = rig.makeMovie("a.mov");
    const std::string b = rig.makeMovie("b.mov");
    const auto playlist = TessarayPlaylist::createFromTakes(rig.clips.db, {TYDbTakeInfo(), TYDbTakeInfo()}, {a, b}, {});
    ASSERT_EQ(playlist->getNumClips(), 2u);
    rig.load(playlist, 10 * 3600 * 25);

    PlaylistEditor editor(&rig.clips.db, nullptr);
    editor.addPlaybackEngine(&rig.manager.engine());
    editor.setPlaylist(playlist);
    PlaylistClipModel& model = *editor.clipModel();
    const auto select = [&](int row) {
        model.clearSelection();
        model.handleClickByIndex(row);
    };
    rig.manager.playButtonClicked();
    const uint64_t before = rig.manager.engine().ticksProcessed();
    rig.whileTicking([&] {
        for (uint32_t round = 0; round < 12; ++round) {
            select(0);
            editor.duplicateSelected();
            select(2);
            editor.moveLeft();
            editor.setAssetInOut(1, 1, 30);
            editor.setStartFrames(round);
            editor.setUseClipsTimecode(round % 2 == 0);
            select(0);
            editor.deleteSelectedAssets();
        }
        // However fast the edits went, the channel goes on playing the edited playlist.
        EXPECT_TRUE(spinUntil([&] { return rig.manager.engine().ticksProcessed() > before; }))
            << "the channel played on";
    });
    EXPECT_EQ(playlist->getNumClips(), 2u);
    EXPECT_EQ(model.rowCount(), 2);
    editor.removePlaybackEngine(&rig.manager.engine());
}
