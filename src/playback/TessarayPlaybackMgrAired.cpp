// What the playback manager reports as the current frame: the frame the card has on air. The
// frames it sends pass the output manager and wait on the card a few frames before they air, so
// the playlist's own position runs ahead of the picture by that many; a pause or a step would
// then show one frame in the window and on the deck protocols while the card still airs
// another. Each frame sent is noted with what the queries report of it, until the output says
// it is on air.

#include "playback/TessarayPlaybackMgr.h"

#include <algorithm>

namespace {

// More than the output and the card hold between a send and its airing.
constexpr size_t kMostFramesOnTheirWay = 64;

} // namespace

void TessarayPlaybackMgr::noteSent(const TessarayFrame& frame, const TessarayTimecode& clipTimecode)
{
    SentFrame sent{frame.frameId(), frame.getTimecode(), m_playlist->getPosition(), clipTimecode};
    std::lock_guard hold(m_airedLock);
    if (m_sent.size() >= kMostFramesOnTheirWay)
        m_sent.pop_front();
    m_sent.push_back(std::move(sent));
}

void TessarayPlaybackMgr::frameAired(const TessarayFrame& frame)
{
    const TessarayTimecode timecode = frame.getTimecode();
    std::lock_guard hold(m_airedLock);
    // Frames go out in the order they were sent; the output's own black is none of them.
    const auto found = std::find_if(m_sent.begin(), m_sent.end(), [&](const SentFrame& sent) {
        return sent.id == frame.frameId() && sent.timecode == timecode;
    });
    if (found == m_sent.end())
        return;
    m_aired = *found;
    m_sent.erase(m_sent.begin(), found + 1);
}

void TessarayPlaybackMgr::forgetAired()
{
    std::lock_guard hold(m_airedLock);
    m_sent.clear();
    m_aired.reset();
}

uint32_t TessarayPlaybackMgr::reportedPosition() const
{
    {
        std::lock_guard hold(m_airedLock);
        if (m_aired && m_outputOpen)
            return m_aired->position;
    }
    return m_playlist->getPosition();
}

TessarayTimecode TessarayPlaybackMgr::reportedClipTimecode() const
{
    {
        std::lock_guard hold(m_airedLock);
        if (m_aired && m_outputOpen)
            return m_aired->clipTimecode;
    }
    return m_fakePrerollActive ? m_fakePrerollTimecode : m_playlist->getCurrentClipTimecode();
}
