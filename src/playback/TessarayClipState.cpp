/*
 * Keeps one clip's media values and transport state, and derives frame ranges and timecodes from
 * them. The media values come first, because the clamps, the in and out points and the durations
 * are computed from the start frame, end frame, rate and scan. Transport values go through small
 * locked accessors. Two mode flags decide whether a range comes from the clip points, the playlist
 * points or the clip's ends, and the unlocked helpers let one guard cover both limits of a range.
 */
#include "playback/TessarayClipState.h"

#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <mutex>

using StateGuard = std::lock_guard<TessarayCritSec>;

TessarayClipState::TessarayClipState(std::string path) : m_name(std::move(path)) {}

TessarayClipState::TessarayClipState(const TessarayClipState& other)
{
    // The new record needs no lock of its own yet, since no other thread can reach it; the lock
    // itself is not copied.
    copyFrom(other);
}

TessarayClipState& TessarayClipState::operator=(const TessarayClipState& other)
{
    if (this != &other) {
        StateGuard guard(m_lock);
        copyFrom(other);
    }
    return *this;
}

void TessarayClipState::copyFrom(const TessarayClipState& other)
{
    m_name = other.m_name;
    m_clipIndex = other.m_clipIndex;
    m_frameCount = other.m_frameCount;
    m_startFrame = other.m_startFrame;
    m_endFrame = other.m_endFrame;
    m_wrapper = other.m_wrapper;
    m_codec = other.m_codec;
    m_quality = other.m_quality;
    m_pixelFormat = other.m_pixelFormat;
    m_geometry = other.m_geometry;
    m_frameRate = other.m_frameRate;
    m_audioChannels = other.m_audioChannels;
    m_videoChannels = other.m_videoChannels;
    m_dropFrame = other.m_dropFrame;
    m_hasTimecode = other.m_hasTimecode;
    m_startTimecode = other.m_startTimecode;
    m_endTimecode = other.m_endTimecode;
    m_durationTimecode = other.m_durationTimecode;
    m_tapeId = other.m_tapeId;
    m_isStill = other.m_isStill;

    StateGuard guard(other.m_lock);
    m_editMode = other.m_editMode;
    m_currentFrame = other.m_currentFrame;
    m_currentTimecode = other.m_currentTimecode;
    m_speed = other.m_speed;
    m_direction = other.m_direction;
    m_playMode = other.m_playMode;
    m_clipInEnabled = other.m_clipInEnabled;
    m_clipOutEnabled = other.m_clipOutEnabled;
    m_clipIn = other.m_clipIn;
    m_clipOut = other.m_clipOut;
    m_playlistInEnabled = other.m_playlistInEnabled;
    m_playlistOutEnabled = other.m_playlistOutEnabled;
    m_playlistIn = other.m_playlistIn;
    m_playlistOut = other.m_playlistOut;
    m_playlistMode = other.m_playlistMode;
}

void TessarayClipState::getFrameTimecode(TessarayTimecode& timecode, uint32_t frame)
{
    StateGuard guard(m_lock);
    getTimecodeAtFrame(timecode, frame);
}

void TessarayClipState::getTimecodeAtFrame(TessarayTimecode& timecode, uint32_t frame) const
{
    timecode = m_startTimecode;
    // Example at base 25: with start 01:00:00:00 the start frame is 90000, so frame 90030 gives
    // offset 30 and 01:00:01:05. A frame before the start would wrap to a huge offset, which is
    // why the playback clip makes pre-roll timecodes by subtraction.
    const uint32_t offset = frame - m_startFrame;
    if (timecode.timeMode)
        timecode.addSeconds(double(offset) * timecode.frameDuration);
    else if (timecode.isIrig())
        timecode.addMilliseconds(offset);
    else if (offset != 0)
        timecode.addFrames(offset, timecode.tcBase);
}

void TessarayClipState::setMediaInfo(int32_t videoChannels, int32_t audioChannels, uint32_t frameCount,
                                     TessarayResolution_t resolution, TessarayFramerate_t frameRate,
                                     TessarayPixelFormat_t pixelFormat, TessarayCodec codec, TessarayQuality quality,
                                     TessarayWrapper wrapper, const TessarayTimecode& startTimecode)
{
    m_videoChannels = videoChannels;
    m_audioChannels = audioChannels;
    m_frameCount = frameCount;
    m_startTimecode = startTimecode;
    m_dropFrame = startTimecode.dropFrame;
    // Frames of an IRIG or seconds-based start are numbered from 0. The end frame and
    // getTimecodeAtFrame below both need this value, so it is set before them.
    m_startFrame = startTimecode.isIrig() || startTimecode.timeMode ? 0 : startTimecode.toFrames();
    // The end is inclusive: start 90000 with 250 frames ends at 90249.
    m_endFrame = m_startFrame + frameCount - 1;
    getTimecodeAtFrame(m_endTimecode, m_endFrame);
    {
        StateGuard guard(m_lock);
        m_currentFrame = m_startFrame;
        m_currentTimecode = startTimecode;
    }
    m_wrapper = wrapper;
    m_codec = codec;
    m_quality = quality;
    m_pixelFormat = pixelFormat;
    m_geometry = frameGeometryOf(resolution);
    m_frameRate = frameRate;
    // Comes last because durationOf reads the drop-frame flag, the rate and the scan stored above.
    m_durationTimecode = durationOf(frameCount);
}

void TessarayClipState::setStartTimecode(const TessarayTimecode& timecode)
{
    m_startTimecode = timecode;
    m_endTimecode = timecode;
    // The end is the last frame's timecode, so count - 1 frames are added and a clip of one frame
    // ends where it starts. The frame count, rate, scan and drop-frame flag must be set before
    // this call.
    if (m_frameCount > 1)
        m_endTimecode.addFrames(m_frameCount - 1, timecode.tcBase);
    m_durationTimecode = durationOf(m_frameCount);
}

void TessarayClipState::setFrameCount(uint32_t count)
{
    // The timecodes do not follow the new count until setStartTimecode rebuilds them. This method
    // and setStartFrame both recompute the end frame, so they may be called in either order.
    m_frameCount = count;
    m_endFrame = m_startFrame + count - 1;
}

void TessarayClipState::setStartFrame(uint32_t frame)
{
    m_startFrame = frame;
    m_endFrame = frame + m_frameCount - 1;
}

ClipGeometry TessarayClipState::frameGeometryOf(TessarayResolution_t resolution)
{
    ClipGeometry geometry{resolution, 0, 0, false};
    // The unsigned cast turns a negative code such as -1 into a huge number, so one comparison
    // rejects codes on both sides of 0 to 16 before the lookup.
    if (uint32_t(resolution) <= 16) {
        int32_t width = 0;
        int32_t height = 0;
        getFrameGeometry(width, height, geometry.interlaced, resolution);
        geometry.width = uint32_t(width);
        geometry.height = uint32_t(height);
    }
    return geometry;
}

int32_t TessarayClipState::getTimecodeBase() const
{
    return ::getTimecodeBase(m_frameRate, m_geometry.interlaced);
}

TessarayTimecode TessarayClipState::durationOf(uint32_t count) const
{
    const int32_t base = getTimecodeBase();
    // Drop-frame counting is kept only for bases 30 and 60, even when the flag is set. At base 25,
    // 250 frames give 00:00:10:00.
    TessarayTimecode duration(0, 0, 0, 0, m_dropFrame && (base == 30 || base == 60), base);
    duration.fromFrames(count, base);
    return duration;
}

// The member argument can be an expression: it is evaluated, and the result copied out, before the
// guard lets go.
#define TSY_LOCKED_GET(type, name, member)                                                                             \
    type TessarayClipState::name() const                                                                               \
    {                                                                                                                  \
        StateGuard guard(m_lock);                                                                                      \
        return member;                                                                                                 \
    }
#define TSY_LOCKED_SET(type, name, member)                                                                             \
    void TessarayClipState::name(type value)                                                                           \
    {                                                                                                                  \
        StateGuard guard(m_lock);                                                                                      \
        member = value;                                                                                                \
    }

// The durations below count both ends: in 100 and out 149 give 149 - 100 + 1 = 50. Both limits are
// read under one guard, so a point moved by another thread cannot fall between them.
// getMarkedDuration uses the raw points, so with both unset it gives 1.
TSY_LOCKED_GET(uint32_t, getCurrentFrame, m_currentFrame)
TSY_LOCKED_SET(uint32_t, setCurrentFrame, m_currentFrame)
TSY_LOCKED_GET(TessarayTimecode, getCurrentTimecode, m_currentTimecode)
TSY_LOCKED_SET(const TessarayTimecode&, setCurrentTimecode, m_currentTimecode)
TSY_LOCKED_GET(float, getSpeed, m_speed)
TSY_LOCKED_SET(float, setSpeed, m_speed)
TSY_LOCKED_GET(int32_t, getDirection, m_direction)
TSY_LOCKED_SET(int32_t, setDirection, m_direction)
TSY_LOCKED_GET(int32_t, getPlayMode, m_playMode)
TSY_LOCKED_SET(int32_t, setPlayMode, m_playMode)
TSY_LOCKED_GET(bool, getEditMode, m_editMode)
TSY_LOCKED_SET(bool, setEditMode, m_editMode)
TSY_LOCKED_SET(bool, setPlaylistMode, m_playlistMode)
TSY_LOCKED_GET(uint32_t, getClipInPoint, m_clipIn)
TSY_LOCKED_GET(uint32_t, getClipOutPoint, m_clipOut)
TSY_LOCKED_GET(uint32_t, getPlaylistInPoint, m_playlistIn)
TSY_LOCKED_GET(uint32_t, getPlaylistOutPoint, m_playlistOut)
TSY_LOCKED_GET(bool, isClipInEnabled, m_clipInEnabled)
TSY_LOCKED_GET(bool, isClipOutEnabled, m_clipOutEnabled)
TSY_LOCKED_GET(bool, isPlaylistInEnabled, m_playlistInEnabled)
TSY_LOCKED_GET(bool, isPlaylistOutEnabled, m_playlistOutEnabled)
TSY_LOCKED_GET(uint32_t, getClipInFrame, getClipInFrameUnlocked())
TSY_LOCKED_GET(uint32_t, getClipOutFrame, getClipOutFrameUnlocked())
TSY_LOCKED_GET(uint32_t, getClipInOutDuration, getClipOutFrameUnlocked() - getClipInFrameUnlocked() + 1)
TSY_LOCKED_GET(uint32_t, getInFrame, getInFrameUnlocked())
TSY_LOCKED_GET(uint32_t, getOutFrame, getOutFrameUnlocked())
TSY_LOCKED_GET(uint32_t, getInOutDuration, getOutFrameUnlocked() - getInFrameUnlocked() + 1)
TSY_LOCKED_GET(uint32_t, getMarkedDuration,
               m_editMode ? m_clipOut - m_clipIn + 1 : m_playlistOut - m_playlistIn + 1)

#undef TSY_LOCKED_GET
#undef TSY_LOCKED_SET

void TessarayClipState::setPoint(uint32_t& point, bool& enabled, uint32_t frame)
{
    StateGuard guard(m_lock);
    // Point and flag change under one guard, so a locked reader never sees an enabled point with
    // its old value. The clamp needs the start and end frames to be set first.
    point = clampToClip(frame);
    enabled = true;
}

void TessarayClipState::clearPoint(uint32_t& point, bool& enabled)
{
    StateGuard guard(m_lock);
    point = kNoFrame;
    enabled = false;
}

uint32_t TessarayClipState::getClipInFrameUnlocked() const
{
    // Playlist mode sets the clip's own points aside, and the clip then begins at its start frame.
    return m_clipInEnabled && !m_playlistMode ? m_clipIn : m_startFrame;
}

uint32_t TessarayClipState::getClipOutFrameUnlocked() const
{
    return m_clipOutEnabled && !m_playlistMode ? m_clipOut : m_endFrame;
}

uint32_t TessarayClipState::getInFrameUnlocked() const
{
    // Example with start 1000, clip in 1100 and playlist in 1200, both enabled: outside playlist
    // mode the result is 1100, in playlist mode 1200, and in playlist mode with edit mode on 1000,
    // because the fallback ignores the clip point there.
    return !m_editMode && m_playlistInEnabled && m_playlistMode ? m_playlistIn : getClipInFrameUnlocked();
}

uint32_t TessarayClipState::getOutFrameUnlocked() const
{
    return !m_editMode && m_playlistOutEnabled && m_playlistMode ? m_playlistOut : getClipOutFrameUnlocked();
}

void TessarayClipState::getInTimecode(TessarayTimecode& timecode) const
{
    StateGuard guard(m_lock);
    getTimecodeAtFrame(timecode, getInFrameUnlocked());
}

void TessarayClipState::getOutTimecode(TessarayTimecode& timecode) const
{
    StateGuard guard(m_lock);
    getTimecodeAtFrame(timecode, getOutFrameUnlocked());
}

void TessarayClipState::getInOutDurationTimecode(TessarayTimecode& timecode) const
{
    timecode = durationOf(getInOutDuration());
}

void TessarayClipState::getCurrentFrameTimecode(TessarayTimecode& timecode) const
{
    // Computed from the current frame, not taken from the stored current timecode, so the two may
    // differ.
    getTimecodeAtFrame(timecode, getCurrentFrame());
}

bool TessarayClipState::isFrameInClip(uint32_t frame) const
{
    // In pre-roll mode only the lower limit is lifted: with start 1000, frame 990 passes, while a
    // frame past the end still fails.
    return (m_playMode == kPlayModePreroll || frame >= m_startFrame) && frame <= m_endFrame;
}

uint32_t TessarayClipState::clampToClip(uint32_t frame) const
{
    return frame < m_startFrame ? m_startFrame : frame > m_endFrame ? m_endFrame : frame;
}

uint32_t TessarayClipState::clampToClipInOut(uint32_t frame) const
{
    StateGuard guard(m_lock);
    const uint32_t in = getClipInFrameUnlocked();
    const uint32_t out = getClipOutFrameUnlocked();
    return frame < in ? in : frame > out ? out : frame;
}

uint32_t TessarayClipState::clampToActiveRange(uint32_t frame) const
{
    StateGuard guard(m_lock);
    const uint32_t in = getInFrameUnlocked();
    const uint32_t out = getOutFrameUnlocked();
    return frame < in ? in : frame > out ? out : frame;
}

bool TessarayClipState::isInActiveRange(uint32_t frame) const
{
    // Takes no lock; a caller that needs both limits to agree holds the state lock around the
    // call.
    return getInFrameUnlocked() <= frame && frame <= getOutFrameUnlocked();
}
