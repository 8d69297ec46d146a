#pragma once
// The end timecode of a take from the timecode it started at and the time it lasted, and the
// comparison that decides whether the shown end changed.

#include "utils/TessarayTimecode.h"

// A continuous start adds the elapsed seconds (when the elapsed value is continuous too); a
// plain start adds the elapsed frames, counted at the start's base in the elapsed value's
// drop-frame style. A zero or dated elapsed value leaves the start as it is.
TessarayTimecode takeEndTimecode(TessarayTimecode started, const TessarayTimecode& elapsed);

// Continuous values by their seconds, dated values by their date, others by drop flag, base,
// hours, minutes, seconds and frames.
bool sameEndTimecode(const TessarayTimecode& a, const TessarayTimecode& b);
