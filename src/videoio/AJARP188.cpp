#include "videoio/AJARP188.h"

namespace {

int32_t bits(uint32_t word, int first, int count)
{
    return int32_t((word >> first) & ((1u << count) - 1));
}

// The units digit at `first` (4 bits) and the tens digit at `first` + 8 (`tensBits` bits).
uint32_t digits(int32_t value, int first, int tensBits)
{
    const auto v = uint32_t(value < 0 ? 0 : value);
    return (v % 10) << first | ((v / 10) % (1u << tensBits)) << (first + 8);
}

} // namespace

AJARP188Words packAJARP188(const AJARP188Fields& fields, bool framePairs)
{
    const int32_t frames = framePairs ? fields.frames / 2 : fields.frames;
    AJARP188Words words;
    words.dbb = framePairs && fields.frames % 2 != 0 ? kAJARP188SecondField : 0;
    words.low = digits(frames, 0, 2) | (fields.dropFrame ? 1u << 10 : 0) | digits(fields.seconds, 16, 3);
    words.high = digits(fields.minutes, 0, 3) | digits(fields.hours, 16, 2);
    return words;
}

std::optional<AJARP188Fields> unpackAJARP188(uint32_t low, uint32_t high)
{
    const int32_t units[] = {bits(low, 0, 4), bits(low, 16, 4), bits(high, 0, 4), bits(high, 16, 4)};
    for (int32_t digit : units)
        if (digit > 9)
            return std::nullopt;
    AJARP188Fields fields;
    fields.frames = units[0] + 10 * bits(low, 8, 2);
    fields.dropFrame = bits(low, 10, 1) != 0;
    fields.seconds = units[1] + 10 * bits(low, 24, 3);
    fields.minutes = units[2] + 10 * bits(high, 8, 3);
    fields.hours = units[3] + 10 * bits(high, 24, 2);
    if (fields.seconds > 59 || fields.minutes > 59 || fields.hours > 23)
        return std::nullopt;
    return fields;
}
