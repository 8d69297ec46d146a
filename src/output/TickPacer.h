#pragma once
// The re-timing of a millisecond timer that ticks at a frame rate: each tick sets the next
// interval so that tick k falls k frame periods after a time anchor, on average (a period of
// 33.3667 ms gives intervals of 33 and 34 ms in the right mix). A tick more than one period late
// asks for one catch-up frame and takes a fresh anchor, so a stall never causes a burst.
// No clock of its own: the caller passes the time of every tick.

#include <cstdint>

class TickPacer {
public:
    // The first interval is the period cut to whole milliseconds.
    explicit TickPacer(double periodMs);

    struct Step {
        uint32_t intervalMs; // until the next tick
        bool catchUp;        // one more frame is due at once
    };
    // One tick at `nowMs` (any monotonic milliseconds).
    Step tick(double nowMs);

private:
    double m_periodMs;
    uint32_t m_intervalMs;
    uint32_t m_tickCount = 0;
    double m_anchorMs = 0;
    double m_expectedMs = 0;
    double m_elapsedMs = 0;
};
