/*
 * Fans one playback command out to the gang's channels and keeps track of who belongs. Transport
 * commands go through forEachMember, either directly or by way of repeat, and reach the members
 * one after another in channel order. Joining and leaving update three places in turn: the gang's
 * list, the member's pointer to its gang and the stored preference.
 */
#include "qtui/ui/channel/PlaybackGang.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackGangMember.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "utils/Prefs.h"

#include <QThread>

namespace {

// The preference is filed under the number channelPrefsNumber gives for this key, which need not
// be the channel's own number.
void writeMembership(const ChannelUIManager& channel, bool member)
{
    writeChannelPrefsInt(channel_prefs::inPlaybackGang,
                         channelPrefsNumber(channel_prefs::inPlaybackGang, channel.number()), member ? 1 : 0);
}

// Raises the thread to time-critical priority for the scope. A thread that was never given a
// priority of its own reads as inheriting one, which cannot be set again: it goes back to normal.
class TimeCriticalScope {
public:
    // The old priority is read in the initializer list, before the body raises it; read later, it
    // would be lost.
    explicit TimeCriticalScope(QThread* thread) : m_thread(thread), m_before(thread->priority())
    {
        m_thread->setPriority(QThread::TimeCriticalPriority);
    }
    ~TimeCriticalScope()
    {
        m_thread->setPriority(m_before == QThread::InheritPriority ? QThread::NormalPriority : m_before);
    }
    // A copy would restore the priority a second time, at the end of its own scope.
    TimeCriticalScope(const TimeCriticalScope&) = delete;
    TimeCriticalScope& operator=(const TimeCriticalScope&) = delete;

private:
    QThread* m_thread;
    QThread::Priority m_before;
};

} // namespace

PlaybackGang::PlaybackGang(QObject* parent) : QObject(parent) {}

void PlaybackGang::registerQmlType(const QmlModule& module) { module.uncreatable<PlaybackGang>("PlaybackGang"); }

// Channels without a playback member or a playlist are passed over but stay in the gang, and since
// this is checked on each command they take part once they have both. The loop walks the live
// list, so a command must not add or remove channels.
void PlaybackGang::forEachMember(const std::function<void(PlaybackGangMember&)>& command) const
{
    for (ChannelUIManager* channel : m_members.list())
        if (PlaybackGangMember* member = channel->playbackGangMember(); member && member->hasPlaylist())
            command(*member);
}

// Serves the commands whose sole argument is ignoreGang. It is passed as true because the gang is
// already doing the repeating; a member that turned to its gang again would start the round over.
void PlaybackGang::repeat(void (PlaybackGangMember::*command)(bool ignoreGang)) const
{
    forEachMember([command](PlaybackGangMember& m) { (m.*command)(true); });
}

void PlaybackGang::playButtonClicked(bool playInOut)
{
    // Held until the last member has been told to play, so that other threads are less likely to
    // run between the first start and the last. It raises the thread this object lives in, which
    // is the calling thread only when the call is made there.
    const TimeCriticalScope critical(thread());
    forEachMember([&](PlaybackGangMember& m) { m.playButtonClicked(playInOut, true); });
}

void PlaybackGang::reversePlayButtonClicked() { repeat(&PlaybackGangMember::reversePlayButtonClicked); }
void PlaybackGang::pauseButtonClicked() { repeat(&PlaybackGangMember::pauseButtonClicked); }
void PlaybackGang::playPauseButtonClicked() { repeat(&PlaybackGangMember::playPauseButtonClicked); }
void PlaybackGang::goToStartAndWait() { repeat(&PlaybackGangMember::goToStartAndWait); }
void PlaybackGang::goToStartButtonClicked() { repeat(&PlaybackGangMember::goToStartButtonClicked); }
void PlaybackGang::goToEndButtonClicked() { repeat(&PlaybackGangMember::goToEndButtonClicked); }
void PlaybackGang::goToInPoint() { repeat(&PlaybackGangMember::goToInPoint); }
void PlaybackGang::goToOutPoint() { repeat(&PlaybackGangMember::goToOutPoint); }
void PlaybackGang::fastForwardButtonClicked() { repeat(&PlaybackGangMember::fastForwardButtonClicked); }

void PlaybackGang::setFastForwardSpeed(float value)
{
    // Commands with an argument of their own need a lambda instead of repeat. Capturing by
    // reference is enough, as forEachMember runs the lambda before it returns.
    forEachMember([&](PlaybackGangMember& m) { m.setFastForwardSpeed(value, true); });
}

void PlaybackGang::rewindButtonClicked() { repeat(&PlaybackGangMember::rewindButtonClicked); }

void PlaybackGang::setRewindSpeed(float value)
{
    forEachMember([&](PlaybackGangMember& m) { m.setRewindSpeed(value, true); });
}

void PlaybackGang::jogShuttle(float speed, bool reverse)
{
    forEachMember([&](PlaybackGangMember& m) { m.jogShuttle(speed, reverse, true); });
}

// Jog, variable and shuttle all end in the same member call, differing only in direction; the
// speed is passed on unchanged.
void PlaybackGang::jogForward(float speed) { jogShuttle(speed, false); }
void PlaybackGang::jogReverse(float speed) { jogShuttle(speed, true); }
void PlaybackGang::variableForward(float speed) { jogShuttle(speed, false); }
void PlaybackGang::variableReverse(float speed) { jogShuttle(speed, true); }
void PlaybackGang::shuttleForward(float speed) { jogShuttle(speed, false); }
void PlaybackGang::shuttleReverse(float speed) { jogShuttle(speed, true); }

void PlaybackGang::switchLoopMode() { repeat(&PlaybackGangMember::switchLoopMode); }
void PlaybackGang::switchRLoopMode() { repeat(&PlaybackGangMember::switchRLoopMode); }
void PlaybackGang::switchLoopModeInPlaylist() { repeat(&PlaybackGangMember::switchLoopModeInPlaylist); }
void PlaybackGang::switchRLoopModeInPlaylist() { repeat(&PlaybackGangMember::switchRLoopModeInPlaylist); }
void PlaybackGang::switchInOutLoopMode() { repeat(&PlaybackGangMember::switchInOutLoopMode); }
void PlaybackGang::setNormalPlayMode() { repeat(&PlaybackGangMember::setNormalPlayMode); }
void PlaybackGang::setLoopMode() { repeat(&PlaybackGangMember::setLoopMode); }
void PlaybackGang::setRLoopMode() { repeat(&PlaybackGangMember::setRLoopMode); }
void PlaybackGang::switchStepMode() { repeat(&PlaybackGangMember::switchStepMode); }

void PlaybackGang::jumpForward(uint frames)
{
    forEachMember([&](PlaybackGangMember& m) { m.jumpForward(frames, true); });
}

void PlaybackGang::jumpReverse(uint frames)
{
    forEachMember([&](PlaybackGangMember& m) { m.jumpReverse(frames, true); });
}

void PlaybackGang::stepForward(bool stepField)
{
    forEachMember([&](PlaybackGangMember& m) { m.stepForward(stepField, true); });
}

void PlaybackGang::stepReverse(bool stepField)
{
    forEachMember([&](PlaybackGangMember& m) { m.stepReverse(stepField, true); });
}

void PlaybackGang::goToPreviousClipClicked() { repeat(&PlaybackGangMember::goToPreviousClipClicked); }
void PlaybackGang::goToNextClipClicked() { repeat(&PlaybackGangMember::goToNextClipClicked); }
void PlaybackGang::goToPreviousClipAndPlayClicked() { repeat(&PlaybackGangMember::goToPreviousClipAndPlayClicked); }
void PlaybackGang::goToNextClipAndPlayClicked() { repeat(&PlaybackGangMember::goToNextClipAndPlayClicked); }

void PlaybackGang::goToTimecode(uint frames, bool duration)
{
    // Here ignoreGang is the middle argument, and both flags are bool, so swapping them would
    // still compile.
    forEachMember([&](PlaybackGangMember& m) { m.goToTimecode(frames, true, duration); });
}

void PlaybackGang::setPlaylistPosition(uint frame)
{
    forEachMember([&](PlaybackGangMember& m) {
        // Each member subtracts its own clip start, so one gang position can give different
        // values. With frame 100, a start of 30 gives 70, while a start of 150 gives 0; the
        // comparison keeps the unsigned subtraction from wrapping.
        const uint32_t start = m.clipStartFrames();
        m.setPlaylistPositionFrames(frame > start ? frame - start : 0, true);
    });
}

void PlaybackGang::addChannel(ChannelUIManager* manager)
{
    // Turns away null as well as a channel already listed, so the manager can be dereferenced
    // below.
    if (!m_members.insert(manager))
        return;
    PlaybackGangMember* member = manager->playbackGangMember();
    // A channel without a playback member stays listed, but no preference is written for it. One
    // that already points to this gang needs neither the pointer nor the preference set again.
    if (!member || member->playbackGang() == this)
        return;
    member->setPlaybackGang(this);
    writeMembership(*manager, true);
}

void PlaybackGang::removeChannel(ChannelUIManager* manager)
{
    // The channel leaves the list first, whatever its member's state, so later commands no longer
    // reach it. The preference is cleared only when the member still had a gang to leave.
    if (!m_members.erase(manager))
        return;
    PlaybackGangMember* member = manager->playbackGangMember();
    if (!member || !member->playbackGang())
        return;
    member->setPlaybackGang(nullptr);
    writeMembership(*manager, false);
}
