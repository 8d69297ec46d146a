#include "videoio/AJARP188.h"

namespace {

int32_t bits(uint32_t word, int first, int count)
{
    return int32_t((word >> first) & ((1u << count) - 1));
}

} // namespace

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
