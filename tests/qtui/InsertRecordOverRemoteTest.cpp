// The insert recording over the channel's own remote deck controller, whose fake master logs
// the 9-pin commands sent: PREROLL, PLAY once the deck's cue is over, the record armed when the
// deck plays, E-E 15 frames before the in point, STOP and the cue to the out point when the deck
// reaches it; and a stop during the preroll after which the end of the cue sends no PLAY.

#include "InsertEditFakes.h"
#include "RemoteDeckFake.h"

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EditPointsSynchronizer.h"
#include "qtui/ui/channel/InsertRecordController.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TessarayTimecodeValue at(const char* text) { return TessarayTimecode(text, 25).value(); }

struct OverRemoteRig {
    QGuiApplication& app = guiApp();
    bool tables = (initEnumNameTables(), true);
    SdiCard card;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    std::unique_ptr<ChannelUIManager> owner;
    std::shared_ptr<RemoteDeckFake> master = std::make_shared<RemoteDeckFake>();
    RemoteController* remote = nullptr;
    CallLog log;
    FakeInsertChannel channel{log};
    std::unique_ptr<InsertRecordController> controller;

    OverRemoteRig()
    {
        owner = std::make_unique<ChannelUIManager>(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, 0, nullptr);
        InputSettings* input = owner->projectSettingsObject()->input();
        input->setActiveResolution(TsyResolution::HD1080p);
        input->setActiveFrameRate(TsyRate::Fps25);
        remote = new RemoteController([this] { return std::shared_ptr<RemoteDeckMaster>(master); }, 0, owner.get());
        report([](auto& m) { m.onMasterStarted(); });
        master->points[0] = {true, at("10:00:10:00")};
        master->points[1] = {true, at("10:00:20:00")};
        report([](auto& m) {
            m.onInPointSet(true);
            m.onOutPointSet(true);
        });
        channel.realDeck = owner->insertDeck();
        channel.setInsertPoints(250, 500);
        channel.pb = true;
        controller = std::make_unique<InsertRecordController>(channel, nullptr);
    }
    // A report as the master makes it, then the interface thread's turn.
    void report(const std::function<void(TessarayDeckCtrlMasterCallback&)>& call)
    {
        call(*remote->masterCallback());
        QCoreApplication::processEvents();
    }
    void cue(bool on)
    {
        master->setBit(4, 0, on);
        report([on](auto& m) {
            m.onCueChanged(on);
            m.onStatusChanged();
        });
    }
    void play(bool on)
    {
        master->setBit(1, 0, on);
        report([on](auto& m) {
            m.onPlayChanged(on);
            m.onStatusChanged();
        });
    }
    void time(const char* text)
    {
        master->current = at(text);
        report([](auto& m) { m.onCurrentTimeChanged(); });
    }
    QStringList sent()
    {
        QStringList taken;
        taken.swap(master->sent);
        return taken;
    }
};

} // namespace

TEST(InsertRecordOverRemoteTest, TheDeckIsPrerolledRolledStoppedAndParkedAtTheOut)
{
    OverRemoteRig rig;
    ASSERT_NE(rig.owner->insertDeck(), nullptr);
    ASSERT_TRUE(rig.controller->start(false));
    EXPECT_EQ(rig.sent(), QStringList{"2030"});
    EXPECT_EQ(take(rig.log), (CallLog{"local.jump 125"}));

    rig.cue(true);
    EXPECT_TRUE(rig.remote->prerolling());
    rig.cue(false);
    EXPECT_EQ(rig.sent(), QStringList{"2001"});
    EXPECT_TRUE(rig.remote->insertRunning());
    rig.play(true);
    EXPECT_EQ(take(rig.log), (CallLog{"local.play", "record 10:00:10:00-10:00:20:01 source 5"}));

    rig.time("10:00:09:09");
    EXPECT_TRUE(rig.channel.pb);
    rig.time("10:00:09:10");
    EXPECT_FALSE(rig.channel.pb) << "E-E 15 frames before the in point";
    rig.time("10:00:19:24");
    EXPECT_TRUE(rig.controller->started());
    take(rig.log);
    rig.time("10:00:20:00");
    EXPECT_TRUE(rig.controller->started()) << "the out point's frame is still to be recorded";
    rig.time("10:00:20:01");
    EXPECT_FALSE(rig.controller->started());
    EXPECT_EQ(rig.sent(), (QStringList{"2000", "2431 10:00:20:00"}));
    EXPECT_EQ(take(rig.log), (CallLog{"preview PB", "local.pause", "local.jump 500", "local.pause"}));
    EXPECT_FALSE(rig.remote->insertRunning());

    // Once the deck has left PLAY its latches are cleared for the next run.
    EXPECT_TRUE(rig.remote->outPointReachedLatched());
    rig.play(false);
    EXPECT_FALSE(rig.remote->inPointReachedLatched() || rig.remote->outPointReachedLatched());
}

TEST(InsertRecordOverRemoteTest, AStopDuringThePrerollSendsNoPlayWhenTheCueEnds)
{
    OverRemoteRig rig;
    ASSERT_TRUE(rig.controller->start(false));
    rig.cue(true);
    rig.sent();
    rig.controller->finish();
    EXPECT_EQ(rig.sent(), (QStringList{"2000", "2431 10:00:20:00"}));
    take(rig.log);

    rig.cue(false);
    rig.cue(true);
    rig.cue(false);
    rig.play(true);
    EXPECT_EQ(rig.sent(), QStringList{}) << "no PLAY after the stop";
    EXPECT_EQ(take(rig.log), CallLog{}) << "no local play, no record";
    EXPECT_FALSE(rig.remote->insertRunning());
}

TEST(InsertRecordOverRemoteTest, APointSetJustAfterADeckPresetIsReckonedFromThatPreset)
{
    OverRemoteRig rig;
    EditPointsSynchronizer sync{rig.channel, nullptr};
    sync.attachDeck(*rig.owner->insertDeck());
    rig.master->presetsShowAtOnce = false;
    rig.sent();

    // The operator moves the deck's IN and, before the deck has given it back, the insert's out.
    rig.remote->setInTC(at("10:00:30:00"));
    rig.channel.insert.setOutVideoFrames(600, true, true);
    EXPECT_EQ(rig.sent(), (QStringList{"4414 10:00:30:00", "4415 10:00:44:00"}))
        << "the deck's out is the new IN plus the insert's 350 frames";

    // The deck gives back its new IN, then the OUT: both already agree with the insert.
    rig.master->points[0] = {true, at("10:00:30:00")};
    rig.report([](auto& m) { m.onInPointChanged(); });
    rig.master->points[1] = {true, at("10:00:44:00")};
    rig.report([](auto& m) { m.onOutPointChanged(); });
    EXPECT_EQ(rig.sent(), QStringList{});
    EXPECT_EQ(rig.channel.insert.inVideoFrames(), 250u);
    EXPECT_EQ(rig.channel.insert.outVideoFrames(), 600u);
}
