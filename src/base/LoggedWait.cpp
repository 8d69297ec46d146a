/*
 * Repeats a caller's timed wait and logs after each slice that passes without an answer.
 */
#include "base/LoggedWait.h"

#include "base/TessarayDbg.h"

bool loggedWait(const char* who, const char* what, const std::function<bool(uint32_t sliceMs)>& waitSlice,
                uint32_t sliceMs, uint32_t maxSlices)
{
    for (uint32_t slices = 1;; ++slices) {
        if (waitSlice(sliceMs))
            return true;
        // Time is counted in slices, not read from a clock: three slices of 5000 ms log 15 s.
        const double seconds = double(slices) * sliceMs / 1000.0;
        if (maxSlices != 0 && slices >= maxSlices) {
            TSY_LOG("%s gave up waiting for %s after %g s", who, what, seconds);
            return false;
        }
        TSY_LOG("%s still waiting for %s after %g s", who, what, seconds);
    }
}
