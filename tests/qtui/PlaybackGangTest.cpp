// The play gang: each transport command repeated on every member that holds a playlist, in
// channel order and with the member's gang ignored; the timecode alignment of a position; the
// time-critical play; the membership, as the members and prefs.ini keep it; and both gangs as
// QML reaches them.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/playback/PlaybackGangMember.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "utils/Prefs.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A transport that notes every call as "<channel>:<call> <arguments>" in a list it shares with
// the other members; `ignoreGang` false is noted as " ganged".
class NotingMember final : public PlaybackGangMember {
public:
    // The list is held by reference, so it has to outlive the member. Sharing one list is what
    // lets a test check the order of calls across channels.
    NotingMember(int channel, std::vector<std::string>& calls) : m_channel(channel), m_calls(calls) {}

    bool hasPlaylist() const override { return playlist; }
    uint32_t clipStartFrames() const override { return clipStart; }
    TransportGang* playbackGang() const override { return gang; }
    // Counts every call, one with null included, so a test can tell a repeated join or leave that
    // was ignored from one that was passed on again.
    void setPlaybackGang(TransportGang* g) override
    {
        gang = g;
        ++gangChanges;
    }

    void playButtonClicked(bool playInOut, bool ig) override
    {
        // Read inside the call, because the gang has put the priority back by the time it returns
        // to the test.
        priorityAtPlay = QThread::currentThread()->priority();
        note("play", std::to_string(playInOut), ig);
    }
    void reversePlayButtonClicked(bool ig) override { note("reversePlay", "", ig); }
    void pauseButtonClicked(bool ig) override { note("pause", "", ig); }
    void playPauseButtonClicked(bool ig) override { note("playPause", "", ig); }
    void goToStartAndWait(bool ig) override { note("goToStartAndWait", "", ig); }
    void goToStartButtonClicked(bool ig) override { note("goToStart", "", ig); }
    void goToEndButtonClicked(bool ig) override { note("goToEnd", "", ig); }
    void goToInPoint(bool ig) override { note("goToIn", "", ig); }
    void goToOutPoint(bool ig) override { note("goToOut", "", ig); }
    void fastForwardButtonClicked(bool ig) override { note("fastForward", "", ig); }
    void setFastForwardSpeed(float v, bool ig) override { note("fastForwardSpeed", number(v), ig); }
    void rewindButtonClicked(bool ig) override { note("rewind", "", ig); }
    void setRewindSpeed(float v, bool ig) override { note("rewindSpeed", number(v), ig); }
    // Speed and direction arrive separately and are noted together: 0.5 with reverse set becomes
    // "jog 5 rev".
    void jogShuttle(float s, bool reverse, bool ig) override
    {
        note("jog", number(s) + (reverse ? " rev" : " fwd"), ig);
    }
    void switchLoopMode(bool ig) override { note("switchLoop", "", ig); }
    void switchRLoopMode(bool ig) override { note("switchRLoop", "", ig); }
    void switchLoopModeInPlaylist(bool ig) override { note("switchLoopInPlaylist", "", ig); }
    void switchRLoopModeInPlaylist(bool ig) override { note("switchRLoopInPlaylist", "", ig); }
    void switchInOutLoopMode(bool ig) override { note("switchInOutLoop", "", ig); }
    void setNormalPlayMode(bool ig) override { note("normalMode", "", ig); }
    void setLoopMode(bool ig) override { note("loopMode", "", ig); }
    void setRLoopMode(bool ig) override { note("rLoopMode", "", ig); }
    void switchStepMode(bool ig) override { note("switchStep", "", ig); }
    void jumpForward(uint32_t f, bool ig) override { note("jumpForward", std::to_string(f), ig); }
    void jumpReverse(uint32_t f, bool ig) override { note("jumpReverse", std::to_string(f), ig); }
    void stepForward(bool field, bool ig) override { note("stepForward", std::to_string(field), ig); }
    void stepReverse(bool field, bool ig) override { note("stepReverse", std::to_string(field), ig); }
    void goToPreviousClipClicked(bool ig) override { note("previousClip", "", ig); }
    void goToNextClipClicked(bool ig) override { note("nextClip", "", ig); }
    void goToPreviousClipAndPlayClicked(bool ig) override { note("previousClipAndPlay", "", ig); }
    void goToNextClipAndPlayClicked(bool ig) override { note("nextClipAndPlay", "", ig); }
    // Both readings of the number are noted by name, since 90 as a timecode and 90 as a duration
    // would otherwise look the same in the list.
    bool goToTimecode(uint32_t f, bool ig, bool duration) override
    {
        note("goToTimecode", std::to_string(f) + (duration ? " duration" : " timecode"), ig);
        return true;
    }
    void setPlaylistPositionFrames(uint32_t f, bool ig) override { note("position", std::to_string(f), ig); }

    // Tests write these fields directly to set up a member, and read the gang, the change count
    // and the priority back from it.
    bool playlist = true;
    uint32_t clipStart = 0;
    TransportGang* gang = nullptr;
    int gangChanges = 0;
    // A start value other than time-critical, so the priority check cannot pass if play never
    // arrives.
    QThread::Priority priorityAtPlay = QThread::InheritPriority;

private:
    // Tenths as a whole number keep the expected texts short: 2.5 gives "25" and 0.5 gives "5".
    // Digits past the first decimal are cut off, so 0.25 would give "2".
    static std::string number(float v) { return std::to_string(int(v * 10)); }
    // Channel 0 playing in to out with the gang ignored gives "0:play 1". Empty arguments leave no
    // trailing blank, and a call that does not ignore the gang ends in " ganged", so it fails any
    // comparison with the plain text.
    void note(const std::string& call, const std::string& args, bool ignoreGang)
    {
        m_calls.push_back(std::to_string(m_channel) + ":" + call + (args.empty() ? "" : " " + args) +
                          (ignoreGang ? "" : " ganged"));
    }

    int m_channel;
    std::vector<std::string>& m_calls;
};

// Builds channels with noting transports around one gang, in a working folder of the test's own.
// The channels hold plain pointers to their transports, and the transports write to the shared
// list, so the order in which the members are declared matters.
class PlaybackGangTest : public ::testing::Test {
protected:
    // The temporary folder has to exist before the scope can enter it, which the order of the two
    // declarations ensures. The tests name prefs.ini and check.py without a path and so find them
    // there.
    PlaybackGangTest() : inFolder(folder.path()) { guiApp(); }

    // A channel without input or output, numbered `number`, with a noting transport.
    ChannelUIManager* channel(int number)
    {
        auto* made = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          uint64_t(number), &owner);
        // Each transport is allocated on its own, so the pointer given to the channel stays valid
        // when the vector grows.
        members.push_back(std::make_unique<NotingMember>(number, calls));
        made->setPlaybackGangMember(members.back().get());
        return made;
    }
    NotingMember& member(const ChannelUIManager* channel) const
    {
        // The cast holds because channel() installs nothing but a NotingMember. A channel made
        // without a transport must not be passed here, as the pointer is dereferenced unchecked.
        return static_cast<NotingMember&>(*channel->playbackGangMember());
    }

    TempFolder folder;
    WorkingFolderScope inFolder;
    // Destroyed from the bottom up: the gang first, then the owner with its channels, then the
    // transports, and last the list they write to.
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<NotingMember>> members;
    QObject owner;
    PlaybackGang gang;
};

TEST_F(PlaybackGangTest, EveryTransportCommandReachesEachMemberWithAPlaylistInChannelOrderAlone)
{
    // Made and added as 3, 0, 1, so the expected order 0, 3 can only come from sorting by channel
    // number. Channel 1 has no playlist and must not appear in any result.
    ChannelUIManager* third = channel(3);
    ChannelUIManager* first = channel(0);
    ChannelUIManager* empty = channel(1);
    member(empty).playlist = false;
    for (ChannelUIManager* c : {third, first, empty})
        gang.addChannel(c);

    // Each command is paired with the note expected of it, less the channel prefix. The jog,
    // variable and shuttle commands all end in the member's one jogShuttle call and differ only in
    // direction.
    const std::vector<std::pair<std::function<void(PlaybackGang&)>, std::string>> table = {
        {[](PlaybackGang& g) { g.playButtonClicked(true); }, "play 1"},
        {[](PlaybackGang& g) { g.reversePlayButtonClicked(); }, "reversePlay"},
        {[](PlaybackGang& g) { g.pauseButtonClicked(); }, "pause"},
        {[](PlaybackGang& g) { g.playPauseButtonClicked(); }, "playPause"},
        {[](PlaybackGang& g) { g.goToStartAndWait(); }, "goToStartAndWait"},
        {[](PlaybackGang& g) { g.goToStartButtonClicked(); }, "goToStart"},
        {[](PlaybackGang& g) { g.goToEndButtonClicked(); }, "goToEnd"},
        {[](PlaybackGang& g) { g.goToInPoint(); }, "goToIn"},
        {[](PlaybackGang& g) { g.goToOutPoint(); }, "goToOut"},
        {[](PlaybackGang& g) { g.fastForwardButtonClicked(); }, "fastForward"},
        {[](PlaybackGang& g) { g.setFastForwardSpeed(2.5f); }, "fastForwardSpeed 25"},
        {[](PlaybackGang& g) { g.rewindButtonClicked(); }, "rewind"},
        {[](PlaybackGang& g) { g.setRewindSpeed(1.5f); }, "rewindSpeed 15"},
        {[](PlaybackGang& g) { g.jogShuttle(0.5f, true); }, "jog 5 rev"},
        {[](PlaybackGang& g) { g.jogShuttle(0.5f); }, "jog 5 fwd"},
        {[](PlaybackGang& g) { g.jogForward(0.5f); }, "jog 5 fwd"},
        {[](PlaybackGang& g) { g.jogReverse(0.5f); }, "jog 5 rev"},
        {[](PlaybackGang& g) { g.variableForward(0.5f); }, "jog 5 fwd"},
        {[](PlaybackGang& g) { g.variableReverse(0.5f); }, "jog 5 rev"},
        {[](PlaybackGang& g) { g.shuttleForward(0.5f); }, "jog 5 fwd"},
        {[](PlaybackGang& g) { g.shuttleReverse(0.5f); }, "jog 5 rev"},
        {[](PlaybackGang& g) { g.switchLoopMode(); }, "switchLoop"},
        {[](PlaybackGang& g) { g.switchRLoopMode(); }, "switchRLoop"},
        {[](PlaybackGang& g) { g.switchLoopModeInPlaylist(); }, "switchLoopInPlaylist"},
        {[](PlaybackGang& g) { g.switchRLoopModeInPlaylist(); }, "switchRLoopInPlaylist"},
        {[](PlaybackGang& g) { g.switchInOutLoopMode(); }, "switchInOutLoop"},
        {[](PlaybackGang& g) { g.setNormalPlayMode(); }, "normalMode"},
        {[](PlaybackGang& g) { g.setLoopMode(); }, "loopMode"},
        {[](PlaybackGang& g) { g.setRLoopMode(); }, "rLoopMode"},
        {[](PlaybackGang& g) { g.switchStepMode(); }, "switchStep"},
        {[](PlaybackGang& g) { g.jumpForward(12); }, "jumpForward 12"},
        {[](PlaybackGang& g) { g.jumpReverse(7); }, "jumpReverse 7"},
        {[](PlaybackGang& g) { g.stepForward(true); }, "stepForward 1"},
        {[](PlaybackGang& g) { g.stepReverse(false); }, "stepReverse 0"},
        {[](PlaybackGang& g) { g.goToPreviousClipClicked(); }, "previousClip"},
        {[](PlaybackGang& g) { g.goToNextClipClicked(); }, "nextClip"},
        {[](PlaybackGang& g) { g.goToPreviousClipAndPlayClicked(); }, "previousClipAndPlay"},
        {[](PlaybackGang& g) { g.goToNextClipAndPlayClicked(); }, "nextClipAndPlay"},
        {[](PlaybackGang& g) { g.goToTimecode(90); }, "goToTimecode 90 timecode"},
        {[](PlaybackGang& g) { g.goToTimecode(90, true); }, "goToTimecode 90 duration"},
    };
    // The list is emptied for each command and compared whole, so an extra call, a missing one or
    // a " ganged" ending fails. For the first entry it must be exactly "0:play 1" and "3:play 1".
    for (const auto& [command, call] : table) {
        calls.clear();
        command(gang);
        EXPECT_EQ(calls, (std::vector<std::string>{"0:" + call, "3:" + call})) << call;
    }
}

TEST_F(PlaybackGangTest, APositionIsATimecodeThatEachMemberTakesFromItsOwnClipStart)
{
    ChannelUIManager* first = channel(0);
    ChannelUIManager* second = channel(1);
    member(first).clipStart = 900000;  // 10:00:00:00 at 25 frames
    member(second).clipStart = 900100; // four seconds later
    gang.addChannel(first);
    gang.addChannel(second);
    // Each member gets the position less its own clip start: 900150 - 900000 = 150 and 900150 -
    // 900100 = 50.
    gang.setPlaylistPosition(900150);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:position 150", "1:position 50"}));
    // Before a member's clip start: that member's playlist start, not a frame far past its end.
    calls.clear();
    // For the second member 900050 - 900100 would be -50, which wraps to 4294967246 in an unsigned
    // 32-bit number; it has to arrive as 0.
    gang.setPlaylistPosition(900050);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:position 50", "1:position 0"}));
}

TEST_F(PlaybackGangTest, PlayFansOutAtTimeCriticalPriorityAndRestoresThePriorityAfterwards)
{
    ChannelUIManager* first = channel(0);
    gang.addChannel(first);
    QThread* thread = QThread::currentThread();
    // Low rather than normal, so that a gang which always went back to normal priority would fail
    // the check below.
    thread->setPriority(QThread::LowPriority);
    gang.playButtonClicked(false);
    EXPECT_EQ(member(first).priorityAtPlay, QThread::TimeCriticalPriority);
    EXPECT_EQ(thread->priority(), QThread::LowPriority);
    gang.pauseButtonClicked();
    // The tests that follow in this process run on the same thread, so the lowered priority must
    // not stay behind.
    thread->setPriority(QThread::NormalPriority);
}

TEST_F(PlaybackGangTest, MembershipIsKeptOnTheMemberAndInPrefsWithThePlainChannelNumber)
{
    ChannelUIManager* first = channel(0);
    ChannelUIManager* fourth = channel(3);
    // Null is ignored: it does not show up in the members list below.
    gang.addChannel(nullptr);
    gang.addChannel(fourth);
    gang.addChannel(first);
    // The second join changes nothing: the channel is listed once and its transport was told once.
    // It also stands ahead of the fourth channel, though it joined later.
    gang.addChannel(first);
    EXPECT_EQ(gang.members(), (std::vector<ChannelUIManager*>{first, fourth}));
    EXPECT_TRUE(gang.containsChannel(first));
    EXPECT_FALSE(gang.containsChannel(nullptr));
    EXPECT_EQ(member(first).gang, &gang);
    EXPECT_EQ(member(first).gangChanges, 1);

    // A channel without a transport joins; there is nothing to record the membership on.
    ChannelUIManager* bare = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, 2, &owner);
    // Number 2 places it between channels 0 and 3 in the list. The play that follows passes over
    // it, as it has no transport to call.
    gang.addChannel(bare);
    EXPECT_EQ(gang.members(), (std::vector<ChannelUIManager*>{first, bare, fourth}));
    gang.playButtonClicked(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:play 0", "3:play 0"}));

    // Leaving twice counts once: the transport's two changes are one join and one leave, and the
    // second removal does not reach it.
    gang.removeChannel(fourth);
    gang.removeChannel(fourth);
    EXPECT_EQ(member(fourth).gang, nullptr);
    EXPECT_EQ(member(fourth).gangChanges, 2);
    EXPECT_EQ(gang.members(), (std::vector<ChannelUIManager*>{first, bare}));

    // The file is read by Python's own parser, so the check covers what is really on disk and not
    // what the program remembers.
    std::ofstream("check.py") << "import configparser\n"
                                 "c = configparser.ConfigParser(interpolation=None)\n"
                                 "c.read('prefs.ini', encoding='utf-8')\n"
                                 "print(sorted(c['prefs'].items()))\n";
    // Starts as a failure, so the status check cannot pass unless the run reports 0.
    int status = -1;
    // Channel 0 uses the key without a number, and channel 3 adds "_3". Leaving writes 0 and keeps
    // the key, while channel 2, which has no transport, leaves no entry although it is still a
    // member.
    EXPECT_EQ(runTool("python3 check.py", &status), "[('in_playback_gang', '1'), ('in_playback_gang_3', '0')]\n");
    EXPECT_EQ(status, 0);
}

TEST_F(PlaybackGangTest, QmlReachesBothGangsThroughTheUIManager)
{
    UIManager ui;
    auto* first = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    NotingMember member(0, calls);
    first->setPlaybackGangMember(&member);
    ui.addChannel(first);
    QQmlEngine engine;
    // The scripts reach everything through this one name, so they use the same objects that the
    // C++ checks read.
    engine.rootContext()->setContextProperty("ui", &ui);
    WarningCatcher catcher;
    // Evaluates the script in the root context and returns the value of its last statement. A
    // script error is reported with the script's text, and the test goes on.
    const auto run = [&](const char* script) {
        QQmlExpression expression(engine.rootContext(), nullptr, script);
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << script << " " << qPrintable(expression.error().toString());
        return value;
    };
    // jogShuttle is called without its direction, so the default has to work from QML too; the
    // note expected is "jog 5 fwd".
    run("ui.playbackGang.addChannel(ui.channel(0)); ui.playbackGang.jogShuttle(0.5); "
        "ui.playbackGang.shuttleReverse(0.5); ui.playbackGang.goToTimecode(90)");
    EXPECT_EQ(calls, (std::vector<std::string>{"0:jog 5 fwd", "0:jog 5 rev", "0:goToTimecode 90 timecode"}));
    EXPECT_TRUE(run("ui.playbackGang.containsChannel(ui.channel(0))").toBool());

    // Written from QML and read back in C++, which shows that the properties reach the gang object
    // itself.
    run("ui.captureGang.staggerDuration = 7; ui.captureGang.staggered = true");
    EXPECT_EQ(ui.captureGang()->staggerDuration(), 7);
    EXPECT_TRUE(ui.captureGang()->staggered());
    // A gang without members has nothing to refuse.
    EXPECT_TRUE(run("ui.captureGang.startRecord(ui.channel(0))").toBool());
    // Checked last so that it covers all the scripts: QML can also log a warning where the
    // expression itself reports no error.
    EXPECT_TRUE(catcher.warnings().isEmpty()) << qPrintable(catcher.warnings().join('\n'));
}

} // namespace
