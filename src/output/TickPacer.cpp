/*
 * Each tick compares the whole milliseconds elapsed since the anchor with the tick count times the
 * period, and folds the difference into the next interval.
 */
#include "output/TickPacer.h"

#include <cmath>

TickPacer::TickPacer(double periodMs)
    : m_periodMs(periodMs)
    , m_intervalMs(uint32_t(periodMs))
{
}

TickPacer::Step TickPacer::tick(double nowMs)
{
    if (m_tickCount == 0)
        m_anchorMs = nowMs;
    else
        m_elapsedMs = std::trunc(nowMs - m_anchorMs);
    m_expectedMs = m_tickCount * m_periodMs;
    ++m_tickCount;
    if (m_elapsedMs == m_expectedMs)
        return {m_intervalMs, false};
    double next = m_expectedMs - m_elapsedMs + m_periodMs;
    bool catchUp = false;
    if (next < 0) {
        catchUp = true;
        next = m_periodMs;
        m_tickCount = 0;
        m_expectedMs = 0;
        m_elapsedMs = 0;
    }
    // With a 33.3667 ms period, tick 1 at 33 ms gives 33.73, so 34.
    m_intervalMs = uint32_t(std::floor(next + 0.5));
    return {m_intervalMs, catchUp};
}
