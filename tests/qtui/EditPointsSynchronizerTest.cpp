// The edit points kept the same length on the channel and its remote deck: the deck preset from
// the local points, the playlist points from the deck's, clamped to the playlist, the insert
// points from the deck's; the program's own writes never come back; the gate; and a deck
// duration that wraps through midnight.

#include "GuiTestSupport.h"
#include "InsertEditFakes.h"

#include "qtui/ui/channel/EditPointsSynchronizer.h"

#include <gtest/gtest.h>

namespace {

struct SyncRig {
    SyncRig()
    {
        guiApp();
        channel.insertState = false;
        channel.playState = true;
        sync.attachDeck(deck);
        channel.relayPoint = [this](bool in, bool byUser) {
            in ? sync.onLocalInChanged(byUser) : sync.onLocalOutChanged(byUser);
        };
    }
    CallLog take() { return ::take(log); }
    // A playlist of `frames` frames with its points where given (-1: not set).
    void playlist(uint32_t frames, int64_t in, int64_t out)
    {
        channel.duration = frames;
        channel.inEnabled = in >= 0;
        channel.outEnabled = out >= 0;
        channel.start = in >= 0 ? uint32_t(in) : 0;
        channel.end = out >= 0 ? uint32_t(out) : frames - 1;
    }

    CallLog log;
    FakeInsertChannel channel{log};
    FakeInsertDeck& deck = channel.deckObject;
    EditPointsSynchronizer sync{channel, nullptr};
};

} // namespace

TEST(EditPointsSynchronizerTest, PlayingBackThePointsFollowTheOtherSidesDuration)
{
    {
        SCOPED_TRACE("local 100 to 199, deck in set: the deck's out is its in plus 99 frames");
        SyncRig rig;
        rig.playlist(1000, 100, 199);
        rig.deck.setPoints("10:00:00:00", nullptr);
        emit rig.deck.inPointChanged();
        EXPECT_EQ(rig.take(), (CallLog{"deck.OUT_PRESET 10:00:03:24"}));
        // The deck reports the preset: that is the synchronizer's own write coming back, and
        // nothing moves.
        rig.deck.setPoints("10:00:00:00", "10:00:03:24");
        emit rig.deck.outPointChanged();
        EXPECT_EQ(rig.take(), CallLog{});
        // The deck's in reported again: its out already agrees, nothing is sent.
        emit rig.deck.inPointChanged();
        EXPECT_EQ(rig.take(), CallLog{});
    }
    {
        SCOPED_TRACE("deck 50 frames long, the operator sets the local in at 20: the out becomes 70");
        SyncRig rig;
        rig.playlist(1000, 20, -1);
        rig.deck.setPoints("01:00:00:00", "01:00:02:00");
        rig.sync.onLocalInChanged(true);
        EXPECT_EQ(rig.take(), (CallLog{"playlist.out 70"})) << "the program's write is not sent back to the deck";
    }
    {
        SCOPED_TRACE("deck 300 frames long, a 200-frame playlist with its out at 100: out 199, in 0");
        SyncRig rig;
        rig.playlist(200, -1, 100);
        rig.deck.setPoints("01:00:00:00", "01:00:12:00");
        emit rig.deck.inPointChanged();
        EXPECT_EQ(rig.take(), (CallLog{"playlist.out 199", "playlist.in 0"}));
    }
    {
        SCOPED_TRACE("a local out past the deck's in with no deck out: the deck's out from the local duration");
        SyncRig rig;
        rig.playlist(1000, 100, 149);
        rig.deck.setPoints("01:00:00:00", nullptr);
        rig.sync.onLocalOutChanged(true);
        EXPECT_EQ(rig.take(), (CallLog{"deck.OUT_PRESET 01:00:01:24"}));
    }
    {
        SCOPED_TRACE("only the deck's out: its in from the local duration");
        SyncRig rig;
        rig.playlist(1000, 100, 149);
        rig.deck.setPoints(nullptr, "01:00:10:00");
        rig.sync.onLocalOutChanged(true);
        EXPECT_EQ(rig.take(), (CallLog{"deck.IN_PRESET 01:00:08:01"}));
    }
}

TEST(EditPointsSynchronizerTest, InsertRecordingTheInsertPointsFollowTheDeck)
{
    SyncRig rig;
    rig.channel.playState = false;
    rig.channel.insertState = true;
    rig.channel.setInsertPoints(250, -1);
    rig.deck.setPoints("10:00:10:00", "10:00:20:00");

    // The deck's out arrives while the insert has only its in: the insert's out is in + 250.
    emit rig.deck.outPointChanged();
    EXPECT_EQ(rig.channel.insert.outVideoFrames(), 500u);
    EXPECT_TRUE(rig.channel.insert.outVideoSet());
    EXPECT_EQ(rig.take(), CallLog{}) << "the insert's own change was the program's: nothing goes to the deck";

    // The operator moves the insert's out: the deck's out follows the local duration.
    rig.channel.insert.setOutVideoFrames(600, true, true);
    EXPECT_EQ(rig.take(), (CallLog{"deck.OUT_PRESET 10:00:24:00"}));

    // With only the insert's out set, a new deck in moves the insert's in.
    SyncRig outOnly;
    outOnly.channel.playState = false;
    outOnly.channel.insertState = true;
    outOnly.channel.setInsertPoints(-1, 500);
    outOnly.deck.setPoints("10:00:00:00", "10:00:16:00");
    emit outOnly.deck.inPointChanged();
    EXPECT_EQ(outOnly.channel.insert.inVideoFrames(), 100u);
    EXPECT_TRUE(outOnly.channel.insert.inVideoSet());
    EXPECT_EQ(outOnly.take(), CallLog{});
}

TEST(EditPointsSynchronizerTest, NothingIsKeptInStepWhileTheGateIsClosed)
{
    const struct {
        const char* name;
        bool onTop;
        bool playing;
        bool insert;
        bool master;
        bool deck;
        bool inserting = false;
    } rows[] = {
        {"the channel's page is covered", false, true, false, true, true},
        {"neither playing back nor insert recording", true, false, false, true, true},
        {"not RS-422 master", true, true, false, false, true},
        {"no remote deck", true, true, false, true, false},
        {"an insert runs", true, false, true, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SyncRig rig;
        rig.playlist(1000, 100, 199);
        rig.deck.setPoints("10:00:00:00", "10:00:01:00");
        rig.channel.onTop = row.onTop;
        rig.channel.playState = row.playing;
        rig.channel.insertState = row.insert;
        rig.channel.master = row.master;
        rig.channel.withDeck = row.deck;
        rig.channel.started = row.inserting;
        if (row.insert)
            rig.channel.setInsertPoints(100, 199);
        emit rig.deck.inPointChanged();
        emit rig.deck.outPointChanged();
        rig.sync.onLocalInChanged(true);
        rig.sync.onLocalOutChanged(true);
        EXPECT_EQ(rig.take(), CallLog{});
    }
    SyncRig rig;
    rig.playlist(1000, 100, 199);
    rig.deck.setPoints("10:00:00:00", "10:00:01:00");
    rig.sync.onLocalInChanged(false);
    rig.sync.onLocalOutChanged(false);
    EXPECT_EQ(rig.take(), CallLog{}) << "changes made by the program are not copied";
}

TEST(EditPointsSynchronizerTest, ADeckInLaterThanItsOutWrapsThroughMidnight)
{
    const TessarayTimecode in("23:59:59:00", 25);
    const TessarayTimecode out("00:00:01:00", 25);
    EXPECT_EQ(remoteDurationFrames(in.value(), out.value(), 25), 50u);
    EXPECT_EQ(remoteDurationFrames(out.value(), in.value(), 25), 25u * 86400 - 50);

    SyncRig rig;
    rig.playlist(1000, 10, -1);
    rig.deck.setPoints("23:59:59:00", "00:00:01:00");
    rig.sync.onLocalInChanged(true);
    EXPECT_EQ(rig.take(), (CallLog{"playlist.out 60"}));
}

// The deck reports the synchronizer's out preset only after the operator has set the deck's in
// again: that late report must not move the operator's in back.
TEST(EditPointsSynchronizerTest, ALateReportOfItsOwnPresetMovesNoPoint)
{
    SyncRig rig;
    rig.playlist(1000, 100, 199);
    rig.deck.setPoints("10:00:00:00", nullptr);
    emit rig.deck.inPointChanged();
    EXPECT_EQ(rig.take(), (CallLog{"deck.OUT_PRESET 10:00:03:24"}));
    rig.deck.setPoints("11:00:00:00", nullptr);
    emit rig.deck.inPointChanged();
    EXPECT_EQ(rig.take(), (CallLog{"deck.OUT_PRESET 11:00:03:24"}));
    rig.deck.setPoints("11:00:00:00", "10:00:03:24");
    emit rig.deck.outPointChanged();
    EXPECT_EQ(rig.take(), CallLog{}) << "the deck's in stays where the operator put it";
    rig.deck.setPoints("11:00:00:00", "11:00:03:24");
    emit rig.deck.outPointChanged();
    EXPECT_EQ(rig.take(), CallLog{});
    // A change made at the deck is followed again.
    rig.deck.setPoints("11:00:00:00", "11:00:07:24");
    emit rig.deck.outPointChanged();
    EXPECT_EQ(rig.take(), (CallLog{"playlist.out 299"}));
}
