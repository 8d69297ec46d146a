/*
 * Does its arithmetic on plain timecodes by turning them into frame counts since midnight and
 * working modulo the frames of a day. Continuous-seconds and IRIG values branch off first, because
 * they are not counted in frames.
 */
#include "qtui/ui/remote/RemoteControllerTimecodes.h"

#include <tuple>

namespace {

// Drop frame is honoured only at bases 30 and 60; at 25 a set flag is ignored.
bool dropAt(const TessarayTimecodeValue& value, int base) { return value.dropFrame && (base == 30 || base == 60); }

uint32_t framesPerDay(bool drop, int base) { return TessarayTimecode(0, 0, 0, 0, drop, base).framesToMidnight(base); }

uint32_t framesOf(const TessarayTimecodeValue& value, int base)
{
    return TessarayTimecode(value, base).toFrames(base);
}

} // namespace

QString timecodeText(const TessarayTimecodeValue& value)
{
    // A base of 30 keeps the drop flag; the text does not depend on the base otherwise.
    return QString::fromStdString(TessarayTimecode(value, value.dropFrame ? 30 : 25).toString());
}

TessarayTimecodeValue inLeadOf(const TessarayTimecodeValue& in, int base, uint32_t lead)
{
    if (in.timeMode) {
        TessarayTimecodeValue value = in;
        // At base 25 a lead of 50 takes off 2.0 seconds; without a base nothing is taken off.
        value.timeSeconds -= base > 0 ? double(lead) / base : 0.0;
        return value;
    }
    TessarayTimecode tc(in, base > 0 ? base : 30);
    if (in.irig)
        tc.subtractMilliseconds(lead);
    else if (base > 0)
        tc.subtractFrames(lead, base);
    return tc.value();
}

bool timecodeAtOrPast(const TessarayTimecodeValue& current, const TessarayTimecodeValue& mark, int base)
{
    if (current.timeMode || mark.timeMode)
        return current.timeSeconds >= mark.timeSeconds;
    if (current.irig || mark.irig)
        return std::tie(current.year, current.dayOfYear, current.hours, current.minutes, current.seconds,
                        current.milliseconds) >=
               std::tie(mark.year, mark.dayOfYear, mark.hours, mark.minutes, mark.seconds, mark.milliseconds);
    if (base <= 0)
        return false;
    const uint32_t day = framesPerDay(dropAt(mark, base), base);
    // Adding a day before subtracting keeps the unsigned difference from going below zero. At base
    // 25 a day has 2,160,000 frames: mark 23:59:59:00 and current 00:00:01:00 give 25 + 2,160,000
    // - 2,159,975 = 50, so reached. One frame before the mark gives 2,159,999, so not reached.
    const uint32_t ahead = (framesOf(current, base) % day + day - framesOf(mark, base) % day) % day;
    return ahead < day / 2;
}

TessarayTimecodeValue frameDistance(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out, int base)
{
    const bool drop = dropAt(in, base);
    const uint32_t day = framesPerDay(drop, base);
    // An out point earlier in the day than the in point counts as the next day's; equal points
    // give zero.
    const uint32_t frames = (framesOf(out, base) % day + day - framesOf(in, base) % day) % day;
    return TessarayTimecode(frames, drop, base).value();
}
