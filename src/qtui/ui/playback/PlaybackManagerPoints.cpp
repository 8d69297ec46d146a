// The playback manager's in and out points, the writable slider positions and the queue of
// position jumps. Clip points are frames of the current clip; playlist points are playlist
// positions, and a timecode given for one counts from where the playlist's timecode starts.

#include "qtui/ui/playback/PlaybackManager.h"

#include "qtui/ui/playback/TransportGang.h"

#include "base/TessarayDbg.h"
#include "output/TessarayOutputMgr.h"
#include "playback/TessarayClipState.h"
#include "playback/TessarayPlaybackMgr.h"

#include <algorithm>

namespace {

// A timecode value as a frame count at its own base; 0 for a time of day.
uint32_t framesOf(const TessarayTimecode& timecode) { return timecode.isIrig() ? 0 : timecode.toFrames(); }

} // namespace

uint PlaybackManager::startTC() const { return framesOf(m_engine->getClipStartTimecode()); }

bool PlaybackManager::framesOfText(const QString& text, uint32_t& frames) const
{
    TessarayTimecode timecode;
    const bool read = timecode.fromString(text.toStdString()) == TSY_OK;
    if (!read)
        TSY_LOG("PlaybackManager: \"%s\" is no timecode", text.toLocal8Bit().constData());
    const int32_t base = timebase();
    if (base != 30 && base != 60)
        timecode.dropFrame = false;
    frames = timecode.toFrames(base);
    return read;
}

// A timecode before the clip's start gives 0 rather than a count near the 32-bit limit.
uint PlaybackManager::startOffset(const QString& timecode, bool duration) const
{
    uint32_t frames = 0;
    framesOfText(timecode, frames);
    if (duration)
        return frames;
    const uint32_t start = startTC();
    return frames > start ? frames - start : 0;
}

bool PlaybackManager::playlistFrameOfTimecode(uint32_t frames, uint32_t& frame) const
{
    if (!hasClips())
        return false;
    const uint32_t base = m_playlist->use_clips_tc ? startTC() : m_playlist->getStartTimecodeFrames();
    if (frames < base) {
        TSY_LOG("PlaybackManager: timecode frame %u lies before the playlist's start %u", frames, base);
        return false;
    }
    frame = frames - base;
    return true;
}

TessarayTimecode PlaybackManager::outputTimecode() const
{
    TessarayTimecode timecode;
    if (m_output)
        m_output->getCurrentTimecode(timecode);
    else
        timecode.clear();
    return timecode;
}

void PlaybackManager::recueCurrentClip() { m_engine->recueCurrentClip(); }

void PlaybackManager::setClipInPoint()
{
    TessarayClipState clip("");
    if (currentClipState(clip))
        m_engine->setClipInPoint(clip.getCurrentFrame());
    emit playbackAction();
}

void PlaybackManager::setClipOutPoint()
{
    TessarayClipState clip("");
    if (currentClipState(clip))
        m_engine->setClipOutPoint(clip.getCurrentFrame());
    emit playbackAction();
}

// The clip counts its frames from its first one, which need not be 0. A timecode before the
// clip's start is refused rather than wrapped to a frame past its end.
bool PlaybackManager::setClipInOutFrames(uint inFrames, uint outFrames)
{
    const uint32_t base = startTC();
    TessarayClipState clip("");
    const uint32_t first = currentClipState(clip) ? clip.getStartFrame() : 0;
    const bool ok = inFrames >= base && outFrames >= base && m_engine->setClipInPoint(first + (inFrames - base)) &&
                    m_engine->setClipOutPoint(first + (outFrames - base));
    emit playbackAction();
    return ok;
}

void PlaybackManager::setPlaylistInPoint()
{
    m_engine->setPlaylistInPoint(m_engine->getPlaylistPosition(), true);
    emit playbackAction();
}

void PlaybackManager::setPlaylistOutPoint()
{
    m_engine->setPlaylistOutPoint(m_engine->getPlaylistPosition(), true);
    emit playbackAction();
}

void PlaybackManager::setPlaylistInPointFrame(uint frame) { m_engine->setPlaylistInPoint(frame, true); }
void PlaybackManager::setPlaylistOutPointFrame(uint frame) { m_engine->setPlaylistOutPoint(frame, true); }

void PlaybackManager::setPlaylistInPointTimecode(const QString& timecode)
{
    uint32_t frames = 0;
    uint32_t frame = 0;
    if (framesOfText(timecode, frames) && playlistFrameOfTimecode(frames, frame))
        m_engine->setPlaylistInPoint(frame, true);
}

void PlaybackManager::setPlaylistOutPointTimecode(const QString& timecode)
{
    uint32_t frames = 0;
    uint32_t frame = 0;
    if (framesOfText(timecode, frames) && playlistFrameOfTimecode(frames, frame))
        m_engine->setPlaylistOutPoint(frame, true);
}

void PlaybackManager::clearPlaylistInPoint()
{
    m_engine->clearPlaylistInPoint();
    emit playbackAction();
}

void PlaybackManager::clearPlaylistOutPoint()
{
    m_engine->clearPlaylistOutPoint();
    emit playbackAction();
}

void PlaybackManager::setPlaylistInOutFrames(uint inFrames, uint outFrames)
{
    uint32_t in = 0;
    uint32_t out = 0;
    if (!playlistFrameOfTimecode(inFrames, in) || !playlistFrameOfTimecode(outFrames, out))
        return;
    m_engine->setPlaylistInPoint(in, true);
    m_engine->setPlaylistOutPoint(out, true);
}

bool PlaybackManager::setInOutTimecodesFromString(const QString& in, const QString& out)
{
    TessarayTimecode inTimecode;
    TessarayTimecode outTimecode;
    inTimecode.fromString(in.toStdString());
    outTimecode.fromString(out.toStdString());
    return m_engine->setClipInOutFromTimecodes(inTimecode, outTimecode);
}

void PlaybackManager::backupInOut()
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return;
    m_backup = ClipPoints{clip.getClipInPoint(), clip.getClipOutPoint(), clip.isClipInEnabled(),
                          clip.isClipOutEnabled()};
}

// A point that was off comes back off. Setting a flag on would put the point at the current
// frame, so the frames and flags go back together.
void PlaybackManager::restoreInOut()
{
    if (!m_backup)
        return;
    m_engine->setClipInOutPoints(m_backup->inEnabled ? int64_t(m_backup->in) : -1,
                                 m_backup->outEnabled ? int64_t(m_backup->out) : -1);
}

uint32_t PlaybackManager::clipPositionToFrame(float position) const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return 0;
    return uint32_t(float(clip.getFrameCount() - 1) * position + float(clip.getStartFrame()));
}

uint32_t PlaybackManager::playlistPositionToFrames(float position) const
{
    if (!hasClips())
        return 0;
    return uint32_t(float(m_playlist->getDuration() - 1) * position);
}

void PlaybackManager::setClipStartPosition(float position)
{
    if (!hasClips())
        return;
    m_engine->setClipInPoint(clipPositionToFrame(std::min(position, clipEndPosition())));
    emit playbackAction();
}

void PlaybackManager::setClipEndPosition(float position)
{
    if (!hasClips())
        return;
    m_engine->setClipOutPoint(clipPositionToFrame(std::max(position, clipStartPosition())));
    emit playbackAction();
}

void PlaybackManager::setClipInPointEnabled(bool on)
{
    m_engine->setClipInPointEnabled(on);
    emit playbackAction();
}

void PlaybackManager::setClipOutPointEnabled(bool on)
{
    m_engine->setClipOutPointEnabled(on);
    emit playbackAction();
}

void PlaybackManager::setPlaylistStartPosition(float position)
{
    m_engine->setPlaylistInPoint(playlistPositionToFrames(std::min(position, playlistEndPosition())), true);
}

void PlaybackManager::setPlaylistEndPosition(float position)
{
    m_engine->setPlaylistOutPoint(playlistPositionToFrames(std::max(position, playlistStartPosition())), true);
}

void PlaybackManager::setPlaylistPosition(float position)
{
    TSY_LOG("playlist pos = %f", double(position));
    setPlaylistPositionFrames(playlistPositionToFrames(position), false);
}

void PlaybackManager::setPlaylistPositionFrames(uint frame, bool ignoreGang)
{
    if (m_gang && !ignoreGang) {
        m_gang->setPlaylistPosition(startTC() + frame);
        return;
    }
    if (m_jumpPending) {
        TSY_LOG("%s: jump to frame %d queued, jump to another frame pending",
                "PlaybackManager::setPlaylistPositionFrames", int(frame));
        m_queuedJumpFrame = frame;
        return;
    }
    // A jump the engine refuses (while unloaded) announces no completion: nothing is pending.
    m_jumpPending = m_engine->jumpToFramePlaylist(int32_t(frame), true);
}

// The waiting jump goes out once the one in flight is done, and is then the one in flight, so
// that a jump never overtakes another.
void PlaybackManager::onJumpComplete()
{
    m_jumpPending = false;
    if (m_queuedJumpFrame) {
        m_jumpPending = m_engine->jumpToFramePlaylist(int32_t(*m_queuedJumpFrame), true);
        m_queuedJumpFrame.reset();
    }
    TSY_LOG("jump complete, current frame = %d", int(m_engine->getPlaylistPosition()));
}
