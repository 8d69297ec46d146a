/*
 * Converts between a timecode and the 64-bit word by placing each number as two decimal digits in
 * neighbouring bytes, so packing and unpacking must use the same shifts and tens masks.
 */
#include "videoio/BluefishRP188.h"

#include "utils/TessarayTimecode.h"

namespace {

// Units in the low nibble at `shift`, tens (at most `tensMask`) from bit shift + 8.
uint64_t bcdField(uint32_t value, int shift, uint32_t tensMask)
{
    // 29 at shift 0 gives 0x209: 9 in bits 0-3 and 2 in bits 8-9.
    return (uint64_t(value % 10) << shift) | (uint64_t((value / 10) & tensMask) << (shift + 8));
}

int32_t bcdValue(uint64_t word, int shift, uint32_t tensMask)
{
    return int32_t((word >> shift) & 0xF) + 10 * int32_t((word >> (shift + 8)) & tensMask);
}

} // namespace

uint64_t packRP188Timecode(const TessarayTimecode& timecode)
{
    // At base 30, 500 ms gives frame 15; the division rounds down.
    uint32_t frames = timecode.irig ? uint32_t(timecode.milliseconds) * uint32_t(timecode.tcBase) / 1000
                                    : uint32_t(timecode.frames);
    // Frame 59 at base 60 becomes 29, which fits the two bits kept for the frame tens.
    if (timecode.tcBase == 50 || timecode.tcBase == 60)
        frames /= 2;
    uint64_t word = bcdField(frames, 0, 3);
    word |= uint64_t(timecode.dropFrame ? 1 : 0) << 10;
    word |= bcdField(uint32_t(timecode.seconds), 16, 7);
    word |= bcdField(uint32_t(timecode.minutes), 32, 7);
    word |= bcdField(uint32_t(timecode.hours), 48, 3);
    return word;
}

RP188Timecode unpackRP188Timecode(uint64_t word)
{
    RP188Timecode result;
    result.hours = bcdValue(word, 48, 3);
    result.minutes = bcdValue(word, 32, 7);
    result.seconds = bcdValue(word, 16, 7);
    result.frames = bcdValue(word, 0, 3);
    result.dropFrame = (word >> 10) & 1;
    result.userBits = unpackRP188UserBits(word);
    result.userBitsPresent = result.userBits != 0;
    return result;
}

uint32_t unpackRP188UserBits(uint64_t word)
{
    // Group 1 comes from bits 4-7 and group 2 from bits 12-15, landing in bits 0-3 and 4-7.
    uint32_t bits = 0;
    for (int group = 0; group < 8; ++group)
        bits |= uint32_t((word >> (4 + 8 * group)) & 0xF) << (4 * group);
    return bits;
}
