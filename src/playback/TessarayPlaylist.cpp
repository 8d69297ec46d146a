/*
 * Maps playlist positions to clip frames and back, and keeps the in and out points and transport
 * values in step between the playlist and its clips. Positions come from adding up clip lengths on
 * each call, so nothing is cached when a clip's points change. Setting a point finds the clip
 * under the position, marks it there and then fills in the record; clearing finds the same clip
 * again through the stored position. Transport setters store the value, hand it to the current
 * clip and then renew or respace its queue. Edit mode switches most queries to the current clip
 * alone.
 */
#include "playback/TessarayPlaylist.h"

#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <algorithm>

namespace {

// Frames of a clip's pair that lie after its first frame (0 when none do).
uint32_t framesAfterStart(uint32_t frame, const TessarayClipState& clip)
{
    // The test keeps the unsigned subtraction from wrapping: frame 5 of a clip that starts at 10
    // gives 0, not a huge number.
    return frame > clip.getStartFrame() ? frame - clip.getStartFrame() : 0;
}

bool isDropRate(int32_t code)
{
    return code == 3 || code == 6;
}

} // namespace

TessarayPlaylist::TClip TessarayPlaylist::getClip(uint64_t index) const
{
    // Null covers the empty list alone; with clips present, an index past the end makes at()
    // throw.
    return m_clips.empty() ? nullptr : m_clips.at(index);
}

TessarayPlaylist::TClip TessarayPlaylist::getCurrentClip() const
{
    return hasCurrentClip() ? m_clips[m_currentIndex] : nullptr;
}

std::string TessarayPlaylist::getCurrentClipName() const
{
    return m_clips.at(m_currentIndex)->getName();
}

bool TessarayPlaylist::setCurrentIndex(uint64_t index)
{
    if (index >= m_clips.size())
        return false;
    // Moves the index and nothing else: no clip is activated, cued or rescheduled here.
    m_currentIndex = index;
    return true;
}

uint32_t TessarayPlaylist::getClipStartOffset(uint64_t index) const
{
    if (index >= m_clips.size())
        return 0;
    uint32_t offset = 0;
    for (uint64_t i = 0; i < index; ++i)
        offset += m_clips[i]->getClipInOutDuration();
    return offset;
}

// Walks the clips, adding up lengths until the position falls inside one. With pairs 10 to 19 and
// 0 to 4, position 12 passes the first clip (sum 10) and gives frame 0 + 2 = 2 of the second;
// position 15 is past the end.
TessarayPlaylist::TClip TessarayPlaylist::findClipAtPosition(uint32_t position, uint32_t& clipFrame) const
{
    // Wider than a position, so the running sum cannot wrap and match a clip too early.
    uint64_t sum = 0;
    for (const TClip& clip : m_clips) {
        const uint32_t in = clip->getClipInFrame();
        // The out frame is itself played, hence the + 1.
        const uint32_t duration = clip->getClipOutFrame() - in + 1;
        if (position < sum + duration) {
            clipFrame = in + uint32_t(position - sum);
            // Goes by the index the clip carries, so that must equal its place in the list.
            return m_clips.at(clip->getClipIndex());
        }
        sum += duration;
    }
    return nullptr;
}

uint32_t TessarayPlaylist::getDuration() const
{
    // Edit mode counts the whole clip, not just its in to out range, so positions outside its
    // points stay reachable.
    if (m_editMode) {
        const TClip current = getCurrentClip();
        return current ? current->getFrameCount() : 0;
    }
    uint32_t duration = 0;
    for (const TClip& clip : m_clips)
        duration += clip->getClipInOutDuration();
    return duration;
}

uint32_t TessarayPlaylist::getInOutDuration() const
{
    if (m_editMode) {
        const TClip current = getCurrentClip();
        return current ? current->getClipInOutDuration() : 0;
    }
    if (m_clips.empty())
        return 0;
    uint32_t duration = 0;
    // The last index is inclusive, and the size test stops the loop should a kept out clip index
    // lie past the list.
    for (uint64_t i = getFirstIndex(); i <= getLastIndex() && i < m_clips.size(); ++i)
        duration += m_clips[i]->getInOutDuration();
    return duration;
}

uint32_t TessarayPlaylist::getPosition() const
{
    const TessarayPlaybackClip& clip = *m_clips.at(m_currentIndex);
    const uint32_t frame = clip.getCurrentFrame();
    if (m_editMode)
        return framesAfterStart(frame, clip);
    const uint32_t in = clip.getClipInFrame();
    // With 100 frames before the clip, an in frame of 20 and current frame 25, the position is
    // 105. A frame before the in point counts as the clip's start.
    return getClipStartOffset(m_currentIndex) + (frame > in ? frame - in : 0);
}

uint32_t TessarayPlaylist::getInPosition() const
{
    if (m_editMode)
        return framesAfterStart(m_clips.at(m_currentIndex)->getClipInFrame(), *m_clips[m_currentIndex]);
    // Without a point this gives the playlist's start, where getInPoint gives -1.
    return in_enabled ? uint32_t(in_frame) : 0;
}

uint32_t TessarayPlaylist::getOutPosition() const
{
    if (m_editMode)
        return framesAfterStart(m_clips.at(m_currentIndex)->getClipOutFrame(), *m_clips[m_currentIndex]);
    if (out_enabled)
        return uint32_t(out_frame);
    // An empty playlist has no last frame: its out position is its start.
    const uint32_t duration = getDuration();
    return duration > 0 ? duration - 1 : 0;
}

uint64_t TessarayPlaylist::getFirstIndex() const
{
    return m_editMode || !in_enabled ? 0 : m_inClipIndex;
}

uint64_t TessarayPlaylist::getLastIndex() const
{
    if (m_editMode || !out_enabled)
        return m_clips.empty() ? 0 : m_clips.size() - 1;
    return m_outClipIndex;
}

int32_t TessarayPlaylist::getMaxAudioChannels() const
{
    int32_t channels = 0;
    for (const TClip& clip : m_clips)
        channels = std::max(channels, clip->getAudioChannels());
    return channels;
}

bool TessarayPlaylist::anyClipHasPlaylistInPoint() const
{
    return std::any_of(m_clips.begin(), m_clips.end(), [](const TClip& c) { return c->isPlaylistInEnabled(); });
}

bool TessarayPlaylist::anyClipHasPlaylistOutPoint() const
{
    return std::any_of(m_clips.begin(), m_clips.end(), [](const TClip& c) { return c->isPlaylistOutEnabled(); });
}

bool TessarayPlaylist::isInPointEnabled() const
{
    return m_editMode ? m_clips.at(m_currentIndex)->isClipInEnabled() : in_enabled;
}

bool TessarayPlaylist::isOutPointEnabled() const
{
    return m_editMode ? m_clips.at(m_currentIndex)->isClipOutEnabled() : out_enabled;
}

// Only outside edit mode does -1 stand for no point; in edit mode the offset is returned without
// asking whether a point is set, which isInPointEnabled tells.
int32_t TessarayPlaylist::getInPoint() const
{
    if (m_editMode) {
        const TessarayPlaybackClip& clip = *m_clips.at(m_currentIndex);
        return int32_t(clip.getInFrame() - clip.getStartFrame());
    }
    return in_enabled ? in_frame : -1;
}

int32_t TessarayPlaylist::getOutPoint() const
{
    if (m_editMode) {
        const TessarayPlaybackClip& clip = *m_clips.at(m_currentIndex);
        return int32_t(clip.getOutFrame() - clip.getStartFrame());
    }
    return out_enabled ? out_frame : -1;
}

void TessarayPlaylist::setInPoint(uint32_t position)
{
    if (m_editMode) {
        TessarayPlaybackClip& clip = *m_clips.at(m_currentIndex);
        clip.setClipInPoint(position + clip.getStartFrame());
        return;
    }
    // The old point goes first, while in_frame still leads to the clip that holds it; overwritten
    // earlier, that clip would keep its mark. A position past the end therefore leaves no in point
    // at all.
    clearPlaylistInPoint();
    if (placePlaylistInPoint(position)) {
        in_frame = int32_t(position);
        in_enabled = true;
    }
}

void TessarayPlaylist::setOutPoint(uint32_t position)
{
    if (m_editMode) {
        TessarayPlaybackClip& clip = *m_clips.at(m_currentIndex);
        clip.setClipOutPoint(position + clip.getStartFrame());
        return;
    }
    // Same order as for the in point: out_frame is still needed to find the clip being cleared.
    clearPlaylistOutPoint();
    if (placePlaylistOutPoint(position)) {
        out_frame = int32_t(position);
        out_enabled = true;
    }
}

void TessarayPlaylist::clearInPoint()
{
    if (m_editMode)
        m_clips.at(m_currentIndex)->clearClipInPoint();
    else
        clearPlaylistInPoint();
}

void TessarayPlaylist::clearOutPoint()
{
    if (m_editMode)
        m_clips.at(m_currentIndex)->clearClipOutPoint();
    else
        clearPlaylistOutPoint();
}

bool TessarayPlaylist::placePlaylistInPoint(uint32_t position)
{
    uint32_t frame = 0;
    const TClip clip = findClipAtPosition(position, frame);
    if (!clip)
        return false;
    m_inClipIndex = clip->getClipIndex();
    // The current clip may not lie before the in clip: with the point in clip 3, a current index
    // of 1 becomes 3, while 4 stays.
    m_currentIndex = std::max(m_currentIndex, m_inClipIndex);
    clip->setPlaylistInPoint(frame);
    return true;
}

bool TessarayPlaylist::placePlaylistOutPoint(uint32_t position)
{
    uint32_t frame = 0;
    const TClip clip = findClipAtPosition(position, frame);
    if (!clip)
        return false;
    m_outClipIndex = clip->getClipIndex();
    // The mirror case: with the point in clip 2, a current index of 4 becomes 2, while 1 stays.
    m_currentIndex = std::min(m_currentIndex, m_outClipIndex);
    clip->setPlaylistOutPoint(frame);
    return true;
}

void TessarayPlaylist::clearPlaylistInPoint()
{
    if (!in_enabled)
        return;
    uint32_t frame = 0;
    // The clip is looked up by position, so the lengths before it must be the same as when the
    // point was placed.
    if (const TClip clip = findClipAtPosition(uint32_t(in_frame), frame))
        clip->clearPlaylistInPoint();
    in_enabled = false;
    in_frame = -1;
    m_inClipIndex = 0;
}

void TessarayPlaylist::clearPlaylistOutPoint()
{
    if (!out_enabled)
        return;
    uint32_t frame = 0;
    if (const TClip clip = findClipAtPosition(uint32_t(out_frame), frame))
        clip->clearPlaylistOutPoint();
    out_enabled = false;
    out_frame = -1;
    // Without an out point the range runs to the last clip.
    m_outClipIndex = m_clips.empty() ? 0 : m_clips.size() - 1;
}

void TessarayPlaylist::assignInfo(const TYDbPlaylistInfo& record)
{
    // Assigns the record part alone; clips and transport values stay. The clips must be in the
    // list already, since the points are placed on whichever clips lie under the new positions.
    static_cast<TYDbPlaylistInfo&>(*this) = record;
    if (in_enabled)
        placePlaylistInPoint(uint32_t(in_frame));
    if (out_enabled)
        placePlaylistOutPoint(uint32_t(out_frame));
}

// Callers check first that a current clip exists; there is no null test here.
void TessarayPlaylist::rescheduleCurrentClip() const
{
    const TClip current = getCurrentClip();
    current->updateSchedPlayQueue(current->getCurrentFrame());
}

void TessarayPlaylist::setDirection(int32_t direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    if (const TClip current = getCurrentClip()) {
        // The clip must know the new direction before its queue is renewed from the current frame.
        current->setDirection(direction);
        rescheduleCurrentClip();
    }
}

void TessarayPlaylist::setSpeed(float speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    if (const TClip current = getCurrentClip()) {
        current->setSpeed(speed);
        // The frames already scheduled would play at the old speed first.
        current->respaceSchedPlayQueue();
    }
}

void TessarayPlaylist::setPlayMode(int32_t mode)
{
    if (mode == m_playMode)
        return;
    const int32_t previous = m_playMode;
    m_playMode = mode;
    const TClip current = getCurrentClip();
    if (!current)
        return;
    current->setPlayMode(mode);
    // Leaving a back-and-forth mode: play on forward, whichever way the last bounce went.
    if (previous == kPlayModePingPong || previous == kPlayModePlaylistPingPong) {
        // Written directly, since setDirection returns early when the playlist's value is already
        // 1, even if the clip's differs, and would otherwise renew the queue once more than
        // needed.
        m_direction = 1;
        current->setDirection(1);
    }
    rescheduleCurrentClip();
}

void TessarayPlaylist::setPlaylistMode(bool on)
{
    m_playlistMode = on;
    // Every clip is told, not just the current one, because the mode decides how many frames each
    // contributes and so shifts all later positions.
    for (const TClip& clip : m_clips)
        clip->setPlaylistMode(on);
    if (hasCurrentClip())
        rescheduleCurrentClip();
}

void TessarayPlaylist::setClipReadOption(bool on)
{
    for (const TClip& clip : m_clips)
        clip->setGopTimecode(on);
    if (hasCurrentClip())
        rescheduleCurrentClip();
}

void TessarayPlaylist::setFrameRate(int32_t code)
{
    frame_rate = code;
    // A drop flag cleared here does not come back when the rate returns to one that allows it.
    if (!isDropRate(code))
        drop = false;
}

void TessarayPlaylist::setDrop(bool on)
{
    // Depends on the rate already stored, so set the rate first: asking for drop while the code is
    // 1 stores false, and a later change to code 3 leaves it so.
    drop = on && isDropRate(frame_rate);
}

bool TessarayPlaylist::isInterlaced() const
{
    // For resolution 0 the frame rate decides, so setFrameRate can also change the scan type and,
    // through it, the timecode base.
    return resolution == 1 || resolution == 4 || (resolution == 0 && frame_rate != 0 && frame_rate != 1);
}

int32_t TessarayPlaylist::getTimecodeBase() const
{
    // The leading :: reaches the free function; the bare name would find this member.
    return ::getTimecodeBase(frame_rate, isInterlaced());
}

int32_t TessarayPlaylist::getPitch() const
{
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, resolution);
    return ::getPitch(pixel_format, width);
}

TessarayTimecode TessarayPlaylist::getCurrentClipStartTimecode() const
{
    return m_clips.at(m_currentIndex)->getStartTimecode();
}

TessarayTimecode TessarayPlaylist::getCurrentClipEndTimecode() const
{
    return m_clips.at(m_currentIndex)->getEndTimecode();
}

TessarayTimecode TessarayPlaylist::getCurrentClipDurationTimecode() const
{
    return m_clips.at(m_currentIndex)->getDurationTimecode();
}

TessarayTimecode TessarayPlaylist::getCurrentClipInOutDurationTimecode() const
{
    TessarayTimecode timecode;
    // The clip fills in the timecode; anything it leaves untouched keeps its default value.
    m_clips.at(m_currentIndex)->getInOutDurationTimecode(timecode);
    return timecode;
}

TessarayTimecode TessarayPlaylist::getCurrentClipTimecode() const
{
    TessarayTimecode timecode;
    m_clips.at(m_currentIndex)->getCurrentFrameTimecode(timecode);
    return timecode;
}
