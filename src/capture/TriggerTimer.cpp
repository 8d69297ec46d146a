/*
 * Moves a fractional frame position by a rate on each step and turns it into a timecode. Position
 * changes pass through setPosition, which wraps them into one day; restart stores its value as
 * given, so timecode wraps again for itself.
 */
#include "capture/TriggerTimer.h"

#include <cmath>

namespace Capture {

void TriggerTimer::stop()
{
    m_running = false;
    m_rate = 1.0f;
    m_direction = 0;
}

void TriggerTimer::restart(double position)
{
    m_rate = 1.0f;
    m_direction = 0;
    m_position = static_cast<float>(position);
}

bool TriggerTimer::setRate(float rate)
{
    if (!std::isfinite(rate))
        return false;
    m_rate = rate;
    return true;
}

void TriggerTimer::setPosition(double position, uint32_t framesPerDay)
{
    const double day = framesPerDay;
    // Floor also wraps negative positions: at 2592000 frames a day, -1 becomes 2591999. A day of 0
    // leaves the position unwrapped.
    m_position = static_cast<float>(day > 0 ? position - std::floor(position / day) * day : position);
}

void TriggerTimer::step(uint32_t framesPerDay)
{
    // Only counting down halts at 0: position 0.5 at rate 1.0 becomes 0, not the end of the
    // previous day.
    if (m_direction == 0)
        setPosition(double(m_position) + m_rate, framesPerDay);
    else if (m_position < m_rate)
        m_position = 0.0f;
    else
        setPosition(double(m_position) - m_rate, framesPerDay);
}

TessarayTimecode TriggerTimer::timecode(int32_t base, bool dropFrame) const
{
    TessarayTimecode result(0u, dropFrame, base);
    const uint32_t day = result.framesToMidnight(base);
    const double whole = std::floor(double(m_position));
    const double wrapped = day > 0 ? whole - std::floor(whole / day) * day : 0.0;
    result.fromFrames(static_cast<uint32_t>(wrapped), base);
    return result;
}

} // namespace Capture
