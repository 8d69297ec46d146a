// The scheduled play queue of a playback clip: the positions it will play next, worked out from
// speed, direction and play mode inside the active range, and the delivery of the frame at its
// front. Positions are floats so that slow speeds repeat a frame and fast ones skip frames; the
// queue is also the read-ahead window, since every position added requests its frame.

#include "playback/TessarayPlaybackClip.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using ClipGuard = std::lock_guard<TessarayCritSec>;

// Upper bound on how many positions are scheduled ahead; a clip with fewer frames than this uses
// its frame count instead.
constexpr uint32_t kMaxSchedDepth = 8;

// The frame a position shows: 12.0 and 12.5 both give 12. Positions must not be negative, because
// converting a negative float to an unsigned integer is undefined.
uint32_t floorFrame(float position)
{
    return uint32_t(std::floor(position));
}

} // namespace

// Brings a position back into the active range according to the play mode. In ping-pong mode it
// also sets the direction, so the clip's direction turns when the end is scheduled, not when that
// frame is shown.
float TessarayPlaybackClip::wrapPosition(float position, bool backwards)
{
    const uint32_t p = floorFrame(position);
    const uint32_t in = getInFrame();
    const uint32_t out = getOutFrame();
    switch (getPlayMode()) {
    case kPlayModeLoop:
        // With in 10 and out 19, a forward step to 23 gives 10 + 13 % 10 = 13.
        if (backwards)
            return p > out || p <= in ? float(out) : position;
        // The overshoot is taken modulo the range length, so any speed lands inside the range.
        if (p > out)
            return float(in + (p - in) % (out - in + 1));
        return p < in ? float(in) : position;
    case kPlayModePingPong: {
        float result = position;
        if (p >= out) {
            result = float(out);
            setDirection(-1);
        }
        if (p <= in) {
            result = float(in);
            setDirection(1);
        }
        return result;
    }
    default:
        if (p > out)
            return float(out);
        // Pre-roll may run on positions before the in point, so these are left as they are.
        if (p < in && getPlayMode() != kPlayModePreroll)
            return float(in);
        return position;
    }
}

// Works out the position after the given one. False means that playback ends at `position`, with
// `next` left unset, or that the next frame is marked bad.
bool TessarayPlaybackClip::nextSchedPosition(float position, float& next)
{
    const uint32_t p = floorFrame(position);
    const float speed = getSpeed();
    const int32_t direction = getDirection();
    const int32_t mode = getPlayMode();
    const uint32_t in = getInFrame();
    const uint32_t out = getOutFrame();
    // The end test looks at the position being left, so a step past the end still shows the last
    // frame: with out 20 and speed 4, position 19 leads to 23, which is clamped to 20, and only
    // the following call returns false.
    if (mode != kPlayModeLoop && mode != kPlayModePingPong) {
        if (direction == 1 && p >= out)
            return false;
        if (direction != 1 && mode != kPlayModePreroll && p <= in)
            return false;
    }
    if (mode == kPlayModePreroll && direction == -1 && p == 0)
        return false;
    // Stepping back compares before subtracting, so that the result cannot go below zero.
    if (direction == 1)
        next = position + speed;
    else if (position >= speed)
        next = position - speed;
    else
        next = mode == kPlayModePreroll ? 0.0f : float(in);
    next = wrapPosition(next, next < position);
    return !isBadFrame(floorFrame(next));
}

void TessarayPlaybackClip::initSchedPlayQueue(uint32_t frame)
{
    ClipGuard guard(m_lock);
    m_schedPlayQueue.clear();
    // The refill and rebuild loops run up to this depth, so while it is still 0 they add nothing.
    m_schedDepth = std::min(kMaxSchedDepth, getFrameCount());
    const uint32_t in = getInFrame();
    const uint32_t out = getOutFrame();
    const auto clamp = [&](uint32_t f) { return std::clamp(f, in, out); };
    uint32_t start;
    if (getDirection() == -1)
        start = frame < out ? clamp(frame) : out;
    else
        start = frame > in ? clamp(frame) : in;
    float position = float(start);
    m_schedPlayQueue.push_back(position);
    m_lastScheduledPosition = position;
    float next = 0;
    // At speed 0.5 eight positions from 10 run 10, 10.5, 11 and so on to 13.5, and so cover only
    // four frames.
    while (m_schedPlayQueue.size() < m_schedDepth && nextSchedPosition(position, next)) {
        position = next;
        m_schedPlayQueue.push_back(position);
        m_lastScheduledPosition = position;
    }
    scheduleReads();
}

// Queues one position. A rebuild passes the set of previously scheduled frames, and the frame is
// struck from it so that it is not freed afterwards.
void TessarayPlaybackClip::appendPosition(float position, std::set<uint32_t>* wanted)
{
    const uint32_t f = floorFrame(position);
    if (wanted)
        wanted->erase(f);
    else
        removeFromPlayed(f);
    // The frame is wanted again, so a pending discard must be lifted or it would be erased when
    // its read or decode comes back.
    if (const FramePtr frame = findFrame(f); frame && frame->isDiscarded())
        frame->clearDiscard();
    if (!isBadFrame(f))
        m_schedPlayQueue.push_back(position);
    else
        TSY_LOG("PlaybackClip[%s]: %s: skipping bad frame %u", getName().c_str(),
                "TessarayPlaybackClip::updateSchedPlayQueue", f);
    // Advanced for a bad frame too, so that the next refill carries on from beyond it.
    m_lastScheduledPosition = position;
}

// Tops the queue up after the last scheduled position. False means that nothing can follow that
// position, although the queue may still hold positions waiting to be played.
bool TessarayPlaybackClip::updateSchedPlayQueue()
{
    ClipGuard guard(m_lock);
    if (m_schedPlayQueue.size() >= m_schedDepth)
        return true;
    float next = 0;
    // The last position is wrapped again first, since the range or mode may have changed after it
    // was scheduled.
    bool result = nextSchedPosition(wrapPosition(m_lastScheduledPosition, getDirection() == -1), next);
    if (!result)
        return false;
    while (m_schedPlayQueue.size() < m_schedDepth) {
        const float position = next;
        appendPosition(position, nullptr);
        result = nextSchedPosition(position, next);
        if (!result)
            break;
    }
    scheduleReads();
    return result;
}

bool TessarayPlaybackClip::updateSchedPlayQueue(uint32_t frame)
{
    return rebuildSchedPlayQueue(float(frame));
}

bool TessarayPlaybackClip::respaceSchedPlayQueue()
{
    ClipGuard guard(m_lock);
    if (m_schedPlayQueue.empty())
        return updateSchedPlayQueue();
    // The front keeps its fraction: from 12.5 at a new speed of 2 the queue becomes 12.5, 14.5,
    // 16.5 and so on.
    return rebuildSchedPlayQueue(m_schedPlayQueue.front());
}

// The first position is queued as given, without being wrapped into the active range; only the
// later ones are.
bool TessarayPlaybackClip::rebuildSchedPlayQueue(float position)
{
    ClipGuard guard(m_lock);
    std::set<uint32_t> old;
    for (const float scheduled : m_schedPlayQueue)
        old.insert(floorFrame(scheduled));
    m_schedPlayQueue.clear();
    bool result = true;
    while (m_schedPlayQueue.size() < m_schedDepth) {
        appendPosition(position, &old);
        // The queue is still empty here if the first position was a bad frame, and back() must not
        // be called then.
        result = !m_schedPlayQueue.empty() && nextSchedPosition(m_schedPlayQueue.back(), position);
        if (!result)
            break;
    }
    // What is left in the set was scheduled before but is no longer; frames in both queues keep
    // their read or decoded picture.
    for (const uint32_t number : old)
        freeFrame(number);
    scheduleReads();
    return result;
}

TessarayResult TessarayPlaybackClip::getNextReadyFrame(TessarayFrame& frame, bool notPlaying, bool& endReached)
{
    ClipGuard guard(m_lock);
    if (m_schedPlayQueue.empty()) {
        TSY_LOG("PlaybackClip[%s]: in %s - sched play queue is empty", getName().c_str(),
                "TessarayPlaybackClip::getNextReadyFrame");
        return TSY_E_FAIL;
    }
    const float position = m_schedPlayQueue.front();
    const uint32_t number = floorFrame(position);
    const float fraction = position - std::floor(position);
    // This shared pointer keeps the frame alive for the copy below, even if framePlayed lets go of
    // it.
    const FramePtr held = findFrame(number);
    if (!held) {
        TSY_LOG("PlaybackClip[%s]: frame not found for frame number %d", getName().c_str(),
                int32_t(number - getStartFrame()));
        return TSY_E_FAIL;
    }
    if (held->isDiscarded()) {
        TSY_LOG("PlaybackClip[%s]: in schedPlay with frame marked to discard", getName().c_str());
        held->clearDiscard();
    }
    // The queue is untouched at this point, so a later call tries the same position again.
    if (held->state() != PlaybackFrameState::Ready)
        return TSY_E_FAIL;
    int32_t fieldMode = 0;
    // At speed 0.5 an interlaced clip delivers frame 12 twice: position 12.0 selects 1 and 12.5
    // selects 2.
    if (isInterlaced())
        fieldMode = notPlaying ? 1 : getSpeed() >= 1.0f ? 0 : fraction >= 0.5f ? 2 : 1;
    // `endReached` is written only here, so the caller has to initialise it.
    if (!notPlaying) {
        m_schedPlayQueue.pop_front();
        endReached = !updateSchedPlayQueue();
        // Checked after the refill, because a slow speed or a short loop can have the same frame
        // scheduled again; it counts as played only once no position needs it.
        if (!isInSchedPlayQueue(number))
            framePlayed(number);
    }
    frame = *held;
    frame.setFieldSelect(fieldMode);
    setCurrentFrame(number);
    setCurrentTimecode(frame.getTimecode());
    return TSY_OK;
}

bool TessarayPlaybackClip::isNextFrameReady()
{
    ClipGuard guard(m_lock);
    if (m_schedPlayQueue.empty())
        return false;
    const FramePtr frame = findFrame(floorFrame(m_schedPlayQueue.front()));
    return frame && frame->state() == PlaybackFrameState::Ready;
}

bool TessarayPlaybackClip::isSchedPlayQueueReady()
{
    ClipGuard guard(m_lock);
    if (m_schedPlayQueue.empty())
        return false;
    for (const float position : m_schedPlayQueue) {
        const FramePtr frame = findFrame(floorFrame(position));
        // A position whose frame is not held does not make the answer false, unlike in
        // isNextFrameReady.
        if (frame && frame->state() != PlaybackFrameState::Ready)
            return false;
    }
    return true;
}

int32_t TessarayPlaybackClip::getNextSchedFrame()
{
    ClipGuard guard(m_lock);
    return m_schedPlayQueue.empty() ? -1 : int32_t(m_schedPlayQueue.front());
}

bool TessarayPlaybackClip::isInSchedPlayQueue(uint32_t frame)
{
    ClipGuard guard(m_lock);
    return std::any_of(m_schedPlayQueue.begin(), m_schedPlayQueue.end(),
                       [frame](float position) { return floorFrame(position) == frame; });
}

// Takes out only the first position showing the frame: with 12.0 and 12.5 queued, 12.5 stays. The
// frame itself is not freed.
void TessarayPlaybackClip::removeFromSchedPlayQueue(uint32_t frame)
{
    ClipGuard guard(m_lock);
    const auto found = std::find_if(m_schedPlayQueue.begin(), m_schedPlayQueue.end(),
                                    [frame](float position) { return floorFrame(position) == frame; });
    if (found == m_schedPlayQueue.end())
        return;
    m_schedPlayQueue.erase(found);
    TSY_LOG("PlaybackClip[%s]: frame %u removed from sched play queue", getName().c_str(), frame);
}

size_t TessarayPlaybackClip::schedPlayQueueSize()
{
    ClipGuard guard(m_lock);
    return m_schedPlayQueue.size();
}
