#pragma once
// Timecodes stored as one 32-bit word of binary-coded decimal digits, most significant first:
// tens of hours, hours, tens of minutes, minutes, tens of seconds, seconds, tens of frames,
// frames. Image files carry them in their headers.

#include "utils/TessarayTimecode.h"

#include <cstdint>

// The timecode the word holds at `base`, with the drop flag kept only at bases 30 and 60. A word
// with a digit above 9 or a field beyond its range (a header that never had a timecode, or a
// damaged one) gives 00:00:00:00, so that frame arithmetic never starts from an invalid value.
TessarayTimecode bcdTimecode(uint32_t word, int32_t base, bool dropFrame);
