/*
 * Keeps the timecodes of the frame now on show and tells listeners when they change. Frames handed
 * to a primary that reports airing wait in a list, and storeAired finds them there by their
 * timecodes. Until the first such report the hand-over itself sets the current timecodes; from
 * then on the reports do, until expectAired starts afresh. One lock guards the map, the list and
 * the flag.
 */
#include "output/OutputMgrTimecodes.h"

#include <algorithm>
#include <mutex>

namespace {

// More than the output and the card hold between a hand-over and its airing.
constexpr size_t kMostFramesOnTheirWay = 64;

} // namespace

void OutputMgrTimecodes::getCurrentTimecode(TessarayTimecode& timecode) const
{
    std::lock_guard hold(m_lock);
    getTimecode(m_ownSource, timecode);
}

void OutputMgrTimecodes::getTimecode(int32_t source, TessarayTimecode& timecode) const
{
    std::lock_guard hold(m_lock);
    const auto found = m_timecodes.find(source);
    if (found != m_timecodes.end())
        timecode = found->second;
    else
        timecode.clear();
}

void OutputMgrTimecodes::storeTimecodes(const TimecodeMap& timecodes, int32_t ownSource)
{
    {
        std::lock_guard hold(m_lock);
        m_timecodes = timecodes;
        m_ownSource = ownSource;
    }
    // Emitted after the lock is released, so a listener can read the new timecode straight away.
    emit currentTimecodeChanged();
}

void OutputMgrTimecodes::storeAired(const TessarayFrame& frame, TessarayOutputStreamerCallback* source)
{
    bool handedOver = false;
    {
        std::lock_guard hold(m_lock);
        const auto found = std::find(m_onTheirWay.begin(), m_onTheirWay.end(), frame.timecodes());
        if (found != m_onTheirWay.end()) {
            // Earlier entries go as well: if the third waiting frame aired, the first two are no
            // longer expected. A frame not in the list changes no timecode, but the source still
            // hears of it.
            m_onTheirWay.erase(m_onTheirWay.begin(), found + 1);
            m_airedSinceExpected = true;
            handedOver = true;
        }
    }
    if (handedOver)
        storeTimecodes(frame.timecodes(), frame.timecodeKey());
    if (source)
        source->frameAired(frame);
}

void OutputMgrTimecodes::storeHandedOver(const TimecodeMap& timecodes, int32_t ownSource, bool primaryTellsAired)
{
    {
        std::lock_guard hold(m_lock);
        if (primaryTellsAired) {
            // If no airing is reported the list stops at 64 entries, the oldest giving way.
            if (m_onTheirWay.size() >= kMostFramesOnTheirWay)
                m_onTheirWay.pop_front();
            m_onTheirWay.push_back(timecodes);
            if (m_airedSinceExpected)
                return;
        }
    }
    storeTimecodes(timecodes, ownSource);
}

void OutputMgrTimecodes::expectAired()
{
    std::lock_guard hold(m_lock);
    m_airedSinceExpected = false;
    m_onTheirWay.clear();
}

void OutputMgrTimecodes::stampTimecodes(TessarayFrame& frame) const
{
    std::lock_guard hold(m_lock);
    for (const auto& [key, timecode] : m_timecodes)
        frame.setTimecode(key, timecode);
    // A negative source means none is set, and the frame keeps its own key.
    if (m_ownSource >= 0)
        frame.setTimecodeKey(m_ownSource);
}
