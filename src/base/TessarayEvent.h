#pragma once
// TessarayEvent, one unnamed auto-reset event created clear. Its state is one word in memory:
// set() stores the signal, a successful wait takes it back, so one set() releases exactly one
// waiter however many wait, and setting a signalled event leaves it signalled. Neither side makes
// a system call while nobody sleeps on the event: a waiter first looks for the signal (and, for
// a short while, yields to other threads), and only then sleeps on the word (a futex); set()
// wakes the sleepers only when there are some. Waits on several events at once are in
// TessarayEventWait.h.

#include "base/TessarayResult.h"

#include <atomic>
#include <cstdint>

// A wait without time limit (0xFFFFFFFF).
constexpr uint32_t TSY_INFINITE = 0xFFFFFFFFu;

class TessarayEvent {
public:
    TessarayEvent() = default;
    virtual ~TessarayEvent() = default;
    TessarayEvent(const TessarayEvent&) = delete;
    TessarayEvent& operator=(const TessarayEvent&) = delete;

    // 0 when the event was signalled (it is clear again), TSY_E_EVENT_TIMEOUT after `ms`
    // milliseconds (TSY_INFINITE: no limit), TSY_E_EVENT_WAIT_FAILED when the system refuses
    // the wait.
    TessarayResult wait(uint32_t ms);
    // Both return 0.
    TessarayResult set();
    TessarayResult reset();

private:
    friend struct TessarayEventWords;
    // Bit 0: signalled. Above it: the threads that may sleep on the word (the futex word). One
    // word, so that set() learns whether to wake anyone from the same step that signals, and
    // touches nothing of the event afterwards (a waiter may destroy it as soon as it is signalled).
    std::atomic<uint32_t> m_word{0};
};
