// The playback manager's in and out points, its queries about the loaded material and the play
// position, and the switches it passes to the output manager.

#include "playback/TessarayPlaybackMgr.h"

#include "base/TessarayDbg.h"
#include "settings/CharacterOutputSettings.h"
#include "utils/FrameRate.h"

#include <algorithm>

namespace {

using Locked = std::lock_guard<TessarayCritSec>;

// The frame of a clip whose timecode counts `frames` at the clip's start timecode base:
// timecodes count from the start timecode, clip frames from the start frame.
uint32_t clipFrameAt(const TessarayPlaybackClip& clip, uint32_t frames)
{
    const TessarayTimecode start = clip.getStartTimecode();
    // An IRIG start timecode counts as zero, so `frames` is then itself the offset into the clip.
    // Otherwise, with a start of 90000 frames, a count of 90010 gives offset 10. The signed 64-bit
    // type lets a timecode before the start give a negative offset instead of wrapping round.
    const int64_t offset = int64_t(frames) - (start.isIrig() ? 0 : int64_t(start.toFrames()));
    // The upper bound stops one short of kNoFrame, so a far-off timecode can't turn into that
    // marker. The lower bound is frame 0 and not the clip's start: with start frame 100, an offset
    // of -20 gives 80 and an offset of -150 gives 0.
    return uint32_t(std::clamp<int64_t>(int64_t(clip.getStartFrame()) + offset, 0, int64_t(kNoFrame) - 1));
}

int32_t clipTimecodeBase(const TessarayPlaybackClip& clip)
{
    return getTimecodeBase(clip.getFrameRate(), clip.isInterlaced());
}

} // namespace

bool TessarayPlaybackMgr::setClipInPoint(uint32_t frame)
{
    // A true result leaves m_playlistLock held, and the adopt_lock guard below takes over its
    // release. After false there is nothing to release, so the return has to come before the guard
    // is built. The unchecked use of the current clip further down also rests on this test.
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    m_playlist->getCurrentClip()->setClipInPoint(frame);
    // The signals go out with m_playlistLock still held, so a directly connected slot runs inside
    // the lock and before the position has been fitted to the new point.
    emit clipInPointEnabledChanged();
    emit clipStartPositionChanged();
    syncPositionToClipInOut();
    return true;
}

bool TessarayPlaybackMgr::setClipOutPoint(uint32_t frame)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    m_playlist->getCurrentClip()->setClipOutPoint(frame);
    emit clipOutPointEnabledChanged();
    emit clipEndPositionChanged();
    syncPositionToClipInOut();
    return true;
}

// A frame of -1 removes the point. Other values are cast to 32 bits unsigned, so callers must pass
// either -1 or a real frame number.
void TessarayPlaybackMgr::applyClipPoint(bool in, int64_t frame, TessarayPlaybackClip& clip)
{
    if (frame == -1)
        in ? clip.clearClipInPoint() : clip.clearClipOutPoint();
    else
        in ? clip.setClipInPoint(uint32_t(frame)) : clip.setClipOutPoint(uint32_t(frame));
}

bool TessarayPlaybackMgr::setClipInOutPoints(int64_t in, int64_t out)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    // Both points are in place before the first signal and before the single sync, so a directly
    // connected slot reads the new pair, and the position is not fitted to a half-changed range.
    applyClipPoint(true, in, clip);
    applyClipPoint(false, out, clip);
    emit clipInPointEnabledChanged();
    emit clipOutPointEnabledChanged();
    emit clipStartPositionChanged();
    emit clipEndPositionChanged();
    syncPositionToClipInOut();
    return true;
}

// Unlike the single-point timecode setters, which clamp through clipFrameAt, this one refuses a
// pair that does not lie within the clip and then leaves both points as they were.
bool TessarayPlaybackMgr::setClipInOutFromTimecodes(const TessarayTimecode& in, const TessarayTimecode& out)
{
    if (!guardLocked())
        return false;
    // This guard is still held when setClipInOutPoints locks again on the same thread, so
    // m_playlistLock has to be recursive. Holding it throughout keeps the range check and the
    // change on the same clip.
    Locked held(m_playlistLock, std::adopt_lock);
    const TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    const TessarayTimecode start = clip.getStartTimecode();
    const uint32_t s = start.isIrig() ? 0 : start.toFrames();
    const int32_t base = clipTimecodeBase(clip);
    const uint32_t inFrames = in.toFrames(base);
    const uint32_t outFrames = out.toFrames(base);
    // The out point is inclusive and may equal the in point, which gives a range of one frame.
    // With a start of 90000 and 100 frames, 90000 to 90099 is accepted and an out of 90100 is
    // refused. The sum is made in 64 bits so that a late start plus a long clip can't overflow.
    if (inFrames < s || outFrames < inFrames || uint64_t(outFrames) >= uint64_t(s) + clip.getFrameCount())
        return false;
    // The check above guarantees that neither subtraction goes below zero. With start frame 10 and
    // a start timecode of 90000, an in timecode of 90005 becomes clip frame 15.
    return setClipInOutPoints(clip.getStartFrame() + (inFrames - s), clip.getStartFrame() + (outFrames - s));
}

bool TessarayPlaybackMgr::setClipInPointTimecode(const TessarayTimecode& timecode)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    const TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    return setClipInPoint(clipFrameAt(clip, timecode.toFrames(clip.getStartTimecode().tcBase)));
}

bool TessarayPlaybackMgr::setClipOutPointTimecode(const TessarayTimecode& timecode)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    const TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    return setClipOutPoint(clipFrameAt(clip, timecode.toFrames(clipTimecodeBase(clip))));
}

void TessarayPlaybackMgr::setClipInPointEnabled(bool on)
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    if (on)
        clip.setClipInPoint(clip.getCurrentFrame());
    else
        clip.clearClipInPoint();
    // Here the position is synced before the signals, the reverse of setClipInPoint, so directly
    // connected slots run after any jump has been asked for.
    syncPositionToClipInOut();
    emit clipInPointEnabledChanged();
    emit clipStartPositionChanged();
}

void TessarayPlaybackMgr::setClipOutPointEnabled(bool on)
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    if (on)
        clip.setClipOutPoint(clip.getCurrentFrame());
    else
        clip.clearClipOutPoint();
    syncPositionToClipInOut();
    emit clipOutPointEnabledChanged();
    emit clipEndPositionChanged();
}

bool TessarayPlaybackMgr::isClipInPointSet()
{
    return readClip(false, [](TessarayPlaybackClip& clip) { return clip.isClipInEnabled(); });
}

bool TessarayPlaybackMgr::isClipOutPointSet()
{
    return readClip(false, [](TessarayPlaybackClip& clip) { return clip.isClipOutEnabled(); });
}

bool TessarayPlaybackMgr::isInPointEnabled()
{
    return readPlaylist(false, [](TessarayPlaylist& playlist) { return playlist.isInPointEnabled(); });
}

bool TessarayPlaybackMgr::isOutPointEnabled()
{
    return readPlaylist(false, [](TessarayPlaylist& playlist) { return playlist.isOutPointEnabled(); });
}

// `byUser` has no effect on the point itself; it only travels with the start position signal for
// the listeners.
bool TessarayPlaybackMgr::setPlaylistInPoint(uint32_t point, bool byUser)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    // Has to be read before the point is set. A position read afterwards could already lie on the
    // new point, and the sync would then see nothing to correct and skip the jump that cues the
    // clip.
    const uint32_t position = m_playlist->getPosition();
    m_playlist->setInPoint(point);
    emit playlistInPointEnabledChanged();
    emit playlistStartPositionChanged(byUser);
    syncPositionToPlaylistInOut(position);
    return true;
}

bool TessarayPlaybackMgr::setPlaylistOutPoint(uint32_t point, bool byUser)
{
    if (!guardLocked())
        return false;
    Locked held(m_playlistLock, std::adopt_lock);
    const uint32_t position = m_playlist->getPosition();
    m_playlist->setOutPoint(point);
    emit playlistOutPointEnabledChanged();
    emit playlistEndPositionChanged(byUser);
    syncPositionToPlaylistInOut(position);
    return true;
}

// Clearing has no `byUser` argument and reports itself as a user's change. The sync still matters
// here, since an out point that remains set can pull the position back.
void TessarayPlaybackMgr::clearPlaylistInPoint()
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    const uint32_t position = m_playlist->getPosition();
    m_playlist->clearInPoint();
    emit playlistInPointEnabledChanged();
    emit playlistStartPositionChanged(true);
    syncPositionToPlaylistInOut(position);
}

void TessarayPlaybackMgr::clearPlaylistOutPoint()
{
    if (!guardLocked())
        return;
    Locked held(m_playlistLock, std::adopt_lock);
    const uint32_t position = m_playlist->getPosition();
    m_playlist->clearOutPoint();
    emit playlistOutPointEnabledChanged();
    emit playlistEndPositionChanged(true);
    syncPositionToPlaylistInOut(position);
}

// Call with m_playlistLock held: guardHeld is followed by no guard that would release a lock. A
// frame already inside the active range causes no jump, so moving a point elsewhere in the clip
// leaves playback undisturbed.
void TessarayPlaybackMgr::syncPositionToClipInOut()
{
    if (!guardHeld())
        return;
    const TessarayPlaybackClip& clip = *m_playlist->getCurrentClip();
    const uint32_t current = clip.getCurrentFrame();
    const uint32_t clamped = clip.clampToActiveRange(current);
    if (clamped != current)
        jumpToFrameClip(int32_t(clamped));
}

// `position` is the one before the point changed: placing a point past the current clip
// already makes the clip that holds it current, without cueing it.
void TessarayPlaybackMgr::syncPositionToPlaylistInOut(uint32_t position)
{
    if (!guardHeld())
        return;
    TessarayPlaylist& playlist = *m_playlist;
    bool moved = false;
    // The comparison is strict, so a position exactly on the point stays put. The point is
    // compared as a signed 64-bit value, hence the widening of the position.
    if (playlist.isInPointEnabled() && int64_t(position) < playlist.getInPoint()) {
        playlist.jumpToPosition(uint32_t(playlist.getInPoint()));
        // The out point test must see the corrected position. From position 50 with in 80 and out
        // 60, the first jump goes to 80 and the second then brings it to 60; tested against the
        // old 50, it would stay at 80, past the out point.
        position = uint32_t(playlist.getInPoint());
        moved = true;
    }
    if (playlist.isOutPointEnabled() && playlist.getOutPoint() < int64_t(position)) {
        playlist.jumpToPosition(uint32_t(playlist.getOutPoint()));
        moved = true;
    }
    // One signal covers both corrections, and none is sent if the position already fitted.
    if (moved)
        emit playlistPositionChanged(true);
}

// `name` is written only inside the lambda, so it keeps its old content if readClip does not run
// it.
bool TessarayPlaybackMgr::getClipName(std::string& name)
{
    return readClip(false, [&](TessarayPlaybackClip& clip) {
        name = clip.getName();
        return true;
    });
}

std::string TessarayPlaybackMgr::getClipTapeId()
{
    return readClip(std::string(), [](TessarayPlaybackClip& clip) { return clip.getTapeId(); });
}

void TessarayPlaybackMgr::getClipState(TessarayClipState& state)
{
    readClip(false, [&](TessarayPlaybackClip& clip) {
        clip.snapshotClipState(state);
        return true;
    });
}

uint64_t TessarayPlaybackMgr::getNumClips()
{
    return readPlaylist(uint64_t(0), [](TessarayPlaylist& playlist) { return playlist.getNumClips(); });
}

uint64_t TessarayPlaybackMgr::getCurrentClipIndex()
{
    return readPlaylist(uint64_t(0), [](TessarayPlaylist& playlist) { return playlist.getCurrentIndex(); });
}

bool TessarayPlaybackMgr::isOffline()
{
    return readPlaylist(false, [](TessarayPlaylist& playlist) { return playlist.isOffline(); });
}

TessarayTimecode TessarayPlaybackMgr::getClipDurationTimecode()
{
    return readPlaylist(TessarayTimecode(),
                        [](TessarayPlaylist& playlist) { return playlist.getCurrentClipDurationTimecode(); });
}

TessarayTimecode TessarayPlaybackMgr::getClipInOutDurationTimecode()
{
    return readPlaylist(TessarayTimecode(),
                        [](TessarayPlaylist& playlist) { return playlist.getCurrentClipInOutDurationTimecode(); });
}

TessarayTimecode TessarayPlaybackMgr::getClipStartTimecode()
{
    return readPlaylist(TessarayTimecode(),
                        [](TessarayPlaylist& playlist) { return playlist.getCurrentClipStartTimecode(); });
}

TessarayTimecode TessarayPlaybackMgr::getClipEndTimecode()
{
    return readPlaylist(TessarayTimecode(),
                        [](TessarayPlaylist& playlist) { return playlist.getCurrentClipEndTimecode(); });
}

TessarayTimecode TessarayPlaybackMgr::getCurrentTimecode()
{
    // The playlist argument goes unused, but the call still belongs inside readPlaylist:
    // reportedClipTimecode falls back on m_playlist without checking it. The answer follows the
    // frame on air while the output is open and one has aired.
    return readPlaylist(TessarayTimecode(), [this](TessarayPlaylist&) { return reportedClipTimecode(); });
}

uint32_t TessarayPlaybackMgr::getPlaylistPosition()
{
    return readPlaylist(uint32_t(0), [this](TessarayPlaylist&) { return reportedPosition(); });
}

uint32_t TessarayPlaybackMgr::getPlaylistStartPosition()
{
    return readPlaylist(uint32_t(0), [](TessarayPlaylist& playlist) { return playlist.getInPosition(); });
}

uint32_t TessarayPlaybackMgr::getPlaylistEndPosition()
{
    return readPlaylist(uint32_t(0), [](TessarayPlaylist& playlist) { return playlist.getOutPosition(); });
}

bool TessarayPlaybackMgr::getElapsedTimecode(TessarayTimecode& timecode)
{
    // Reset first, so that a caller who ignores a false result finds a default timecode and not
    // the one from an earlier call.
    timecode = TessarayTimecode();
    return readPlaylist(false, [&](TessarayPlaylist&) {
        timecode = playlistTimecode(reportedPosition());
        return true;
    });
}

bool TessarayPlaybackMgr::getRemainingTimecode(TessarayTimecode& timecode)
{
    timecode = TessarayTimecode();
    return readPlaylist(false, [&](TessarayPlaylist&) {
        timecode = remainingTimecode(reportedPosition());
        return true;
    });
}

bool TessarayPlaybackMgr::getElapsedTimecode(TessarayTimecodeValue& value)
{
    TessarayTimecode timecode;
    const bool found = getElapsedTimecode(timecode);
    // Assigned even when nothing was found; `value` then comes from the default timecode that the
    // other overload left behind.
    value = timecode;
    return found;
}

bool TessarayPlaybackMgr::getRemainingTimecode(TessarayTimecodeValue& value)
{
    TessarayTimecode timecode;
    const bool found = getRemainingTimecode(timecode);
    value = timecode;
    return found;
}

// Direction and speed are separate, so the speed test is the same for both ways of travel. Speed
// 1.0 counts as neither fast forward nor rewind, even when playing backwards.
bool TessarayPlaybackMgr::isFastForward()
{
    return isPlaying() && readPlaylist(false, [](TessarayPlaylist& playlist) {
               return playlist.getDirection() == 1 && playlist.getSpeed() > 1.0f;
           });
}

bool TessarayPlaybackMgr::isRewind()
{
    return isPlaying() && readPlaylist(false, [](TessarayPlaylist& playlist) {
               return playlist.getDirection() == -1 && playlist.getSpeed() > 1.0f;
           });
}

int32_t TessarayPlaybackMgr::getWrappingFormat()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getWrapper()); });
}

int32_t TessarayPlaybackMgr::getVideoCodec()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getCodec()); });
}

int32_t TessarayPlaybackMgr::getQuality()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getQuality()); });
}

int32_t TessarayPlaybackMgr::getPixelFormat()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getPixelFormat()); });
}

// The fallback is -1 because 0 is a real resolution value, one that isInterlaced handles as a case
// of its own.
int32_t TessarayPlaybackMgr::getResolution()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getGeometry().resolution); });
}

int32_t TessarayPlaybackMgr::getFrameRate()
{
    return readClip(int32_t(-1), [](TessarayPlaybackClip& clip) { return int32_t(clip.getFrameRate()); });
}

int32_t TessarayPlaybackMgr::getNumAudioChannels()
{
    // Falls back to 0, unlike the -1 of the format queries, because hasAudio takes any nonzero
    // count as audio.
    return readClip(int32_t(0), [](TessarayPlaybackClip& clip) { return clip.getAudioChannels(); });
}

bool TessarayPlaybackMgr::hasAudio()
{
    return getNumAudioChannels() != 0;
}

bool TessarayPlaybackMgr::isStereo3D()
{
    return readClip(false, [](TessarayPlaybackClip& clip) { return clip.isStereo3D(); });
}

bool TessarayPlaybackMgr::isStill()
{
    return readClip(false, [](TessarayPlaybackClip& clip) { return clip.isStill(); });
}

bool TessarayPlaybackMgr::isInterlaced()
{
    // Resolution 0 is the one value that needs the frame rate to decide: rates 0 and 1 give false,
    // other rates true. The fallback of -1 lands in the default and gives false.
    switch (getResolution()) {
    case 0: {
        const int32_t rate = getFrameRate();
        return rate != 0 && rate != 1;
    }
    case 1:
    case 4:
        return true;
    default:
        return false;
    }
}

int32_t TessarayPlaybackMgr::getTimecodeRate()
{
    return getTimecodeBase(getFrameRate(), isInterlaced());
}

void TessarayPlaybackMgr::setCharacterOverlayEnabled(bool on)
{
    // The exchange stores and compares in one step, so of two threads setting the same new value
    // only one goes on to tell the output and emit the signal.
    if (m_characterOverlayEnabled.exchange(on) == on)
        return;
    // The pointer is copied once, so the one tested is the one called. With the output closed the
    // flag is still stored and the signal still sent, but nothing is forwarded.
    if (TessarayOutputMgr* output = m_outputMgr; output && m_outputOpen)
        output->setCharacterOverlayEnabled(m_outputHandle, on);
    emit characterOverlayEnabledChanged();
}

void TessarayPlaybackMgr::setCaptionsEnabled(bool on)
{
    if (m_captionsEnabled.exchange(on) != on)
        emit captionsEnabledChanged();
}

void TessarayPlaybackMgr::enableAudioMonitor()
{
    setAudioMonitor(true);
}

void TessarayPlaybackMgr::disableAudioMonitor()
{
    setAudioMonitor(false);
}

// There is no check for an unchanged value as in setCharacterOverlayEnabled, so repeating a call
// passes the state to an open output again.
void TessarayPlaybackMgr::setAudioMonitor(bool on)
{
    m_audioMonitorEnabled = on;
    if (TessarayOutputMgr* output = m_outputMgr; output && m_outputOpen)
        output->setAudioMonitorEnabled(m_outputHandle, on);
}

void TessarayPlaybackMgr::setAudioMonitorPair(TessarayChannelPair pair)
{
    if (TessarayOutputMgr* output = m_outputMgr)
        output->setAudioMonitorPair(m_outputHandle, pair);
}

void TessarayPlaybackMgr::setLut(bool enabled, const std::string& lutFile)
{
    TessarayOutputMgr* output = m_outputMgr;
    // This asks the output manager itself whether it is open, not m_outputOpen. The LUT is not
    // kept here, so a call made too early has to be repeated once the output is open.
    if (!output || !output->isOpen()) {
        TSY_LOG("PlaybackMgr[%d]: set LUT called when Output Mgr is NULL or not open!", int(m_channel));
        return;
    }
    output->setLut(m_outputHandle, enabled, lutFile);
}

void TessarayPlaybackMgr::setCharacterOutputSettings(const CharacterOutputSettings& settings)
{
    if (TessarayOutputMgr* output = m_outputMgr; output && m_outputOpen)
        output->setCharacterOutputSettings(m_outputHandle, settings);
    // Kept even when the output is closed, while the rest of the settings go only to an open
    // output and are not stored here.
    m_overlayTimecodeSource = settings.tcSource();
}

void TessarayPlaybackMgr::setAudioRouting(const TessarayAudioRoutingData& routing)
{
    // Takes the lock directly and not through guardLocked, so the routing can be set whatever
    // state the playlist is in.
    Locked held(m_playlistLock);
    m_audioRouting = routing;
}

// Callers must be ready for null, which is what they get while there is no output manager.
TessarayPreviewHandler* TessarayPlaybackMgr::getPreviewHandler() const
{
    TessarayOutputMgr* output = m_outputMgr;
    return output ? output->getPreviewHandler() : nullptr;
}

int TessarayPlaybackMgr::flushOutput()
{
    if (TessarayOutputMgr* output = m_outputMgr; output && m_outputOpen)
        output->flush(m_outputHandle);
    return 0;
}

void TessarayPlaybackMgr::clearOverlayTexts()
{
    Locked held(m_playlistLock);
    m_overlayTexts.clear();
}
