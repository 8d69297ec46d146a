#pragma once
// TessarayEvent, one unnamed auto-reset event created clear. On Linux it is an eventfd: set() adds
// to its counter, a successful wait reads the counter back to zero, so
// one set() releases exactly one waiter however many wait, and setting a signalled event leaves
// it signalled. handle() is the descriptor, for waits on several events at once
// (TessarayEventWait.h).

#include "base/TessarayResult.h"

#include <cstdint>

// A wait without time limit (0xFFFFFFFF).
constexpr uint32_t TSY_INFINITE = 0xFFFFFFFFu;

class TessarayEvent {
public:
    TessarayEvent();
    virtual ~TessarayEvent();
    TessarayEvent(const TessarayEvent&) = delete;
    TessarayEvent& operator=(const TessarayEvent&) = delete;

    // 0 when the event was signalled (it is clear again), TSY_E_EVENT_TIMEOUT after `ms`
    // milliseconds (TSY_INFINITE: no limit), TSY_E_EVENT_WAIT_FAILED for any other answer,
    // TSY_E_EVENT_NO_HANDLE without a handle (checked first, no wait).
    TessarayResult wait(uint32_t ms);
    // 0, or TSY_E_EVENT_NO_HANDLE. The system call's own result is not checked.
    TessarayResult set();
    TessarayResult reset();

    // The eventfd, or -1 when creation failed.
    int handle() const { return m_fd; }

private:
    int m_fd = -1;
};
