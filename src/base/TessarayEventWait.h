#pragma once
// The one primitive of the base layer for waits on several events at once; every multi-object wait
// of the system (WaitForMultipleObjects) maps to it one to one.
//
// Wait-any returns the index of the signalled event; when several are signalled, the lowest index
// wins and only that event is consumed (the others stay signalled).
// Wait-all returns 0 once every event was signalled, and then consumes all of them. The take is
// not one atomic step as on Windows: when another thread takes one of the events between our
// check and our take, the events already taken are signalled again and the wait goes on. Events
// are never consumed by a wait-all that times out.
//
// Failures: TSY_E_EVENT_NO_HANDLE when an entry is null (checked first, no wait);
// TSY_E_EVENT_TIMEOUT after `ms` milliseconds (TSY_INFINITE: no limit); TSY_E_EVENT_WAIT_FAILED
// for an empty list, the same event twice in a wait-all, or a failing system wait.

#include "base/TessarayEvent.h"

#include <cstddef>
#include <initializer_list>
#include <span>

TessarayResult waitForMultipleEvents(std::span<TessarayEvent* const> events, bool waitAll, uint32_t ms);

inline TessarayResult waitForAnyEvent(std::span<TessarayEvent* const> events, uint32_t ms)
{
    return waitForMultipleEvents(events, false, ms);
}

inline TessarayResult waitForAllEvents(std::span<TessarayEvent* const> events, uint32_t ms)
{
    return waitForMultipleEvents(events, true, ms);
}

inline TessarayResult waitForAnyEvent(std::initializer_list<TessarayEvent*> events, uint32_t ms)
{
    return waitForMultipleEvents(std::span<TessarayEvent* const>(events.begin(), events.size()), false, ms);
}

inline TessarayResult waitForAllEvents(std::initializer_list<TessarayEvent*> events, uint32_t ms)
{
    return waitForMultipleEvents(std::span<TessarayEvent* const>(events.begin(), events.size()), true, ms);
}
