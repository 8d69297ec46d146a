/*
 * Computes and compares take end timecodes without keeping any state; continuous, dated and
 * frame-counted values each take their own branch.
 */
#include "qtui/ui/record/TakeEndTimecode.h"

#include <cstdint>

TessarayTimecode takeEndTimecode(TessarayTimecode started, const TessarayTimecode& elapsed)
{
    if (started.timeMode) {
        if (elapsed.timeMode)
            started.addSeconds(elapsed.timeSeconds);
        return started;
    }
    const bool zero = !elapsed.hours && !elapsed.minutes && !elapsed.seconds && !elapsed.frames;
    if (zero || !elapsed.dateString().empty())
        return started;
    const int32_t base = started.tcBase;
    const int64_t minutes = int64_t(elapsed.hours) * 60 + elapsed.minutes;
    int64_t frames = (minutes * 60 + elapsed.seconds) * base + elapsed.frames;
    // Drop-frame labels skip some numbers each minute except every tenth, so the plain count is
    // too high. At base 30, 00:10:00;00 counts 18000 labels, less 2 * (10 - 1) = 18, which leaves
    // 17982 real frames.
    if (elapsed.dropFrame)
        frames -= int64_t(dropFramesPerMinute(base)) * (minutes - minutes / 10);
    if (frames > 0)
        started.addFrames(uint32_t(frames), base);
    return started;
}

bool sameEndTimecode(const TessarayTimecode& a, const TessarayTimecode& b)
{
    if (a.timeMode || b.timeMode)
        return a.timeMode == b.timeMode && a.timeSeconds == b.timeSeconds;
    if (a.irig || b.irig)
        return a.irig == b.irig && a.dateString() == b.dateString();
    return a.dropFrame == b.dropFrame && a.tcBase == b.tcBase && a.hours == b.hours && a.minutes == b.minutes &&
           a.seconds == b.seconds && a.frames == b.frames;
}
