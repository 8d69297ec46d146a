// The playback manager's transport: play, pause, wind, jog, the play modes, steps, jumps and
// clip navigation, each turned into calls on the channel's engine, and the gang rule that sends
// a ganged channel's commands to its gang. The engine plays only from pause and refuses jumps
// while unloaded; such refusals pass silently, except where a command returns a result.

#include "qtui/ui/playback/PlaybackManager.h"

#include "qtui/ui/playback/TransportGang.h"

#include "base/TessarayDbg.h"
#include "playback/TessarayClipState.h"
#include "playback/TessarayPlaybackMgr.h"

// Each member is called with ignoreGang set to true. Without it a member would hand the command
// back to the gang, and the calls would never end.
bool PlaybackManager::handedToGang(void (PlaybackGangMember::*command)(bool ignoreGang), bool ignoreGang)
{
    return handedToGang([command](PlaybackGangMember& member) { (member.*command)(true); }, ignoreGang);
}

// True means that the gang has taken the command, and the caller must then do nothing more itself.
// A lambda passed in here has to set ignoreGang to true in its own call, for the reason given
// above.
bool PlaybackManager::handedToGang(const std::function<void(PlaybackGangMember&)>& command, bool ignoreGang)
{
    if (!m_gang || ignoreGang)
        return false;
    m_gang->forEachMember(command);
    return true;
}

// Null takes the channel out of its gang. Setting the gang it already has sends no signal.
void PlaybackManager::setPlaybackGang(TransportGang* gang)
{
    if (gang == m_gang)
        return;
    m_gang = gang;
    emit inGangChanged();
}

void PlaybackManager::pauseIfPlaying()
{
    if (m_engine->isPlaying())
        m_engine->pause();
}

// Speed and direction go in before play(), so that playback starts with them and not with those
// left by an earlier command.
void PlaybackManager::playAt(float speed, int32_t direction)
{
    m_engine->setPlaybackSpeed(speed);
    m_engine->setPlayDirection(direction);
    m_engine->play();
}

void PlaybackManager::setPlayInOutEnabled(bool on)
{
    // The signal is sent only for a real change, and nothing happens without a playlist.
    if (!m_playlist || m_engine->isPlaylistMode() == on)
        return;
    m_engine->setPlaylistMode(on);
    emit playInOutEnableChanged();
}

void PlaybackManager::playButtonClicked(bool playInOut, bool ignoreGang)
{
    if (!ignoreGang && m_gang) {
        m_gang->playButtonClicked(playInOut);
        return;
    }
    TSY_LOG("playButtonClickeds");
    // Only forward play at exactly normal speed is left alone, along with its in/out setting. A
    // channel in reverse or at speed 2 is brought to normal forward play.
    const bool playingForward = m_engine->isPlaying() && m_engine->getPlayDirection() == 1 &&
                                m_engine->getPlaybackSpeed() == 1.0f;
    if (!playingForward) {
        setPlayInOutEnabled(playInOut);
        playAt(1.0f, 1);
    }
    emit playbackAction();
}

// The points count from the clip's start, whereas setPlaylistInOutFrames() expects timecode
// counts, so the start is added: 50 with a start of 90000 becomes 90050. The points have to be in
// place before play begins.
void PlaybackManager::playInOutButtonClicked(uint inPoint, uint outPoint)
{
    setPlaylistInOutFrames(inPoint + startTC(), outPoint + startTC());
    playButtonClicked(true, false);
}

void PlaybackManager::reversePlayButtonClicked(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::reversePlayButtonClicked, ignoreGang))
        return;
    if (m_engine->isPlaying() && m_engine->getPlayDirection() == -1 && m_engine->getPlaybackSpeed() == 1.0f)
        return;
    // Reverse play switches the in/out mode off, where playButtonClicked() sets it as its caller
    // asks.
    setPlayInOutEnabled(false);
    playAt(1.0f, -1);
}

void PlaybackManager::pauseButtonClicked(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::pauseButtonClicked, ignoreGang))
        return;
    // The signal follows even if nothing was playing, so it reports the command and not a change
    // of state.
    pauseIfPlaying();
    emit playbackAction();
}

// From any state but playing, it starts forward at normal speed; an earlier wind speed or
// direction is not resumed.
void PlaybackManager::playPauseButtonClicked(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::playPauseButtonClicked, ignoreGang))
        return;
    if (m_engine->isPlaying())
        m_engine->pause();
    else
        playAt(1.0f, 1);
    emit playbackAction();
}

void PlaybackManager::goToStartButtonClicked(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::goToStartButtonClicked, ignoreGang))
        return;
    // Skips without pausing first, in contrast to goToStartAndWait().
    m_engine->skipToStartPlaylist();
    emit playbackAction();
}

void PlaybackManager::goToEndButtonClicked(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::goToEndButtonClicked, ignoreGang))
        return;
    m_engine->skipToEndPlaylist();
    emit playbackAction();
}

void PlaybackManager::goToStartAndWait(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::goToStartAndWait, ignoreGang))
        return;
    // Paused before the skip, so that a running channel does not play on from the start.
    pauseIfPlaying();
    m_engine->skipToStartPlaylist();
    emit playbackAction();
}

void PlaybackManager::goToInPoint(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToInPoint, ignoreGang))
        m_engine->goToInPoint();
}

void PlaybackManager::goToOutPoint(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToOutPoint, ignoreGang))
        m_engine->goToOutPoint();
}

// Running: stop, paused at normal speed forward. Otherwise wind at `speed` in `direction`.
void PlaybackManager::toggleFastWind(bool running, float speed, int32_t direction)
{
    if (running) {
        // Speed and direction are reset as well as pausing, so that no wind speed is left behind
        // in the engine.
        pauseIfPlaying();
        m_engine->setPlaybackSpeed(1.0f);
        m_engine->setPlayDirection(1);
    } else {
        m_engine->setPlaybackSpeed(speed);
        m_engine->setPlayDirection(direction);
        // A channel that is already playing, in either direction, just takes the new speed and
        // direction; play() is needed only to set it going.
        if (!m_engine->isPlaying())
            m_engine->play();
    }
    emit playbackAction();
}

// The engine's own state decides between starting and stopping, so no flag has to be kept here.
void PlaybackManager::fastForwardButtonClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::fastForwardButtonClicked, ignoreGang))
        toggleFastWind(m_engine->isFastForward(), m_fastForwardSpeed, 1);
}

void PlaybackManager::setFastForwardSpeed(float value, bool ignoreGang)
{
    if (handedToGang([value](PlaybackGangMember& m) { m.setFastForwardSpeed(value, true); }, ignoreGang))
        return;
    // Stored before the click below, because that passes m_fastForwardSpeed on to
    // toggleFastWind(). Each ganged channel keeps its own copy of the speed.
    m_fastForwardSpeed = value;
    emit playbackAction();
    fastForwardButtonClicked(ignoreGang);
}

void PlaybackManager::rewindButtonClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::rewindButtonClicked, ignoreGang))
        toggleFastWind(m_engine->isRewind(), m_rewindSpeed, -1);
}

void PlaybackManager::setRewindSpeed(float value, bool ignoreGang)
{
    if (handedToGang([value](PlaybackGangMember& m) { m.setRewindSpeed(value, true); }, ignoreGang))
        return;
    // As with fast forward, the click that follows reads the stored value, so the order matters.
    m_rewindSpeed = value;
    emit playbackAction();
    rewindButtonClicked(ignoreGang);
}

// The direction travels in its own argument, and becomes the engine's 1 or -1 only after the gang
// has been asked, so that the members receive the command as it was given.
void PlaybackManager::jogShuttle(float speed, bool reverse, bool ignoreGang)
{
    TSY_LOG("JogShuttle speed=%f reverse=%s", double(speed), reverse ? "true" : "false");
    if (handedToGang([=](PlaybackGangMember& m) { m.jogShuttle(speed, reverse, true); }, ignoreGang))
        return;
    playAt(speed, reverse ? -1 : 1);
    emit playbackAction();
}

// These six differ only in direction. jogShuttle() sees to the gang and the signal, so neither
// belongs here.
void PlaybackManager::jogForward(float speed, bool ignoreGang) { jogShuttle(speed, false, ignoreGang); }
void PlaybackManager::jogReverse(float speed, bool ignoreGang) { jogShuttle(speed, true, ignoreGang); }
void PlaybackManager::variableForward(float speed, bool ignoreGang) { jogShuttle(speed, false, ignoreGang); }
void PlaybackManager::variableReverse(float speed, bool ignoreGang) { jogShuttle(speed, true, ignoreGang); }
void PlaybackManager::shuttleForward(float speed, bool ignoreGang) { jogShuttle(speed, false, ignoreGang); }
void PlaybackManager::shuttleReverse(float speed, bool ignoreGang) { jogShuttle(speed, true, ignoreGang); }

// Pressing the same switch twice ends in `otherwise`: from normal, the loop switch gives loop and
// then normal again. From a third mode it goes straight to `mode`. It sends no signal; that is
// left to the callers.
void PlaybackManager::togglePlayMode(int32_t mode, int32_t otherwise)
{
    m_engine->setPlayMode(m_engine->getPlayMode() == mode ? otherwise : mode);
}

void PlaybackManager::setPlayModeReported(int32_t mode)
{
    m_engine->setPlayMode(mode);
    emit playbackAction();
}

void PlaybackManager::switchLoopMode(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::switchLoopMode, ignoreGang))
        return;
    togglePlayMode(kPlayModeLoop, kPlayModeNormal);
    emit playbackAction();
}

void PlaybackManager::switchRLoopMode(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::switchRLoopMode, ignoreGang))
        return;
    togglePlayMode(kPlayModePingPong, kPlayModeNormal);
    emit playbackAction();
}

void PlaybackManager::switchLoopModeInPlaylist(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::switchLoopModeInPlaylist, ignoreGang))
        return;
    // The playlist switches fall back to playlist mode and the clip switches to normal mode, so
    // that ending a playlist loop does not leave the playlist mode.
    togglePlayMode(kPlayModePlaylistLoop, kPlayModePlaylist);
    emit playbackAction();
}

void PlaybackManager::switchRLoopModeInPlaylist(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::switchRLoopModeInPlaylist, ignoreGang))
        return;
    togglePlayMode(kPlayModePlaylistPingPong, kPlayModePlaylist);
    emit playbackAction();
}

void PlaybackManager::switchInOutLoopMode(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::switchInOutLoopMode, ignoreGang))
        togglePlayMode(kPlayModeInOutLoop, kPlayModePlaylist);
}

// This and the two setters below set the mode instead of toggling it, so repeating the command
// leaves it as it is.
void PlaybackManager::setNormalPlayMode(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::setNormalPlayMode, ignoreGang))
        setPlayModeReported(kPlayModeNormal);
}

void PlaybackManager::setLoopMode(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::setLoopMode, ignoreGang))
        setPlayModeReported(kPlayModeLoop);
}

void PlaybackManager::setRLoopMode(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::setRLoopMode, ignoreGang))
        setPlayModeReported(kPlayModePingPong);
}

void PlaybackManager::switchStepMode(bool ignoreGang)
{
    if (handedToGang(&PlaybackGangMember::switchStepMode, ignoreGang))
        return;
    m_stepMode = !m_stepMode;
    // Entering step mode stops playback; leaving it does not start it again.
    if (m_stepMode)
        pauseIfPlaying();
    emit stepModeChanged();
}

void PlaybackManager::jumpForward(uint frames, bool ignoreGang)
{
    if (handedToGang([frames](PlaybackGangMember& m) { m.jumpForward(frames, true); }, ignoreGang))
        return;
    // Paused first, so that the offset counts from a frame that stands still.
    pauseIfPlaying();
    // The offset is a plain count and its sign goes in the last argument, 1 here and -1 in
    // jumpReverse().
    m_engine->jumpToFrameOffsetPlaylist(int32_t(frames), 1);
    emit playbackAction();
}

void PlaybackManager::jumpReverse(uint frames, bool ignoreGang)
{
    if (handedToGang([frames](PlaybackGangMember& m) { m.jumpReverse(frames, true); }, ignoreGang))
        return;
    pauseIfPlaying();
    m_engine->jumpToFrameOffsetPlaylist(int32_t(frames), -1);
    emit playbackAction();
}

void PlaybackManager::stepForward(bool stepField, bool ignoreGang)
{
    if (handedToGang([stepField](PlaybackGangMember& m) { m.stepForward(stepField, true); }, ignoreGang))
        return;
    // A step moves from a standing picture, so playback is stopped before it.
    pauseIfPlaying();
    m_engine->stepForward(stepField);
    emit playbackAction();
}

void PlaybackManager::stepReverse(bool stepField, bool ignoreGang)
{
    if (handedToGang([stepField](PlaybackGangMember& m) { m.stepReverse(stepField, true); }, ignoreGang))
        return;
    pauseIfPlaying();
    m_engine->stepReverse(stepField);
    emit playbackAction();
}

// Paused on the previous or next clip, then playing or reporting the command.
void PlaybackManager::cueClip(bool (TessarayPlaybackMgr::*cue)(), bool thenPlay)
{
    // The pause is needed for the last step too: the engine plays only from pause, so without it
    // the play() below would be refused on a running channel.
    m_engine->pause();
    ((*m_engine).*cue)();
    // When play follows, playbackAction is not sent.
    if (thenPlay)
        m_engine->play();
    else
        emit playbackAction();
}

void PlaybackManager::goToPreviousClipClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToPreviousClipClicked, ignoreGang))
        cueClip(&TessarayPlaybackMgr::cuePreviousClip, false);
}

void PlaybackManager::goToNextClipClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToNextClipClicked, ignoreGang))
        cueClip(&TessarayPlaybackMgr::cueNextClip, false);
}

void PlaybackManager::goToPreviousClipAndPlayClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToPreviousClipAndPlayClicked, ignoreGang))
        cueClip(&TessarayPlaybackMgr::cuePreviousClip, true);
}

void PlaybackManager::goToNextClipAndPlayClicked(bool ignoreGang)
{
    if (!handedToGang(&PlaybackGangMember::goToNextClipAndPlayClicked, ignoreGang))
        cueClip(&TessarayPlaybackMgr::cueNextClip, true);
}

// Takes a timecode as a frame count or, with `duration`, a distance from the start. Which start
// applies, the playlist's or the clip's, depends on useClipsTimecode().
bool PlaybackManager::goToTimecode(uint frames, bool ignoreGang, bool duration)
{
    // True here says that the command was handed on; what the members returned is not collected.
    if (handedToGang([=](PlaybackGangMember& m) { m.goToTimecode(frames, true, duration); }, ignoreGang))
        return true;
    if (!useClipsTimecode()) {
        // With a start of 90000, timecode 90250 jumps to position 250. As a duration, 250 is
        // already a position, so nothing is taken off. Without a playlist the start is 0.
        const uint32_t start = m_playlist && !duration ? m_playlist->getStartTimecodeFrames() : 0;
        // A timecode before the playlist's start is refused rather than wrapped past its end.
        const bool taken = frames >= start && m_engine->jumpToFramePlaylist(int32_t(frames - start), false);
        emit playbackAction();
        return taken;
    }
    const int32_t base = timebase();
    // The drop flag follows the current timecode, so that the target is counted in the same way as
    // the timecode on show.
    TessarayTimecode target(frames, m_engine->getCurrentTimecode().dropFrame, base);
    if (duration) {
        // A duration counts from the clip's start, so the start is added: 250 with a start of
        // 90000 aims at 90250. A start that is a time of day has no frame count to add and is
        // passed over.
        const TessarayTimecode start = m_engine->getClipStartTimecode();
        if (!start.isIrig() && start.toFrames() != 0)
            target.addFrames(start.toFrames(base), base);
    }
    m_engine->jumpToTimecode(target, false);
    // The engine refuses jumps while unloaded, so its loaded state serves as the result.
    return m_engine->isLoaded();
}
