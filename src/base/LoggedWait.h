#pragma once
// A wait that may last long (a thread's end, a worker's answer, a disk's) waited in slices, with
// a log line for each slice that passes unanswered, so that a hang shows in the log instead of
// a silent stall. Whether a wait may give up is its caller's choice: one that guards memory a
// worker still uses, or recorded frames on their way to a file, never does.

#include "base/TessarayEventWait.h"
#include "base/TessarayThread.h"

#include <cstdint>
#include <functional>
#include <span>

// The slice of the long waits of the record road.
constexpr uint32_t kLoggedWaitSliceMs = 5000;

// Calls `waitSlice(sliceMs)` until it returns true (what it waits for has come). Each slice that
// passes without it logs "<who> still waiting for <what> after N s". `maxSlices` 0 waits on
// without limit; otherwise the wait gives up, logged, after that many slices and returns false.
bool loggedWait(const char* who, const char* what, const std::function<bool(uint32_t sliceMs)>& waitSlice,
                uint32_t sliceMs = kLoggedWaitSliceMs, uint32_t maxSlices = 0);

// The same for an event (a failed wait ends it as the event would), every event of a list, and
// a thread's end (joined).
inline bool loggedWait(const char* who, const char* what, TessarayEvent& event, uint32_t maxSlices = 0)
{
    return loggedWait(
        who, what, [&event](uint32_t ms) { return event.wait(ms) != TSY_E_EVENT_TIMEOUT; }, kLoggedWaitSliceMs,
        maxSlices);
}

inline void loggedWaitAll(const char* who, const char* what, std::span<TessarayEvent* const> events)
{
    loggedWait(who, what, [events](uint32_t ms) { return waitForAllEvents(events, ms) != TSY_E_EVENT_TIMEOUT; });
}

inline void loggedJoin(const char* who, const char* what, TessarayThreadHandle& thread)
{
    loggedWait(who, what, [&thread](uint32_t ms) { return thread.joinWithin(ms); });
}
