#include "sdk/ntv2/Rp188.h"

namespace ntv2 {

namespace {

uint32_t digits(uint32_t value, int unitsShift, int tensShift, uint32_t tensMask)
{
    return (value % 10) << unitsShift | ((value / 10) & tensMask) << tensShift;
}

uint32_t undigits(uint32_t word, int unitsShift, int tensShift, uint32_t tensMask)
{
    return ((word >> unitsShift) & 0xF) + 10 * ((word >> tensShift) & tensMask);
}

} // namespace

NTV2_RP188 rp188Of(const vcard::CardTimecode& tc, const vcard::FrameRate& rate)
{
    const bool pairs = vcard::timecodeBase(rate) > 30;
    const uint32_t f = pairs ? tc.frames / 2u : tc.frames;
    const uint32_t lo = digits(f, 0, 8, 0x3) | (tc.dropFrame ? 1u << 10 : 0u) | digits(tc.seconds, 16, 24, 0x7);
    const uint32_t hi = digits(tc.minutes, 0, 8, 0x7) | digits(tc.hours, 16, 24, 0x3);
    const uint32_t dbb = pairs && (tc.frames & 1) ? kRp188SecondFrameBit : 0;
    return NTV2_RP188(dbb, lo, hi);
}

std::optional<vcard::CardTimecode> timecodeOf(const NTV2_RP188& rp188, const vcard::FrameRate& rate)
{
    if (!rp188.IsValid())
        return std::nullopt;
    // A units digit above 9 is no decimal digit: such words carry no timecode, rather than one
    // made of what the digits add up to.
    for (const uint32_t units : {rp188.fLo, rp188.fLo >> 16, rp188.fHi, rp188.fHi >> 16})
        if ((units & 0xF) > 9)
            return std::nullopt;
    const int base = vcard::timecodeBase(rate);
    const bool pairs = base > 30;
    vcard::CardTimecode tc;
    uint32_t f = undigits(rp188.fLo, 0, 8, 0x3);
    if (pairs)
        f = 2 * f + ((rp188.fDBB & kRp188SecondFrameBit) ? 1 : 0);
    const uint32_t s = undigits(rp188.fLo, 16, 24, 0x7);
    const uint32_t m = undigits(rp188.fHi, 0, 8, 0x7);
    const uint32_t h = undigits(rp188.fHi, 16, 24, 0x3);
    if (f >= uint32_t(base) || s > 59 || m > 59 || h > 23)
        return std::nullopt;
    tc.frames = uint8_t(f);
    tc.seconds = uint8_t(s);
    tc.minutes = uint8_t(m);
    tc.hours = uint8_t(h);
    tc.dropFrame = (rp188.fLo >> 10) & 1;
    return tc;
}

} // namespace ntv2
