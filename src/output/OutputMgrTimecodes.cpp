#include "output/OutputMgrTimecodes.h"

#include <mutex>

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
    emit currentTimecodeChanged();
}

void OutputMgrTimecodes::storeAired(const TessarayFrame& frame, TessarayOutputStreamerCallback* source)
{
    storeTimecodes(frame.timecodes(), frame.timecodeKey());
    if (source)
        source->frameAired(frame);
}

void OutputMgrTimecodes::stampTimecodes(TessarayFrame& frame) const
{
    std::lock_guard hold(m_lock);
    for (const auto& [key, timecode] : m_timecodes)
        frame.setTimecode(key, timecode);
    if (m_ownSource >= 0)
        frame.setTimecodeKey(m_ownSource);
}
