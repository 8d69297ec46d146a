#include "video/BcdTimecode.h"

namespace {

// The two digits of `word` at bit `shift`, or -1 when one of them is not a decimal digit.
int32_t twoDigits(uint32_t word, int shift)
{
    const uint32_t tens = word >> (shift + 4) & 0xF, units = word >> shift & 0xF;
    return tens > 9 || units > 9 ? -1 : int32_t(tens * 10 + units);
}

} // namespace

TessarayTimecode bcdTimecode(uint32_t word, int32_t base, bool dropFrame)
{
    const int32_t hours = twoDigits(word, 24), minutes = twoDigits(word, 16);
    const int32_t seconds = twoDigits(word, 8), frames = twoDigits(word, 0);
    const bool valid = hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60 &&
                       frames >= 0 && frames < base;
    if (!valid)
        return TessarayTimecode(0, 0, 0, 0, dropFrame, base);
    return TessarayTimecode(hours, minutes, seconds, frames, dropFrame, base);
}
