// The remote deck controller over a fake deck-control master at 25 frames per second: the
// deck's status bits as properties and lamps, the commands its slots send, the IN lead and the
// OUT point as the deck plays (across midnight too), edit-list ranges one after another, the
// deck's audio channels, reports from the master's thread that wait for the interface thread, and
// the AMP commands for the deck arriving through the channel's emulated deck.

#include "RemoteDeckFake.h"

#include "../settings/SdiCard.h"
#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "deckctrl/TessarayAmpCmdHandlerImpl.h"
#include "deckctrl/TessarayCtrlDevice.h"
#include "deckctrl/TessarayDeckCtrlMasterCallback.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/remote/DeckStatusModel.h"
#include "qtui/ui/remote/RemoteAudioChannelsModel.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"
#include "utils/Prefs.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The rate of 25 matches the Fps25 that RemoteRig gives the channel, so frames run from 0 to 24
// and 15 frames before a full second is frame 10 of the second before.
TessarayTimecodeValue tcv(int h, int m, int s, int f)
{
    return TessarayTimecode(h, m, s, f, false, 25).value();
}

// One deck set-up per test. Members are built in declaration order, so the folder exists before
// the working-folder scope takes its path, and the name tables are filled before the constructor
// body makes the channel. Keep that order when adding members.
struct RemoteRig {
    QGuiApplication& app = guiApp();
    // The comma expression runs the set-up call for its side effect; the bool is there just to
    // give it a place in the member order.
    bool tables = (initEnumNameTables(), true);
    SdiCard card;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    std::unique_ptr<ChannelUIManager> channel;
    std::shared_ptr<RemoteDeckFake> deck = std::make_shared<RemoteDeckFake>();
    // Read by the lambda given to the controller each time it asks for its master, so a test can
    // switch it after construction. With false the controller gets a null pointer, while the fake
    // deck still exists and would log a stray command.
    bool withMaster = true;
    RemoteController* remote = nullptr;

    RemoteRig()
    {
        channel = std::make_unique<ChannelUIManager>(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, 0, nullptr);
        InputSettings* input = channel->projectSettingsObject()->input();
        input->setActiveResolution(TsyResolution::HD1080p);
        input->setActiveFrameRate(TsyRate::Fps25);
        // The lambda captures this, so the rig must stay where it was built and outlive the use of
        // the provider. The deck is shared, so the test and the controller work on the same fake.
        remote = new RemoteController([this] { return withMaster ? std::shared_ptr<RemoteDeckMaster>(deck) : nullptr; },
                                      0, channel.get());
    }
    TessarayDeckCtrlMasterCallback& master() { return *remote->masterCallback(); }
    // A report as the master makes it, then the interface thread's turn.
    void report(const std::function<void(TessarayDeckCtrlMasterCallback&)>& call)
    {
        // The callback runs on the calling thread and may leave its work queued. The event turn
        // that follows carries that work out, so a test can check the result as soon as report()
        // returns.
        call(master());
        QCoreApplication::processEvents();
    }
    void start()
    {
        report([](auto& m) { m.onMasterStarted(); });
    }
    void playAt(const TessarayTimecodeValue& at)
    {
        // The time is stored before the report because onCurrentTimeChanged() carries no value;
        // the controller has to read it back from the master.
        deck->current = at;
        report([](auto& m) { m.onCurrentTimeChanged(); });
    }
    // Both points are in place before either report is made, and both reports share one event
    // turn, so the controller does not handle the IN report while the fake still holds an old OUT.
    // Index 0 is IN and 1 is OUT, as in the fake's getters.
    void points(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out)
    {
        deck->points[0] = {true, in};
        deck->points[1] = {true, out};
        report([](auto& m) {
            m.onInPointSet(true);
            m.onOutPointSet(true);
        });
    }
};

} // namespace

// The start report arrives but the provider gives null, so each getter must fall back to a fixed
// answer: stopped is true, the other states false, timecodes dashes and the channel count 0.
TEST(RemoteControllerTest, WithoutAMasterOnlyStopIsLitAndNothingIsSent)
{
    RemoteRig rig;
    rig.withMaster = false;
    rig.start();
    RemoteController& r = *rig.remote;
    EXPECT_TRUE(r.stopped());
    EXPECT_FALSE(r.playing() || r.connected() || r.standby() || r.cueing() || r.ready());
    EXPECT_EQ(r.inTimecode(), "--:--:--:--");
    EXPECT_EQ(r.durationTimecode(), "--:--:--:--");
    EXPECT_FALSE(r.duringInOutRecord());
    EXPECT_EQ(r.numAudioChannels(), 0);
    // Three ways of sending are tried: a plain command, an edit list and a preroll preset. The
    // fake is still alive here, so its empty log shows that none of them reached a deck.
    r.play();
    r.inOutRecord(TessarayEditList{TessarayEDLSegment(tcv(1, 0, 0, 0), tcv(1, 0, 1, 0), 0)});
    r.setPrerollSeconds(7);
    EXPECT_TRUE(rig.deck->sent.isEmpty());
    DeckStatusModel& lamps = *r.deckStatusModel();
    // Row 0 is the Stop lamp; it must agree with stopped() even though there is no status byte to
    // read.
    for (int row = 0; row < lamps.rowCount(); ++row)
        EXPECT_EQ(lamps.index(row).data(DeckStatusModel::StatusOnRole).toBool(), row == 0) << row;
}

// Each status bit of the deck, set alone: the property that shows it and the lamp it lights.
TEST(RemoteControllerTest, EachStatusBitLightsItsPropertyAndItsLamp)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    DeckStatusModel& lamps = *r.deckStatusModel();
    // The tester checks the model's consistency whenever the model signals a change, and in Fatal
    // mode a broken rule ends the run instead of just being logged.
    QAbstractItemModelTester tester(&lamps, QAbstractItemModelTester::FailureReportingMode::Fatal);
    using Getter = bool (RemoteController::*)() const;
    // A row ties one status bit to what it should show. Either target may be null, and the checks
    // below then demand that no property, or no lamp, reacts to the bit.
    struct Case {
        int byte;
        int bit;
        Getter property; // null: no property shows it
        const char* lamp; // null: no lamp
    };
    const Case cases[] = {
        {0, 0, nullptr, "Local"},
        {1, 0, &RemoteController::playing, "Play"},
        {1, 1, &RemoteController::recording, "Rec"},
        {1, 2, &RemoteController::fastForwarding, "FFwd"},
        {1, 3, &RemoteController::rewinding, "Rew"},
        {1, 4, &RemoteController::ejecting, nullptr},
        {1, 5, &RemoteController::stopped, "Stop"},
        {1, 7, &RemoteController::standby, nullptr},
        {2, 0, nullptr, "Cued up"},
        {2, 1, nullptr, "Still"},
        {2, 2, nullptr, "Rev"},
        {2, 3, nullptr, "Var"},
        {2, 4, nullptr, "Jog"},
        {2, 5, nullptr, "Shuttle"},
        {2, 6, nullptr, "TSO"},
        {2, 7, nullptr, "Servo"},
        {3, 7, &RemoteController::remoteAutoOn, "Auto"},
        {4, 0, &RemoteController::cueing, "Cueing"},
        {4, 1, &RemoteController::previewing, nullptr},
        {4, 2, &RemoteController::autoEditOn, "Auto Edit"},
        {4, 3, &RemoteController::reviewing, nullptr},
        {4, 6, &RemoteController::eeMode, "EE"},
        {7, 4, nullptr, "Sync"},
        {8, 0, nullptr, "Rec Inh"},
        {8, 5, nullptr, "Near End"},
        {13, 6, nullptr, "Tape End"},
        {13, 7, nullptr, "Tape Top"},
    };
    // The 13 getters named in the table. All are read for each bit, so a bit that also switches on
    // a second property is caught.
    const Getter all[] = {&RemoteController::playing,  &RemoteController::recording,    &RemoteController::fastForwarding,
                          &RemoteController::rewinding, &RemoteController::ejecting,    &RemoteController::stopped,
                          &RemoteController::standby,  &RemoteController::remoteAutoOn, &RemoteController::cueing,
                          &RemoteController::previewing, &RemoteController::autoEditOn, &RemoteController::reviewing,
                          &RemoteController::eeMode};
    // The table names 23 of the 26 lamps. Cassette is not among them because it follows
    // cassetteIn() rather than a status bit; it is checked at the end.
    ASSERT_EQ(lamps.rowCount(), 26);
    for (const Case& c : cases) {
        // Clearing all the bytes first makes each case stand alone; otherwise the bits of earlier
        // cases would keep their lamps lit.
        rig.deck->status = {};
        rig.deck->setBit(c.byte, c.bit);
        QSignalSpy layout(&lamps, &QAbstractItemModel::layoutChanged);
        rig.report([](auto& m) { m.onStatusChanged(); });
        EXPECT_EQ(layout.count(), 1);
        // A null property compares unequal to every getter in the list, so for such a bit all 13
        // must return false.
        for (const Getter g : all)
            EXPECT_EQ((r.*g)(), g == c.property) << c.byte << "." << c.bit;
        for (int row = 0; row < lamps.rowCount(); ++row) {
            const QModelIndex index = lamps.index(row);
            // The null test comes first because the name comparison would otherwise read through a
            // null pointer. With no lamp, lit is false for each row and the whole panel must be
            // dark.
            const bool lit = c.lamp && index.data(DeckStatusModel::NameRole).toString() == c.lamp;
            EXPECT_EQ(index.data(DeckStatusModel::StatusOnRole).toBool(), lit)
                << c.byte << "." << c.bit << " " << index.data(DeckStatusModel::NameRole).toString().toStdString();
        }
    }
    // A bit that falls without a report of its own goes dark with the next time report.
    rig.deck->status = {};
    rig.deck->setBit(2, 0);
    rig.report([](auto& m) { m.onCueComplete(); m.onStatusChanged(); });
    EXPECT_TRUE(lamps.index(20).data(DeckStatusModel::StatusOnRole).toBool());
    // The bit falls with no onStatusChanged() to tell of it. The first time report below must
    // notice the difference and signal once; the second finds the same status and must stay quiet,
    // hence a count of 1 after two reports.
    rig.deck->setBit(2, 0, false);
    QSignalSpy status(&r, &RemoteController::statusChanged);
    rig.playAt(tcv(1, 0, 0, 0));
    rig.playAt(tcv(1, 0, 0, 1));
    EXPECT_EQ(status.count(), 1);
    EXPECT_FALSE(lamps.index(20).data(DeckStatusModel::StatusOnRole).toBool());
    // All the status bytes but byte 2 are still zero and that one has just been cleared, so the
    // lamp at row 13 can be lit by the cassette flag alone.
    rig.deck->cassette = true;
    rig.report([](auto& m) { m.onStatusChanged(); });
    EXPECT_TRUE(lamps.index(13).data(DeckStatusModel::StatusOnRole).toBool());
    EXPECT_EQ(lamps.index(13).data(DeckStatusModel::NameRole).toString(), "Cassette");
    EXPECT_FALSE(lamps.index(0).data(999).isValid());
    // The temporary rig lives until the end of the full expression, so its model is still valid
    // while the two role tables are compared.
    EXPECT_EQ(lamps.roleNames(), RemoteRig().remote->deckStatusModel()->roleNames());
}

// Each slot is called directly and the fake's log compared with the expected list. Keys appear in
// hexadecimal, as the fake writes them, with the argument after a space, and the lists are
// compared in order.
TEST(RemoteControllerTest, SlotsSendTheirCommands)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    QSignalSpy autoEdit(&r, &RemoteController::autoEditStarted);
    QSignalSpy standby(&r, &RemoteController::standbyChanged);
    struct Case {
        std::function<void()> act;
        QStringList sent;
    };
    const Case cases[] = {
        {[&] { r.play(); }, {"2001"}},
        {[&] { r.stop(); }, {"2000"}},
        {[&] { r.record(); }, {"2002"}},
        {[&] {
             // The same slot as in the case before sends 2042 instead of 2002 while this bit is
             // set. The bit is cleared again inside the case so that the later ones run outside
             // auto mode.
             rig.deck->setBit(3, 7); // auto mode
             r.record();
             rig.deck->setBit(3, 7, false);
         },
         {"2042"}},
        {[&] { r.preview(); }, {"2040"}},
        {[&] { r.setStandby(true); }, {"2005"}},
        {[&] { r.setPrerollSeconds(7); }, {"4431 7"}},
        {[&] { r.setInTC(QStringLiteral("01:00:00:00")); }, {"4414 01:00:00:00"}},
        {[&] { r.jogForward(1.0F); }, {"2111 1"}},
        {[&] { r.playReverse(); }, {"2123 1"}},
        {[&] { r.goToTC(QStringLiteral("00:10:00:00")); }, {"2431 00:10:00:00"}},
        {[&] { r.resetEditPoints(); }, {"4022", "4023", "4020", "4021"}},
    };
    // The log is emptied before each act, so a case sees its own commands alone. No event turn
    // comes between act and check: the slots must have sent their commands by the time they
    // return.
    for (const Case& c : cases) {
        rig.deck->sent.clear();
        c.act();
        EXPECT_EQ(rig.deck->sent, c.sent);
    }
    EXPECT_EQ(autoEdit.count(), 2); // the auto edit and the preview
    ASSERT_EQ(standby.count(), 1);
    EXPECT_TRUE(standby[0][0].toBool());
    // Reverse play sent the deck a speed of 1 with key 2123, while the controller keeps it as -1;
    // direction is in the sign here and in the key there.
    EXPECT_EQ(r.shuttleSpeed(), -1.0F);
    // The preroll preset shows only once the deck reports it; a report of 0 is taken as 5 and
    // opens the preroll choice.
    EXPECT_EQ(r.prerollSeconds(), 5);
    rig.report([](auto& m) { m.onPrerollTimeReceived(7); });
    EXPECT_EQ(r.prerollSeconds(), 7);
    rig.report([](auto& m) { m.onPrerollTimeReceived(0); });
    EXPECT_EQ(r.prerollSeconds(), 5);
    EXPECT_EQ(rig.channel->state(), ChannelUIManager::RemotePrerollSelectState);
}

// A go-to-timecode cue shows while the deck cues, and ends with its cue bit.
TEST(RemoteControllerTest, AGoToTimecodeCueLastsAsLongAsTheDeckCues)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    r.goToTC(tcv(0, 10, 0, 0));
    // No report follows this change, yet the next check expects the cue to show, so
    // goingToTimecode() has to look at the deck's current status and not at a copy from the last
    // report.
    rig.deck->setBit(4, 0);
    EXPECT_TRUE(r.goingToTimecode());
    EXPECT_FALSE(r.prerolling());
    rig.deck->setBit(4, 0, false);
    rig.report([](auto& m) { m.onCueChanged(false); });
    // The cue bit is raised again without a new go-to command. The mark was dropped when the cue
    // ended, so a later cue of another kind must not be taken for the old one.
    rig.deck->setBit(4, 0);
    EXPECT_FALSE(r.goingToTimecode());
    // Frame 25 at 25 frames per second is exactly one second, so 00:00:01:00 is sent. The cue bit
    // is still set, so the false below comes from the missing mark and not from an idle deck.
    r.goToTCFrame(25);
    EXPECT_FALSE(r.goingToTimecode()); // a frame cue marks nothing
    EXPECT_EQ(rig.deck->sent.last(), "2431 00:00:01:00");
}

TEST(RemoteControllerTest, StepsAndDurationsWrapOverMidnight)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    rig.deck->setBit(1, 5); // stopped
    // A step is sent as a cue to the neighbouring frame. One frame before 0 would be -1, which
    // wraps to the last frame of the day, 23:59:59:24.
    rig.deck->current = tcv(0, 0, 0, 0);
    r.stepBack();
    EXPECT_EQ(rig.deck->sent.last(), "2431 23:59:59:24");
    // Set without a time report: stepForward() must read the deck's time when it is called.
    // Counting on from an earlier 00:00:00:00 would give frame 1 instead of the wrapped
    // 00:00:00:00.
    rig.deck->current = tcv(23, 59, 59, 24);
    r.stepForward();
    EXPECT_EQ(rig.deck->sent.last(), "2431 00:00:00:00");
    // OUT is the smaller number here, so a plain subtraction would be negative. Ten seconds up to
    // midnight and ten after it make the 20 seconds expected.
    rig.points(tcv(23, 59, 50, 0), tcv(0, 0, 10, 0));
    EXPECT_TRUE(r.ready());
    EXPECT_EQ(r.durationTimecode(), "00:00:20:00");
    // Just the flag falls; the old value stays in the fake. The controller must go by whether the
    // point is set, and a missing OUT also takes ready() away.
    rig.deck->points[1].set = false;
    rig.report([](auto& m) { m.onOutPointSet(false); });
    EXPECT_EQ(r.outTimecode(), "--:--:--:--");
    EXPECT_FALSE(r.ready());
}

// The IN point is announced 15 frames early and the OUT point on time, once each, and only
// while the deck plays an edit (auto edit, or an insert under way).
TEST(RemoteControllerTest, InIsReachedFifteenFramesEarlyAndOutOnTimeAcrossMidnight)
{
    struct Case {
        TessarayTimecodeValue in, out;
        TessarayTimecodeValue beforeLead, atLead, pastIn, beforeOut;
    };
    // The lead is IN minus 15 frames: 01:00:00:00 gives 00:59:59:10, and 00:00:00:05 gives -10,
    // which wraps to 23:59:59:15. In the third case the deck jumps from 23:59:55:00 to
    // 00:00:00:02, past the exact lead frame but still short of IN, and the point must be
    // announced all the same.
    const Case cases[] = {
        {tcv(1, 0, 0, 0), tcv(1, 0, 30, 0), tcv(0, 59, 59, 9), tcv(0, 59, 59, 10), tcv(1, 0, 0, 1), tcv(1, 0, 29, 24)},
        // The lead falls on the day before: 23:59:59:15.
        {tcv(0, 0, 0, 5), tcv(0, 0, 10, 0), tcv(23, 59, 59, 14), tcv(23, 59, 59, 15), tcv(0, 0, 0, 6), tcv(0, 0, 9, 24)},
        // A preroll that starts after midnight but before IN still reaches the lead.
        {tcv(0, 0, 0, 5), tcv(0, 0, 10, 0), tcv(23, 59, 55, 0), tcv(0, 0, 0, 2), tcv(0, 0, 0, 6), tcv(0, 0, 9, 24)},
        // The range itself crosses midnight.
        {tcv(23, 59, 50, 0), tcv(0, 0, 5, 0), tcv(23, 59, 49, 9), tcv(23, 59, 49, 10), tcv(23, 59, 59, 0),
         tcv(0, 0, 4, 24)},
    };
    // A new rig for each case, because the controller remembers which points it has announced and
    // would carry that over.
    for (const Case& c : cases) {
        RemoteRig rig;
        rig.start();
        RemoteController& r = *rig.remote;
        QSignalSpy in(&r, &RemoteController::inPointReached);
        QSignalSpy out(&r, &RemoteController::outPointReached);
        rig.points(c.in, c.out);
        rig.deck->setBit(1, 0); // playing
        // Without an edit the deck passes its points unannounced.
        rig.playAt(c.pastIn);
        // The spies have been counting since before the pass without an edit, so the zero checked
        // after the next position also proves that the earlier pass was silent.
        rig.deck->setBit(4, 2); // auto edit
        rig.playAt(c.beforeLead);
        EXPECT_EQ(in.count(), 0) << r.inTimecode().toStdString();
        rig.playAt(c.atLead);
        EXPECT_EQ(in.count(), 1) << r.inTimecode().toStdString();
        rig.playAt(c.pastIn);
        rig.playAt(c.beforeOut);
        EXPECT_EQ(in.count(), 1);
        EXPECT_EQ(out.count(), 0) << r.outTimecode().toStdString();
        rig.playAt(c.out);
        EXPECT_EQ(out.count(), 1) << r.outTimecode().toStdString();
        // The deck goes back one frame and reaches OUT a second time; the count must stay at 1.
        rig.playAt(c.beforeOut);
        rig.playAt(c.out);
        EXPECT_EQ(out.count(), 1);
    }
    // An insert under way counts as an edit.
    RemoteRig rig;
    rig.start();
    QSignalSpy in(rig.remote, &RemoteController::inPointReached);
    rig.points(tcv(1, 0, 0, 0), tcv(1, 0, 30, 0));
    rig.deck->setBit(1, 0);
    // Stands in for the auto edit bit, which stays clear in this rig. The deck's first reported
    // time is the lead frame itself, so the announcement does not need an earlier position to
    // compare with.
    rig.remote->setInsertRunning(true);
    rig.playAt(tcv(0, 59, 59, 10));
    EXPECT_EQ(in.count(), 1);
}

// Two ranges at a preroll of 5 seconds: each is preset and cued 5 seconds before its IN,
// rolled when cued and handed to the capture side, and stopped when its take ends; the deck
// then parks at the last OUT.
TEST(RemoteControllerTest, AnEditListRecordsItsRangesOneAfterAnother)
{
    RemoteRig rig;
    rig.start();
    // A preset now stores its value but leaves the point's set flag as it was, here false. The
    // controller must therefore hold on to the OUT it has sent until the deck shows it.
    rig.deck->presetsShowAtOnce = false;
    RemoteController& r = *rig.remote;
    QSignalSpy cued(&r, &RemoteController::remoteCueCompleteSignal);
    r.inOutRecord(TessarayEditList{TessarayEDLSegment(tcv(1, 0, 0, 0), tcv(1, 0, 30, 0), 0),
                                   TessarayEDLSegment(tcv(1, 5, 0, 0), tcv(1, 5, 10, 0), 0)});
    // Both points go out before the cue. The cue target is IN minus the preroll: 01:00:00:00 less
    // 5 seconds is 00:59:55:00.
    EXPECT_EQ(rig.deck->sent, QStringList({"4414 01:00:00:00", "4415 01:00:30:00", "2431 00:59:55:00"}));
    EXPECT_TRUE(r.duringInOutRecord());
    rig.deck->sent.clear();
    // The cue report is what starts the roll. The play command and the signal with the range's IN
    // and OUT both come from it, so the capture side learns of a range once the deck stands at its
    // preroll point.
    rig.report([](auto& m) { m.onCueComplete(); });
    EXPECT_EQ(rig.deck->sent, QStringList({"2001"}));
    ASSERT_EQ(cued.count(), 1);
    EXPECT_EQ(cued[0][0].toString(), "01:00:00:00");
    EXPECT_EQ(cued[0][1].toString(), "01:00:30:00");
    // The deck's acceptance of a preset comes before its status shows the point set.
    rig.report([](auto& m) { m.onOutPointChanged(); });
    // getOutPoint() still returns false at this moment, so this value can come only from what the
    // controller kept of its own preset.
    EXPECT_EQ(r.outTimecode(), "01:00:30:00");
    rig.deck->sent.clear();
    // The end of a take drives the list forward: stop comes first, then the next range's presets
    // and its cue to 01:05:00:00 less 5 seconds.
    r.onRecordFinished(QString());
    EXPECT_EQ(rig.deck->sent,
              QStringList({"2000", "4414 01:05:00:00", "4415 01:05:10:00", "2431 01:04:55:00"}));
    // True while another range was waiting, and false as soon as the last one is taken up,
    // although that range has only been cued and its take is still to come.
    EXPECT_FALSE(r.duringInOutRecord());
    // The master reads back the deck's previous OUT before the new preset reaches the deck.
    rig.deck->points[1] = {true, tcv(1, 0, 30, 0)};
    rig.report([](auto& m) { m.onOutPointChanged(); });
    rig.report([](auto& m) { m.onCueComplete(); });
    ASSERT_EQ(cued.count(), 2);
    // The stale 01:00:30:00 was reported after the new preset was sent. Had it been believed, the
    // second take would have been given an OUT earlier than its own IN.
    EXPECT_EQ(cued[1][1].toString(), "01:05:10:00");
    // The deck gives the preset back: the master's value counts again.
    rig.deck->points[1] = {true, tcv(1, 5, 10, 0)};
    rig.report([](auto& m) { m.onOutPointChanged(); });
    // An OUT differing from the preset, reported after the deck has confirmed it, is a real change
    // and must show. Before the confirmation the same kind of report was ignored.
    rig.deck->points[1] = {true, tcv(1, 5, 11, 0)};
    rig.report([](auto& m) { m.onOutPointChanged(); });
    EXPECT_EQ(r.outTimecode(), "01:05:11:00");
    rig.deck->points[1] = {true, tcv(1, 5, 10, 0)};
    rig.report([](auto& m) { m.onOutPointChanged(); });
    rig.deck->sent.clear();
    r.onRecordFinished(QString());
    EXPECT_EQ(rig.deck->sent, QStringList({"2000", "2431 01:05:10:00"}));
    // A take that ends with nothing armed moves the deck no more.
    rig.deck->sent.clear();
    r.onRecordFinished(QString());
    EXPECT_TRUE(rig.deck->sent.isEmpty());
}

// recordRange() works from the points the deck already holds, unlike the edit list, so it sends no
// presets: only the cue is expected in the log.
TEST(RemoteControllerTest, ARangeWithoutInIsRefusedAndOneWithoutOutRecordsToTheEndOfTheDay)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    QSignalSpy cued(&r, &RemoteController::remoteCueCompleteSignal);
    r.recordRange();
    EXPECT_TRUE(rig.deck->sent.isEmpty());
    EXPECT_FALSE(r.rangeArmed());
    // Put into the fake without a report, so recordRange() must ask the master for the point when
    // it is called. The preroll then crosses midnight: 00:00:02:00 less 5 seconds is 23:59:57:00.
    rig.deck->points[0] = {true, tcv(0, 0, 2, 0)};
    r.recordRange();
    EXPECT_EQ(rig.deck->sent, QStringList({"2431 23:59:57:00"}));
    rig.report([](auto& m) { m.onCueComplete(); });
    ASSERT_EQ(cued.count(), 1);
    EXPECT_EQ(cued[0][1].toString(), "23:59:59:00");
    rig.deck->sent.clear();
    r.onRecordFinished(QString());
    // With no OUT on the deck there is nowhere to park, so the stop stands alone, without the
    // closing cue that an edit list gets.
    EXPECT_EQ(rig.deck->sent, QStringList({"2000"}));
}

// A report made on another thread changes nothing, and signals nothing, until the interface
// thread runs; then it runs there.
TEST(RemoteControllerTest, ReportsFromTheMastersThreadWaitForTheInterfaceThread)
{
    RemoteRig rig;
    rig.start();
    RemoteController& r = *rig.remote;
    rig.deck->current = tcv(10, 0, 0, 0);
    QThread* ranOn = nullptr;
    // Connected without a context object, so the lambda runs directly on whichever thread emits
    // the signal; that is how the test learns where the report was handled.
    QObject::connect(&r, &RemoteController::currentTimecodeChanged, [&] { ranOn = QThread::currentThread(); });
    QSignalSpy preroll(&r, &RemoteController::prerollSecondsChanged);
    QSignalSpy state(rig.channel.get(), &ChannelUIManager::stateChanged);
    QSignalSpy connection(&r, &RemoteController::connectedChanged);
    std::thread masterThread([&] {
        rig.master().onCurrentTimeChanged();
        rig.master().onPrerollTimeReceived(9);
        rig.master().onMasterStopped();
    });
    // Joining first means that all three reports have been made and nothing runs in parallel with
    // the checks. No event turn has happened yet, so the old values, and a master that still
    // counts as present, must be seen.
    masterThread.join();
    EXPECT_EQ(r.currentTimecode(), "00:00:00:00");
    EXPECT_EQ(r.prerollSeconds(), 5);
    EXPECT_EQ(preroll.count(), 0);
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(connection.count(), 0);
    EXPECT_TRUE(r.hasDeckControlMaster());
    // Here the queued reports are carried out on this thread, and the new time, the preroll of 9
    // and the loss of the master all show together.
    QCoreApplication::processEvents();
    EXPECT_EQ(r.currentTimecode(), "10:00:00:00");
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_EQ(r.prerollSeconds(), 9);
    EXPECT_EQ(state.count(), 1);
    EXPECT_FALSE(r.hasDeckControlMaster());
    EXPECT_EQ(connection.count(), 1); // the deck is no longer reached
    EXPECT_TRUE(r.stopped());
    // Reports still queued when the controller goes are dropped with it.
    rig.master().onCurrentTimeChanged();
    // The pending report must not touch the deleted object in the event turn that follows.
    // rig.remote dangles from here on, so master() and report() can no longer be used on this rig.
    delete rig.remote;
    QCoreApplication::processEvents();
}

TEST(RemoteControllerTest, TheAudioChannelsFollowTheDeckAndStayInBounds)
{
    RemoteRig rig;
    rig.start();
    RemoteAudioChannelsModel& model = *rig.remote->audioChannelsModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto active = [&](int row) { return model.index(row).data(RemoteAudioChannelsModel::IsActiveRole).toBool(); };
    const auto enabled = [&](int row) { return model.index(row).data(RemoteAudioChannelsModel::IsEnabledRole).toBool(); };
    // The model has 12 rows even now, while the fake deck still reports 0 channels. The channel
    // count changes which rows are enabled, not how many there are.
    ASSERT_EQ(model.rowCount(), 12);
    model.handleClickByIndex(10); // a mark on a row the deck will not have
    rig.deck->channelCount = 8;
    rig.deck->audio = {0, 3};
    // The update replaces the marks with the deck's own set, 0 and 3. The click on row 10 is gone
    // from activeChannels() too, not just from view.
    model.updateModel();
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(enabled(row), row < 8) << row;
        EXPECT_EQ(active(row), row == 0 || row == 3) << row;
        EXPECT_EQ(model.activeChannels()[size_t(row)], row == 0 || row == 3) << row;
    }
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    // One below the first row, one past the last and one far outside; an ignored click must not
    // signal a layout change either.
    for (const int outside : {-1, 12, 1000})
        model.handleClickByIndex(outside);
    EXPECT_EQ(layout.count(), 0);
    model.handleClickByIndex(11); // hidden mark: shown inactive, never sent
    EXPECT_FALSE(active(11));
    model.allOn();
    EXPECT_TRUE(active(7));
    // activeChannels() holds the raw marks, so row 11 reads true here although the view shows it
    // inactive. The channel count has to be applied before the list goes to a deck.
    EXPECT_TRUE(model.activeChannels()[11]);
    // A click toggles: after allOn() it takes channel 5 out. Of 0 to 7 that leaves seven channels
    // to send, and the mark at 11 is filtered out because the deck has 8.
    model.handleClickByIndex(5);
    rig.remote->setInsertAudioStatus();
    EXPECT_EQ(rig.deck->sent.last(), "4130 audio 0,1,2,3,4,6,7");
    model.allOff();
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(model.activeChannels()[11]);
    // One change each for the clicks on rows 11 and 5, for allOn() and for allOff(). The clicks
    // outside and the sending of the status add none.
    EXPECT_EQ(layout.count(), 4);
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());
}

// The fake has only the play and sync bits set. STBY OFF and FWD in the expected line are words
// for bits that are clear, so the text is more than a list of raised bits.
TEST(RemoteControllerTest, TheLogNamesTheDecksStatusBitsAndItsPoints)
{
    RemoteRig rig;
    rig.start();
    // Must be set before the reports are made, because their log lines are what the test reads.
    writePrefsInt("deckctrl_log2", 1);
    rig.deck->setBit(1, 0); // playing forward, out of standby
    rig.deck->setBit(7, 4);
    rig.deck->points[1] = {true, tcv(1, 0, 30, 0)};
    LogCapture log;
    // The OUT stays set in the fake through all three calls, so the cleared line must follow the
    // argument of onOutPointSet() and not a fresh read of the point.
    rig.report([](auto& m) {
        m.onStatusChanged();
        m.onOutPointSet(true);
        m.onOutPointSet(false);
    });
    const std::string text = log.text();
    EXPECT_NE(text.find("RemoteController 0: Remote status = [STBY OFF, PLAY, FWD, SYNC]"), std::string::npos) << text;
    EXPECT_NE(text.find("RemoteController 0: Remote deck OUT TIMECODE set to 01:00:30:00"), std::string::npos) << text;
    EXPECT_NE(text.find("RemoteController 0: Remote deck OUT TIMECODE cleared"), std::string::npos) << text;
}

TEST(RemoteControllerTest, AmpCommandsForTheDeckArriveThroughTheChannelsEmulatedDeck)
{
    RemoteRig rig;
    rig.channel->setRemoteDeck(rig.remote);
    TessarayCtrlDevice device(rig.channel.get(), nullptr, TessarayCtrlDevice::TcpInterface);
    device.enable();
    TessarayAmpCmdHandlerImpl handler(device);
    // The first two bytes form the command number, for example 0x80 and 0x10 give 0x8010, and the
    // rest is its data. The vector needs at least two bytes, or the iterators below would run past
    // its end. Empty data is passed as null with size 0.
    const auto send = [&handler](std::vector<uint8_t> command) {
        std::vector<uint8_t> reply;
        const std::vector<uint8_t> data(command.begin() + 2, command.end());
        handler.handleCommand(command[0] << 8 | command[1], data.size(), data.empty() ? nullptr : data.data(), reply);
        return reply;
    };
    const std::vector<uint8_t> ack = {0x10, 0x01};
    const std::vector<uint8_t> nak = {0x11, 0x12, 0x01};

    // The device runs and has ticked, but onMasterStarted() has not come yet; in that state the
    // commands must be refused and not silently accepted.
    device.tick();
    EXPECT_EQ(send({0x80, 0x10, 0x05, 0x04, 0x03, 0x02}), nak) << "no master runs yet";
    EXPECT_EQ(send({0x80, 0x17}), nak);

    rig.start();
    device.tick();
    rig.deck->sent.clear();
    QSignalSpy autoChanged(rig.remote, &RemoteController::autoStatusChanged);
    // The time travels with frames first: 05 04 03 02 is 02:03:04:05, as the preset in the fake's
    // log shows.
    EXPECT_EQ(send({0x80, 0x10, 0x05, 0x04, 0x03, 0x02}), ack);
    EXPECT_EQ(send({0x80, 0x13}), ack);
    EXPECT_EQ(send({0x80, 0x17}), ack);
    // Sent twice on purpose: both are acknowledged, but auto mode is already on the second time,
    // so just one autoStatusChanged() may come.
    EXPECT_EQ(send({0x80, 0x17}), ack);
    device.tick();
    EXPECT_EQ(rig.deck->sent, (QStringList{"4414 02:03:04:05", "4021"}));
    // The preset reads back as set at once in this fake, so the reply carries the same four bytes
    // in the same order as they were sent.
    EXPECT_EQ(send({0x80, 0x14}), (std::vector<uint8_t>{0x74, 0x15, 0x05, 0x04, 0x03, 0x02}));
    // An OUT that is not set is answered with four zero bytes, so this reply alone does not tell
    // it from a point at 00:00:00:00.
    EXPECT_EQ(send({0x80, 0x15}), (std::vector<uint8_t>{0x74, 0x16, 0, 0, 0, 0}));
    EXPECT_TRUE(rig.remote->autoOn());
    EXPECT_EQ(autoChanged.count(), 1) << "only a change is signalled";
    EXPECT_EQ(send({0x80, 0x16}), ack);
    device.tick();
    EXPECT_FALSE(rig.remote->autoOn());
}
