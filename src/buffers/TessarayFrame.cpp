#include "buffers/TessarayFrame.h"

#include <chrono>

namespace {

// The steady clock in nanoseconds stands in for a performance counter of that frequency.
constexpr int64_t kCounterFrequency = 1'000'000'000;

int64_t counterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TessarayFrame::TessarayFrame(uint64_t frameId)
    : m_frameId(frameId)
    , m_counterFrequency(kCounterFrequency)
{
}

TessarayFrame::TessarayFrame(uint64_t frameId, std::shared_ptr<TessarayFrameBuffer> videoBuffer,
                             std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer)
    : TessarayFrame(frameId)
{
    m_videoBuffer = std::move(videoBuffer);
    m_audioBuffer = std::move(audioBuffer);
}

TessarayFrame::TessarayFrame(uint64_t frameId, std::shared_ptr<TessarayFrameBuffer> videoBuffer,
                             std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer, const TimecodeMap& timecodes,
                             int32_t timecodeKey)
    : TessarayFrame(frameId, std::move(videoBuffer), std::move(audioBuffer))
{
    m_timecodes = timecodes;
    m_timecodeKey = timecodeKey;
}

void TessarayFrame::reset()
{
    m_frameId = 0;
    m_videoBuffer.reset();
    m_audioBuffer.reset();
    m_timecodes.clear();
    m_timecodeKey = TimecodeSourceSdi;
    m_timeOfDayKey = TimecodeSourceNone;
    m_audioMuted = false;
    m_fieldSelect = 0;
    m_textLines.clear();
    m_traceTiming = false;
}

TessarayTimecode TessarayFrame::getTimecode(int32_t key) const
{
    auto found = m_timecodes.find(key);
    return found == m_timecodes.end() ? TessarayTimecode() : found->second;
}

void TessarayFrame::markTime()
{
    m_timeMark = counterNow();
}

float TessarayFrame::elapsedMs()
{
    m_timeNow = counterNow();
    return float(m_timeNow - m_timeMark) / float(m_counterFrequency) * 1000.0f;
}
