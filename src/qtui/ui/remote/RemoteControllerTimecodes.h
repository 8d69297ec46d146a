#pragma once
// The timecode arithmetic of the remote deck controller. A deck's timeline is a 24-hour circle:
// a range may cross midnight, so "at or past a mark" is decided by going forward from the mark,
// not by comparing hours first.

#include "utils/TessarayTimecode.h"

#include <QString>

#include <cstdint>

// The standard text form ("00:00:00:00", ";" before the frames in drop frame).
QString timecodeText(const TessarayTimecodeValue& value);

// The moment `lead` frames (IRIG: milliseconds; continuous seconds: frame periods) before `in`,
// wrapping over midnight.
TessarayTimecodeValue inLeadOf(const TessarayTimecodeValue& in, int base, uint32_t lead);

// Whether `current` has reached `mark`: for plain values, `current` lies within the half day that
// follows `mark` on the 24-hour circle at `base`, so that a mark just before midnight is reached
// just after it; IRIG values compare date, then time of day; continuous-seconds values their
// seconds.
bool timecodeAtOrPast(const TessarayTimecodeValue& current, const TessarayTimecodeValue& mark, int base);

// From `in` forward to `out` on the 24-hour circle, as a timecode at `base`.
TessarayTimecodeValue frameDistance(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out, int base);
