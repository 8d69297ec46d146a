// A channel with an input and an output, over its real record and playback managers and its
// remote deck controller on a fake master: the insert recording it owns, started by the record
// press in insert mode as RS-422 master; and the clip an insert works against, bound to the
// insert settings with the deck's edit points reset; and the audio tracks an editing controller
// arms on the channel's emulated deck, which are the insert's audio mapping. The state changes go
// to fake sides.

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"
#include "RemoteDeckFake.h"

#include "deckctrl/DeckChannelImpl.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EditPointsSynchronizer.h"
#include "qtui/ui/channel/InsertRecordController.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InsertAudioRoutingModel.h"
#include "settings/InsertModeSettings.h"
#include "settings/RemoteCtrlSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct InsertChannelRig {
    InsertChannelRig()
    {
        guiApp();
        initEnumNameTables();
        channel = std::make_unique<ChannelUIManager>(ChannelUIManager::Single, &source, &output, nullptr, nullptr,
                                                     nullptr, 0, nullptr);
        channel->setCaptureSide(&fake);
        channel->setPlaybackSide(&fake.playback);
        channel->setClipManagerView(&fake);
        channel->setProjectId(channel->projectId());
        remote = new RemoteController([this] { return std::shared_ptr<RemoteDeckMaster>(master); }, 0, channel.get());
        channel->setRemoteDeck(remote);
        remote->masterCallback()->onMasterStarted();
        QCoreApplication::processEvents();
    }

    SdiCard card;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessaraySignalGeneratorSrc source{0, 0};
    NoOutputStreamer output{0, 0, 0, 0};
    ChannelSidesFake fake;
    std::shared_ptr<RemoteDeckFake> master = std::make_shared<RemoteDeckFake>();
    std::unique_ptr<ChannelUIManager> channel;
    RemoteController* remote = nullptr;
};

} // namespace

TEST(ChannelInsertEditingTest, TheRecordPressInInsertModeAsMasterStartsTheChannelsInsert)
{
    InsertChannelRig rig;
    ChannelUIManager& c = *rig.channel;
    InsertRecordController* insert = c.insertRecordController();
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->parent(), &c);
    ASSERT_NE(c.editPointsSynchronizer(), nullptr);
    ASSERT_NE(c.insertDeck(), nullptr) << "the remote deck controller is the insert's deck";

    c.projectSettingsObject()->encode(0)->setRecordMode(EncodeSettings::InsertRecord);
    c.channelSettings()->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Master);
    rig.master->sent.clear();
    EXPECT_TRUE(c.captureManager()->startRecord());
    EXPECT_TRUE(insert->started());
    EXPECT_EQ(rig.master->sent, QStringList{"2030"}) << "PREROLL";
    EXPECT_FALSE(c.captureManager()->startRecord()) << "one insert at a time";

    insert->finish();
    EXPECT_FALSE(insert->started());
    EXPECT_EQ(rig.master->sent, (QStringList{"2030", "2000", "2431 00:00:00:00"}));
}

TEST(ChannelInsertEditingTest, TheClipToInsertIntoIsBoundAndTheDecksPointsReset)
{
    InsertChannelRig rig;
    ChannelUIManager& c = *rig.channel;
    rig.fake.insert = true;
    c.start();
    InsertModeSettings& settings = *c.insertModeSettings();
    EXPECT_FALSE(settings.fileLoaded());
    rig.master->sent.clear();

    c.confirmPlaybackSettings();
    EXPECT_EQ(rig.master->sent, (QStringList{"4022", "4023", "4020", "4021"}));
    EXPECT_TRUE(settings.fileLoaded());
    EXPECT_EQ(settings.filePath(), c.playback()->filename().toStdString());
    EXPECT_EQ(settings.restripeTC().toStdString(), c.playback()->engine().getClipStartTimecode().toString());

    // A new clip start sizes the insert's audio mapping to the clip's channels: none while nothing plays.
    settings.routing()->setChannelCounts(8, 2);
    emit c.playback()->clipStartTimecodeChanged();
    EXPECT_EQ(settings.routing()->channelCount(), 0);

    // Not in insert mode: nothing is bound.
    InsertChannelRig normal;
    normal.channel->start();
    normal.master->sent.clear();
    normal.channel->confirmPlaybackSettings();
    EXPECT_TRUE(normal.master->sent.isEmpty());
    EXPECT_FALSE(normal.channel->insertModeSettings()->fileLoaded());
}

TEST(ChannelInsertEditingTest, TheTracksAnEditingControllerArmsAreTheInsertsMapping)
{
    InsertChannelRig rig;
    InsertModeSettings& settings = *rig.channel->insertModeSettings();
    settings.routing()->setChannelCounts(4, 2);
    const std::unique_ptr<DeckChannel> deck = makeDeckChannel(*rig.channel);

    deck->setInsertArming(true, false, 0b0101 | 0b110000); // tracks 1 and 3; 5 and 6 lie past the clip's channels
    EXPECT_EQ(settings.audioTrackRouting(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(settings.audioActive());
    EXPECT_EQ(deck->capture().armedTracks, 0b0101u);

    deck->setInsertArming(false, false, 0);
    EXPECT_EQ(settings.audioTrackRouting(), std::vector<bool>(4, false));
    EXPECT_EQ(deck->capture().armedTracks, 0u);
}
