#pragma once
// The variable-rate timecode that deck control drives when the generated timecode follows a
// telecine or edit-system transport: a position in frames that moves by a rate (frames per
// input frame) forward or backward once per frame while it runs.
//
// The position is the generated timecode itself, counted in frames; the timer keeps it within
// one day so that its single-precision count never loses whole frames.

#include "utils/TessarayTimecode.h"

#include <cstdint>

namespace Capture {

class TriggerTimer {
public:
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    // Stops and brings the rate and direction back to rest (1.0, forward).
    void stop();
    // Rate 1.0 and forward from `position`; running or not as before.
    void restart(double position);

    float rate() const { return m_rate; }
    // False for a rate that is not a finite number (the timer is left as it is).
    bool setRate(float rate);
    // 0 counts up, any other value down.
    int32_t direction() const { return m_direction; }
    void setDirection(int32_t direction) { m_direction = direction; }

    float position() const { return m_position; }
    void setPosition(double position, uint32_t framesPerDay);

    // One frame's movement while running: forward adds the rate; backward subtracts it, or stops
    // at 0 when the position is below the rate.
    void step(uint32_t framesPerDay);

    // The position as a timecode at `base`, whole frames (toward minus infinity), wrapped into the day.
    TessarayTimecode timecode(int32_t base, bool dropFrame) const;

private:
    bool m_running = false;
    float m_position = 0.0f;
    float m_rate = 1.0f;
    int32_t m_direction = 0;
};

} // namespace Capture
