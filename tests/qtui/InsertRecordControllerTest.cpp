// The insert recording against a remote deck, step by step on the deck's reports: the local
// preroll, the deck's PLAY once it has cued, the record armed with the deck's in-to-out range on
// the RS-422 timecode when the deck plays, the switch to E-E near the in point and, at the out
// point, the stop, the local playback waiting at the out point and the deck parked there; and a
// stop during the preroll after which nothing rolls.

#include "GuiTestSupport.h"
#include "InsertEditFakes.h"

#include "qtui/ui/channel/InsertRecordController.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// 25 fps material, insert from 10:00:10:00 to 10:00:20:00 into a clip that starts at
// 10:00:00:00, preroll 5 s.
struct InsertRig {
    InsertRig()
    {
        guiApp();
        channel.setInsertPoints(250, 500);
        deck.setPoints("10:00:10:00", "10:00:20:00");
    }
    CallLog take() { return ::take(log); }

    CallLog log;
    FakeInsertChannel channel{log};
    FakeInsertDeck& deck = channel.deckObject;
    InsertRecordController controller{channel, nullptr};
};

} // namespace

TEST(InsertRecordControllerTest, AnInsertRollsWithTheDeckRecordsItsRangeAndParksAtTheOut)
{
    InsertRig rig;
    rig.channel.speed = 2.0f;
    rig.channel.direction = -1;
    rig.channel.remoteRecorder = true;
    QSignalSpy state(&rig.controller, &InsertRecordController::stateChanged);

    ASSERT_TRUE(rig.controller.start(false));
    EXPECT_TRUE(rig.controller.started());
    EXPECT_EQ(state.count(), 1);
    EXPECT_FALSE(rig.channel.remoteRecorder);
    EXPECT_EQ(rig.take(), (CallLog{"preview PB", "local.speed 1", "local.direction 1", "local.jump 125",
                                   "deck.PREROLL"}));
    EXPECT_FALSE(rig.controller.start(false)) << "one run at a time";

    // The deck cues for the preroll: nothing rolls yet.
    rig.deck.report(true, false);
    rig.deck.report(true, false);
    EXPECT_EQ(rig.take(), CallLog{});

    // The cue is over: both sides play, once.
    rig.deck.report(false, false);
    EXPECT_EQ(rig.take(), (CallLog{"local.play", "deck.PLAY", "deck.insert on"}));
    rig.deck.report(false, false);
    EXPECT_EQ(rig.take(), CallLog{});

    // The deck plays: the record waits for the deck's timecode to reach the in point and takes the
    // out point's frame too (the segment ends before its out).
    rig.deck.report(false, true);
    EXPECT_EQ(rig.take(), (CallLog{"record 10:00:10:00-10:00:20:01 source 5"}));

    // 15 frames before the in point the preview shows the input (both handlers switch).
    emit rig.deck.inPointReached();
    EXPECT_FALSE(rig.channel.pb);
    EXPECT_EQ(rig.take(), (CallLog{"preview EE", "preview EE"}));
    emit rig.deck.inPointReached();
    EXPECT_EQ(rig.take(), (CallLog{"preview EE"})) << "the in point arms the record side once";

    // The out point's frame is recorded too: everything stops once the deck has moved past it,
    // and waits at the out point.
    rig.deck.current = TessarayTimecode("10:00:20:00", 25);
    emit rig.deck.outPointReached();
    emit rig.deck.currentTimecodeChanged();
    EXPECT_TRUE(rig.controller.started());
    EXPECT_EQ(rig.take(), CallLog{});
    rig.deck.current = TessarayTimecode("10:00:20:01", 25);
    emit rig.deck.currentTimecodeChanged();
    EXPECT_FALSE(rig.controller.started());
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(rig.take(), (CallLog{"preview PB", "local.pause", "local.jump 500", "local.pause", "deck.STOP", "deck.insert off", "deck.CUE 10:00:20:00"}));
    EXPECT_EQ(rig.deck.pending, InsertDeck::GoToTimecodeCue);

    // The deck's latches are cleared once it has left PLAY; later reports start nothing.
    rig.deck.report(true, true);
    EXPECT_EQ(rig.take(), CallLog{});
    rig.deck.report(true, false);
    EXPECT_EQ(rig.take(), (CallLog{"deck.latches cleared"}));
    rig.deck.report(false, false);
    rig.deck.report(false, true);
    emit rig.deck.inPointReached();
    emit rig.deck.outPointReached();
    EXPECT_EQ(rig.take(), CallLog{});

    // A new run may start.
    EXPECT_TRUE(rig.controller.start(false));
}

TEST(InsertRecordControllerTest, AStopDuringThePrerollEndsTheRunForGood)
{
    InsertRig rig;
    ASSERT_TRUE(rig.controller.start(false));
    rig.deck.report(true, false);
    rig.take();

    rig.controller.finish();
    EXPECT_FALSE(rig.controller.started());
    EXPECT_EQ(rig.take(), (CallLog{"local.pause", "local.jump 500", "local.pause", "deck.STOP",
                                   "deck.insert off", "deck.CUE 10:00:20:00"}));

    // The go-to-timecode cue no longer holds the run back: it still must not roll, arm the record
    // or switch the preview.
    rig.deck.report(false, false);
    rig.deck.report(true, false);
    rig.deck.report(false, false);
    rig.deck.report(false, true);
    emit rig.deck.inPointReached();
    emit rig.deck.outPointReached();
    const CallLog after = rig.take();
    EXPECT_EQ(after, (CallLog{"deck.latches cleared"})) << "no local play, no PLAY, no record";
}

TEST(InsertRecordControllerTest, TheRunsThatDifferFromAPlainInsert)
{
    {
        SCOPED_TRACE("a stop after the deck rolled but before it played arms no record");
        InsertRig rig;
        ASSERT_TRUE(rig.controller.start(false));
        rig.deck.report(false, false);
        rig.take();
        rig.controller.finish();
        rig.take();
        rig.deck.report(false, true);
        emit rig.deck.inPointReached();
        EXPECT_EQ(rig.take(), CallLog{});
    }
    {
        SCOPED_TRACE("a rehearsal switches the preview but records nothing");
        InsertRig rig;
        ASSERT_TRUE(rig.controller.start(true));
        rig.deck.report(false, false);
        rig.deck.report(false, true);
        emit rig.deck.inPointReached();
        emit rig.deck.outPointReached();
        const CallLog log = rig.take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "record 10:00:10:00-10:00:20:01 source 5"), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "preview EE"), 1);
        EXPECT_EQ(log.back(), "deck.CUE 10:00:20:00");
    }
    {
        SCOPED_TRACE("an in point nearer the clip's start than the preroll cues frame 0");
        InsertRig rig;
        rig.channel.setInsertPoints(100, 500);
        rig.channel.pb = true;
        ASSERT_TRUE(rig.controller.start(false));
        EXPECT_EQ(rig.take(), (CallLog{"local.jump 0", "deck.PREROLL"}));
    }
    {
        SCOPED_TRACE("without a master the local side runs alone");
        InsertRig rig;
        rig.deck.master = false;
        rig.channel.pb = true;
        ASSERT_TRUE(rig.controller.start(false));
        rig.deck.report(true, false); // the status bits read false without a master
        rig.controller.finish();
        EXPECT_EQ(rig.take(), (CallLog{"local.jump 125", "deck.PREROLL", "local.play", "deck.insert on", "local.pause",
                                       "local.jump 500", "local.pause", "deck.insert off"}));
    }
    const struct {
        const char* name;
        bool capture;
        bool playback;
        bool deck;
    } refused[] = {{"no record side", false, true, true}, {"no playback", true, false, true}, {"no deck", true, true, false}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        InsertRig rig;
        rig.channel.capture = row.capture;
        rig.channel.playback = row.playback;
        rig.channel.withDeck = row.deck;
        QSignalSpy state(&rig.controller, &InsertRecordController::stateChanged);
        EXPECT_FALSE(rig.controller.start(false));
        EXPECT_EQ(state.count(), 0);
        EXPECT_EQ(rig.take(), CallLog{});
    }
}

TEST(InsertRecordControllerTest, QmlSeesTheStartedFlagAndTheSequencesSlots)
{
    const QMetaObject& meta = InsertRecordController::staticMetaObject;
    std::vector<std::string> methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods.push_back(meta.method(i).methodSignature().toStdString());
    EXPECT_EQ(methods, (std::vector<std::string>{"stateChanged()", "finish()", "play()", "onInPointReached()",
                                                 "onRemotePlaybackStarted()", "switchToPB()", "switchToEE()",
                                                 "remoteRecordStopped()", "cueToOutPoint()"}));
    const QMetaProperty started = meta.property(meta.indexOfProperty("started"));
    EXPECT_TRUE(started.isReadable());
    EXPECT_FALSE(started.isWritable());
    EXPECT_EQ(std::string(started.notifySignal().name().constData()), "stateChanged");
}
