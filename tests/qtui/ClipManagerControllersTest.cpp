// The clip manager's pages as the UI manager opens and closes them for its current channel: what
// a channel in playback gives up and gets back, and that each page reads the drives afresh.

#include "BayDrives.h"
#include "BrowseDatabase.h"
#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"

#include "output/NoOutputStreamer.h"
#include "qtui/ChannelController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipsView.h"
#include "system/TessarayDriveMgr.h"

#include <QAbstractItemModel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// One channel over the browsing fixture, whose sides are fakes; the drives come into their bays
// only after the channel was built, so a page shows them only when it read them afresh.
struct PagesRig {
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    BayDrives drives;
    TessarayDriveMgr driveMgr{DriveSources{"/nonexistent/mountinfo", "/nonexistent", {}}};
    NoOutputStreamer output{0, 0, 0, 0};
    ChannelSidesFake fake;
    UIManager ui;
    ChannelUIManager* channel;

    explicit PagesRig(bool playback)
    {
        ui.setDriveList(&drives);
        channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, &output, nullptr, &driveMgr, &base.db, 0, &ui);
        channel->setCaptureSide(&fake);
        channel->setPlaybackSide(&fake.playback);
        ui.addChannel(channel);
        ui.start();
        if (playback) {
            fake.content = true;
            channel->switchToPlaybackView();
            channel->setShowRemoteRecorder(true);
        }
        drives.bays = {{1, bay('e', "MEDIA1", 0)}, {2, bay('f', "MEDIA2", 0)}};
        fake.calls.clear();
    }
    int drivesShown() const
    {
        return qobject_cast<QAbstractItemModel*>(channel->clipManager()->clipsView()->driveModel())->rowCount();
    }
};

TEST(ClipManagerControllersTest, ABrowsingChannelInPlaybackGivesItsClipsUpWhileTheClipManagerIsOpen)
{
    PagesRig rig(true);
    ASSERT_EQ(rig.channel->state(), ChannelUIManager::PlaybackState);
    ASSERT_NE(rig.channel->clipManager()->clipsView(), nullptr);
    ASSERT_EQ(rig.drivesShown(), 0);

    rig.ui.switchToClipManagerView();
    EXPECT_EQ(rig.ui.top(), rig.ui.clipManagerView());
    EXPECT_TRUE(rig.ui.inClipManagerTab());
    EXPECT_FALSE(rig.ui.inPlaylistManagerTab());
    // Hiding the remote recorder gives the output back to the playback, which is then unloaded.
    EXPECT_EQ(rig.fake.calls, (Calls{"capture.closeOutput", "playback.startOutputs", "playback.unload"}));
    EXPECT_FALSE(rig.channel->showRemoteRecorder());
    EXPECT_EQ(rig.drivesShown(), 2);

    // Covered by another page and returned to: unloaded once more on the return.
    rig.fake.calls.clear();
    ASSERT_TRUE(rig.ui.messageLogView()->open());
    EXPECT_FALSE(rig.ui.inClipManagerTab());
    EXPECT_TRUE(rig.fake.calls.empty());
    rig.ui.switchBack();
    EXPECT_EQ(rig.fake.calls, Calls{"playback.unload"});

    // Closed: the capture is unloaded before the selection is loaded.
    rig.fake.calls.clear();
    rig.ui.switchBack();
    EXPECT_EQ(rig.ui.top(), rig.ui.channelView());
    EXPECT_EQ(rig.fake.calls, (Calls{"capture.unload", "playback.loadSelection"}));
}

TEST(ClipManagerControllersTest, AChannelInCaptureKeepsItsSidesAndEitherPageReadsTheDrivesAfresh)
{
    PagesRig rig(false);
    ASSERT_EQ(rig.channel->state(), ChannelUIManager::CaptureState);

    rig.ui.switchToClipManagerViewByChannel(0);
    EXPECT_EQ(rig.drivesShown(), 2);
    rig.ui.switchBack();
    EXPECT_TRUE(rig.fake.calls.empty());

    rig.drives.bays.erase(2);
    rig.ui.switchToClipManagerByChannel(0);
    EXPECT_EQ(rig.ui.top(), rig.ui.clipManager());
    EXPECT_FALSE(rig.ui.inClipManagerTab());
    EXPECT_EQ(rig.drivesShown(), 1);
    rig.ui.switchBack();
    EXPECT_TRUE(rig.fake.calls.empty());
}

TEST(ClipManagerControllersTest, TheStandAloneClipsPageLeavesPlaybackLoaded)
{
    PagesRig rig(true);
    rig.ui.switchToClipManager();
    rig.ui.switchBack();
    EXPECT_TRUE(rig.fake.calls.empty());
    EXPECT_TRUE(rig.channel->showRemoteRecorder());
}

} // namespace
