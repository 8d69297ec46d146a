/*
 * Keeps picture-less stamps in one queue under one mutex: hand-overs append at the back, and
 * look-ups by ticket consume from the front. takeBefore compares tickets by size and stops at the
 * first that is not smaller, so it relies on tickets being handed over in rising order.
 */
#include "output/AiredFrameLog.h"

namespace {

// More than any card holds between hand-over and air.
constexpr size_t kMostFramesHeld = 64;

} // namespace

TessarayFrame airedStamp(const TessarayFrame& frame)
{
    return TessarayFrame(frame.frameId(), nullptr, nullptr, frame.timecodes(), frame.timecodeKey());
}

void AiredFrameLog::handedOver(uint64_t ticket, const TessarayFrame& frame)
{
    TessarayFrame stamp = airedStamp(frame);
    std::lock_guard hold(m_lock);
    // With 64 entries held the oldest is dropped, and a later take for its ticket finds nothing.
    if (m_frames.size() >= kMostFramesHeld)
        m_frames.pop_front();
    m_frames.emplace_back(ticket, std::move(stamp));
}

std::optional<TessarayFrame> AiredFrameLog::take(uint64_t ticket)
{
    std::lock_guard hold(m_lock);
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if (it->first != ticket)
            continue;
        TessarayFrame taken = std::move(it->second);
        // The stamp is moved out before its entry is erased. With 5, 6 and 7 held, take(6) leaves
        // 7.
        m_frames.erase(m_frames.begin(), it + 1);
        return taken;
    }
    return std::nullopt;
}

std::optional<TessarayFrame> AiredFrameLog::takeBefore(uint64_t ticket)
{
    std::lock_guard hold(m_lock);
    std::optional<TessarayFrame> last;
    while (!m_frames.empty() && m_frames.front().first < ticket) {
        last = std::move(m_frames.front().second);
        m_frames.pop_front();
    }
    return last;
}

std::optional<TessarayFrame> AiredFrameLog::front() const
{
    std::lock_guard hold(m_lock);
    if (m_frames.empty())
        return std::nullopt;
    return m_frames.front().second;
}

void AiredFrameLog::clear()
{
    std::lock_guard hold(m_lock);
    m_frames.clear();
}
