// The playlist's cueing, navigation and per-frame step: which clips are active, which one is
// cued to follow, and the frame handed to the output at each tick.

#include "playback/TessarayPlaylist.h"

#include "base/TessarayDbg.h"
#include "utils/PrefsFlags.h"

#include <algorithm>

namespace {

// Cues clips, moves between them and hands out one frame per output tick. A cue request goes
// through cueClipAtFrame to activateClip, which starts a clip or re-aims one already running; a
// newly cued clip is then held in m_cuedClip until commitCuedClip makes it current. Navigation can
// do both at once through cueAndCommit, while getNextFrame commits only when the current clip's
// queue has run dry. The methods share the current index, the cued clip, direction, speed and edit
// mode, and initPlayback comes first because it supplies the allocator that activated clips
// receive.
constexpr float kMaxSpeed = 50.0f;

// Only 1 reads as forward; -1 and any other value are logged as reverse.
const char* directionName(int32_t direction)
{
    return direction == 1 ? "FWD" : "REV";
}

uint32_t frameNumberOf(const TessarayFrame& frame)
{
    return uint32_t(frame.frameId());
}

} // namespace

// The index is set before getCurrentClip looks the clip up, and edit mode is stored before
// activateClip, which reads it to choose its clamp. With cue false or no current clip, the
// settings are kept and nothing starts until a later cue.
void TessarayPlaylist::initPlayback(std::shared_ptr<TessarayAllocator> frameAllocator, uint64_t startIndex, bool cue,
                                    bool editMode, int32_t direction, float speed)
{
    m_frameAllocator = std::move(frameAllocator);
    m_direction = direction;
    m_speed = speed;
    m_editMode = editMode;
    setCurrentIndex(startIndex);
    if (const TClip current = getCurrentClip(); cue && current)
        activateClip(current, direction, speed, editMode ? current->getClipInFrame() : current->getInFrame());
}

// Dropping the last frame along with the clips keeps a later getNextFrame from repeating a picture
// of the session that ended.
void TessarayPlaylist::deinitPlayback()
{
    TSY_LOG("Playlist[%s]: deactivating clips...", name.c_str());
    for (const TClip& clip : m_clips)
        deactivateClip(clip);
    m_lastFrame.reset();
    m_hasLastFrame = false;
    m_editMode = false;
    TSY_LOG("Playlist[%s]: detached from playback mgr", name.c_str());
}

// Can be called again until it succeeds: it returns false while a clip is busy, and index,
// direction, speed and playlist mode are reset only in the call that finds all clips idle. An
// empty list counts as idle.
bool TessarayPlaylist::resetWhenIdle()
{
    bool allIdle = true;
    // The loop doesn't stop at a busy clip, so idle ones are released even while another is still
    // running.
    for (const TClip& clip : m_clips) {
        if (clip->resetIfIdle())
            deactivateClip(clip);
        else
            allIdle = false;
    }
    if (!allIdle)
        return false;
    m_currentIndex = 0;
    m_direction = 1;
    m_speed = 1.0f;
    m_playlistMode = false;
    return true;
}

// Brings a clip to the given frame, direction and speed whether or not it is running. A null clip
// is ignored, so callers can pass a lookup result straight in.
void TessarayPlaylist::activateClip(const TClip& clip, int32_t direction, float speed, uint32_t frame)
{
    if (!clip)
        return;
    // Capped before the comparison with the clip's speed further down, so a request for 80 is
    // compared and set as 50.
    speed = std::min(speed, kMaxSpeed);
    // The clamp depends on the mode, so the frame scheduled can differ from the one asked for; the
    // logs below give both.
    const uint32_t target = m_editMode ? clip->clampToClip(frame) : clip->clampToClipInOut(frame);
    if (!clip->isActive()) {
        // The settings go in before activate, so the clip starts with those of this request and
        // not with those of its last run.
        clip->setEditMode(m_editMode);
        // A clip made current later plays by the mode as much as the one current when it was set.
        clip->setPlayMode(m_playMode);
        clip->setDirection(direction);
        clip->setSpeed(speed);
        clip->activate(m_frameAllocator);
        clip->initSchedPlayQueue(target);
        TSY_LOG("Playlist[%s]: Clip %s activated with dir=%s speed=%f, requested frame=%u, actual frame = %u",
                name.c_str(), clip->getName().c_str(), directionName(direction), double(clip->getSpeed()), frame,
                target);
        return;
    }
    bool changed = false;
    if (clip->getDirection() != direction) {
        clip->setDirection(direction);
        changed = true;
    }
    if (clip->getSpeed() != speed) {
        clip->setSpeed(speed);
        changed = true;
    }
    // With direction and speed unchanged, a request for the frame the clip is about to schedule
    // leaves its queue alone: if that is 120, asking for 120 stops here and asking for 121 goes
    // on.
    if (!changed && clip->getNextSchedFrame() == int32_t(frame))
        return;
    clip->updateSchedPlayQueue(target);
    if (isPlayLogEnabled())
        TSY_LOG("Playlist[%s]: Clip %s updated with dir=%s speed=%f, frame requested=%u, actual frame=%u",
                name.c_str(), clip->getName().c_str(), directionName(direction), double(speed),
                frame - clip->getStartFrame(), target - clip->getStartFrame());
}

// Null and inactive clips are passed over, which is why callers hand in m_cuedClip or a whole list
// without testing. Edit mode is switched off here and set again by the next activation.
void TessarayPlaylist::deactivateClip(const TClip& clip)
{
    if (!clip || !clip->isActive())
        return;
    clip->deactivate();
    clip->setEditMode(false);
    TSY_LOG("Playlist[%s]: Clip %s deactivated", name.c_str(), clip->getName().c_str());
}

void TessarayPlaylist::cueClipAtFrame(const TClip& clip, uint32_t frame)
{
    activateClip(clip, m_direction, m_speed, frame);
    // When nothing is cued, a request for the current clip only repositions it. If another clip is
    // cued, the current one takes over the slot and the other is stopped, so a later commit stays
    // on the current clip.
    if (clip == m_cuedClip || (!m_cuedClip && clip == getCurrentClip()))
        return;
    deactivateClip(m_cuedClip);
    m_cuedClip = clip;
}

void TessarayPlaylist::commitCuedClip()
{
    if (!m_cuedClip)
        return;
    // The outgoing clip is stopped while getCurrentClip still finds it; after setCurrentIndex the
    // lookup would give the cued clip. A cued clip that is also the current one has to keep
    // running, hence the test.
    if (getCurrentClip() != m_cuedClip)
        deactivateClip(getCurrentClip());
    setCurrentIndex(m_cuedClip->getClipIndex());
    m_cuedClip = nullptr;
}

// startOf and endOf hold the choice between edit and playback range, so the navigation methods
// test and cue against the same bounds.
uint32_t TessarayPlaylist::startOf(const TessarayPlaybackClip& clip) const
{
    return m_editMode ? clip.getClipInFrame() : clip.getInFrame();
}

uint32_t TessarayPlaylist::endOf(const TessarayPlaybackClip& clip) const
{
    return m_editMode ? clip.getClipOutFrame() : clip.getOutFrame();
}

// Plain playlist mode stops at the last index, while the loop and ping-pong modes may cue again
// even with a single clip. In any other mode nothing follows.
bool TessarayPlaylist::canCueNext() const
{
    switch (m_playMode) {
    case kPlayModePlaylist:
        return m_currentIndex < getLastIndex();
    case kPlayModePlaylistLoop:
    case kPlayModePlaylistPingPong:
    case kPlayModeInOutLoop:
        return true;
    default:
        return false;
    }
}

bool TessarayPlaylist::canCuePrev() const
{
    switch (m_playMode) {
    case kPlayModePlaylist:
        return getFirstIndex() < m_currentIndex;
    case kPlayModePlaylistLoop:
    case kPlayModePlaylistPingPong:
    case kPlayModeInOutLoop:
        return true;
    default:
        return false;
    }
}

// With three clips, index 0 gives 1; index 2 gives 0 in the two loop modes and stays 2 otherwise.
// An index past the end gives 0.
uint64_t TessarayPlaylist::getNextIndex() const
{
    if (m_clips.empty() || m_currentIndex >= m_clips.size())
        return 0;
    if (m_currentIndex + 1 < m_clips.size())
        return m_currentIndex + 1;
    const bool wraps = m_playMode == kPlayModePlaylistLoop || m_playMode == kPlayModeInOutLoop;
    return wraps ? 0 : m_currentIndex;
}

// Mirrors getNextIndex: with three clips, index 0 gives 2 in the loop modes and stays 0 otherwise.
// An index past the end is brought back to the last clip.
uint64_t TessarayPlaylist::getPrevIndex() const
{
    if (m_clips.empty())
        return 0;
    const uint64_t last = m_clips.size() - 1;
    if (m_currentIndex > last)
        return last;
    // Tested before subtracting, as the index is unsigned and 0 - 1 would wrap to a huge value.
    if (m_currentIndex > 0)
        return m_currentIndex - 1;
    const bool wraps = m_playMode == kPlayModePlaylistLoop || m_playMode == kPlayModeInOutLoop;
    return wraps ? last : 0;
}

void TessarayPlaylist::cueNextClip()
{
    const TClip next = getClip(getNextIndex());
    if (next)
        cueClipAtFrame(next, next->getInFrame());
}

// Reverse play enters a clip at its out frame, where cueNextClip enters at the in frame.
void TessarayPlaylist::cuePrevClip()
{
    const TClip prev = getClip(getPrevIndex());
    if (prev)
        cueClipAtFrame(prev, prev->getOutFrame());
}

void TessarayPlaylist::cueFirstClip()
{
    if (m_clips.empty()) {
        TSY_LOG("Playlist[%s]: in %s - No clips found", name.c_str(), "TessarayPlaylist::cueFirstClip");
        // With no clips left, a clip still in the cue slot would otherwise go on running and be
        // committed later.
        deactivateClip(m_cuedClip);
        m_cuedClip = nullptr;
        return;
    }
    // The in point's clip counts as first only in playback with in_enabled set; edit mode starts
    // from index 0.
    const TClip first = m_clips.at(m_editMode || !in_enabled ? 0 : m_inClipIndex);
    cueClipAtFrame(first, m_direction == 1 ? first->getInFrame() : first->getOutFrame());
}

void TessarayPlaylist::cueAtPosition(uint32_t position)
{
    uint32_t frame = 0;
    if (const TClip clip = findClipAtPosition(position, frame))
        cueClipAtFrame(clip, frame);
    else
        TSY_LOG("Playlist[%s]: No clip found at frame %u", name.c_str(), position);
}

void TessarayPlaylist::cueCurrentClipAtFrame(uint32_t frame)
{
    if (const TClip current = getCurrentClip())
        cueClipAtFrame(current, frame);
}

void TessarayPlaylist::recueCurrentClip()
{
    if (const TClip current = getCurrentClip()) {
        current->flushFrames();
        current->initSchedPlayQueue(current->getCurrentFrame());
    }
}

void TessarayPlaylist::cueAndCommit(const TClip& clip, uint32_t frame)
{
    cueClipAtFrame(clip, frame);
    commitCuedClip();
}

// In edit mode the move stays within the current clip and uses editFrame; in playback, pick
// chooses the clip and playFrame the frame in it. The parameters are plain function pointers, so
// the lambdas passed can't capture and get the playlist as an argument.
void TessarayPlaylist::cueEdge(TClip (*pick)(const TessarayPlaylist&), ClipFrame editFrame, ClipFrame playFrame)
{
    if (m_clips.empty())
        return;
    if (m_editMode) {
        cueCurrentClipAtFrame(editFrame(*m_clips.at(m_currentIndex)));
        return;
    }
    const TClip clip = pick(*this);
    cueAndCommit(clip, playFrame(*clip));
}

void TessarayPlaylist::skipToStart()
{
    cueEdge([](const TessarayPlaylist& list) { return list.m_clips.front(); },
            [](const TessarayPlaybackClip& clip) { return clip.getClipInFrame(); },
            [](const TessarayPlaybackClip& clip) { return clip.getStartFrame(); });
}

void TessarayPlaylist::skipToEnd()
{
    cueEdge([](const TessarayPlaylist& list) { return list.m_clips.back(); },
            [](const TessarayPlaybackClip& clip) { return clip.getClipOutFrame(); },
            [](const TessarayPlaybackClip& clip) { return clip.getEndFrame(); });
}

// Each mode has a fallback when its in point is off: the clip's start frame in edit mode, its in
// frame in playback.
void TessarayPlaylist::goToInPoint()
{
    cueEdge([](const TessarayPlaylist& list) { return list.m_clips.at(list.m_inClipIndex); },
            [](const TessarayPlaybackClip& clip) {
                return clip.isClipInEnabled() ? clip.getClipInPoint() : clip.getStartFrame();
            },
            [](const TessarayPlaybackClip& clip) {
                return clip.isPlaylistInEnabled() ? clip.getPlaylistInPoint() : clip.getClipInFrame();
            });
}

void TessarayPlaylist::goToOutPoint()
{
    cueEdge([](const TessarayPlaylist& list) {
                return list.out_enabled ? list.m_clips.at(list.m_outClipIndex) : list.m_clips.back();
            },
            [](const TessarayPlaybackClip& clip) {
                return clip.isClipOutEnabled() ? clip.getClipOutPoint() : clip.getEndFrame();
            },
            [](const TessarayPlaybackClip& clip) {
                return clip.isPlaylistOutEnabled() ? clip.getPlaylistOutPoint() : clip.getClipOutFrame();
            });
}

// With a start at 100, a clip at frame 130 goes back to 100, while one already at 100 moves to the
// previous clip's start. Needs a valid current index, as at throws otherwise.
void TessarayPlaylist::goToClipStartOrPrevious()
{
    if (startOf(*m_clips.at(m_currentIndex)) >= m_clips[m_currentIndex]->getCurrentFrame())
        setCurrentIndex(getPrevIndex());
    const TClip current = getCurrentClip();
    cueAndCommit(current, startOf(*current));
}

void TessarayPlaylist::goToClipEndOrNext()
{
    if (m_clips.at(m_currentIndex)->getCurrentFrame() >= endOf(*m_clips[m_currentIndex]))
        setCurrentIndex(getNextIndex());
    const TClip current = getCurrentClip();
    cueAndCommit(current, endOf(*current));
}

void TessarayPlaylist::goToPreviousClip()
{
    if (m_editMode)
        setCurrentIndex(getPrevIndex());
    goToClipStartOrPrevious();
}

void TessarayPlaylist::goToNextClip()
{
    const uint64_t next = getNextIndex();
    // Without a wrap, the last clip is its own successor, and then nothing is cued, so it isn't
    // sent back to its start.
    if (next == m_clips.at(m_currentIndex)->getClipIndex())
        return;
    setCurrentIndex(next);
    const TClip current = getCurrentClip();
    cueAndCommit(current, startOf(*current));
}

void TessarayPlaylist::jumpToPosition(uint32_t position)
{
    if (m_editMode) {
        const TClip current = m_clips.at(m_currentIndex);
        // Added in 64 bits: position 4294967290 plus start 10 would wrap to 4 in 32 bits, but here
        // it is held to the end frame.
        const uint64_t frame = uint64_t(position) + current->getStartFrame();
        activateClip(current, m_direction, m_speed, uint32_t(std::min<uint64_t>(frame, current->getEndFrame())));
        return;
    }
    uint32_t frame = 0;
    const TClip clip = findClipAtPosition(position, frame);
    if (!clip)
        return;
    setCurrentIndex(clip->getClipIndex());
    activateClip(clip, m_direction, m_speed, frame);
}

// True for a single looping clip, and also at the end of a list that doesn't wrap; canCueNext or
// canCuePrev tells the two apart.
bool TessarayPlaylist::followingIsCurrent() const
{
    return (m_direction == 1 ? getNextIndex() : getPrevIndex()) == m_currentIndex;
}

void TessarayPlaylist::cueFollowing()
{
    if (m_direction == 1 && canCueNext())
        cueNextClip();
    else if (m_direction == -1 && canCuePrev())
        cuePrevClip();
}

// Returns false only when there is no current clip. A failed read still returns true, with the
// last sent frame repeated if there is one, so callers learn of the end from endOfPlaylist.
bool TessarayPlaylist::getNextFrame(TessarayFrame& frame, bool hold, bool& clipChanged, bool& endOfPlaylist,
                                    bool& lastScheduled)
{
    clipChanged = false;
    endOfPlaylist = false;
    lastScheduled = false;
    bool endReached = false;
    TClip current = getCurrentClip();
    if (!current)
        return false;
    bool failed = true;
    // The current clip's queue is emptied before a cued clip takes over, so cueing early doesn't
    // cut off its remaining frames.
    if (current->schedPlayQueueSize() > 0) {
        failed = current->getNextReadyFrame(frame, hold, endReached) < 0;
    } else if (m_cuedClip) {
        commitCuedClip();
        current = getCurrentClip();
        clipChanged = true;
        failed = current->getNextReadyFrame(frame, hold, endReached) < 0;
    } else if (followingIsCurrent() && (m_direction == 1 ? canCueNext() : canCuePrev())) {
        // The clip follows itself: it starts again now that its last frame has played, since
        // restarting it at its end would have dropped the frames still queued.
        cueFollowing();
        failed = current->getNextReadyFrame(frame, hold, endReached) < 0;
    } else {
        endOfPlaylist = true;
    }
    lastScheduled = current->schedPlayQueueSize() == 1;

    if (failed) {
        if (m_hasLastFrame) {
            if (!endOfPlaylist)
                TSY_LOG("Playlist[%s]: replaying last sent frame %u:%u", name.c_str(), uint32_t(m_currentIndex),
                        frameNumberOf(m_lastFrame) - current->getStartFrame());
            frame = m_lastFrame;
        } else {
            TSY_LOG("Playlist[%s]: ERROR: no frame found to play", name.c_str());
        }
    } else {
        if (isPlayLog2Enabled())
            TSY_LOG("Playlist[%s]: playing frame %u:%u", name.c_str(), uint32_t(current->getClipIndex()),
                    frameNumberOf(frame) - current->getStartFrame());
        // The next clip is cued as soon as the end is reported, while the current one may still
        // have frames queued, so it can prepare before the switch.
        if (endReached && !followingIsCurrent())
            cueFollowing();
    }
    stampTimecode(frame);
    m_lastFrame = frame;
    m_hasLastFrame = true;
    return true;
}

void TessarayPlaylist::stampTimecode(TessarayFrame& frame) const
{
    // Here only the key is switched to the playback timecode; no playlist timecode is written.
    if (use_clips_tc) {
        frame.setTimecodeKey(TimecodeSourcePlayback);
        return;
    }
    const TessarayPlaybackClip& current = *m_clips.at(m_currentIndex);
    // Counted from the first frame the clip plays (its in point where one is in force), as the
    // playlist position is, so that the timecode runs on without a jump or a repeat where one
    // trimmed clip follows another. A pre-roll frame lies before it: it counts back rather than
    // wrapping round to a timecode near the 32-bit limit.
    const int64_t distance = int64_t(frameNumberOf(frame)) - int64_t(current.getClipInFrame());
    // With a start of 1000, a clip offset of 200 and an in frame of 50, frame 53 gives 1203 and
    // frame 48 gives 1198.
    const int64_t count = int64_t(start_tc_frames) + getClipStartOffset(m_currentIndex) + distance;
    const int32_t base = getTimecodeBase();
    // A count below zero is held at 0 before the unsigned cast, and the drop flag takes effect
    // only at base 30 or 60.
    frame.setTimecode(TimecodeSourcePlaylist,
                      TessarayTimecode(uint32_t(std::max<int64_t>(count, 0)), drop && (base == 30 || base == 60), base));
    frame.setTimecodeKey(TimecodeSourcePlaylist);
}
