#include "sdk/vcard/CardTimecode.h"

#include "utils/TessarayTimecode.h"

#include <cstdio>

namespace vcard {

namespace {

uint32_t toBcd(uint8_t value)
{
    return static_cast<uint32_t>(((value / 10) << 4) | (value % 10));
}

} // namespace

uint32_t CardTimecode::frameCount(int base) const
{
    return TessarayTimecode(hours, minutes, seconds, frames, dropFrame, base).toFrames(base);
}

std::string CardTimecode::text() const
{
    // Written as carried: the drop flag shows whatever the base.
    TessarayTimecode timecode;
    timecode.value() = {.hours = hours, .minutes = minutes, .seconds = seconds, .frames = frames, .dropFrame = dropFrame};
    return timecode.toString();
}

uint32_t CardTimecode::bcd() const
{
    return toBcd(hours) << 24 | toBcd(minutes) << 16 | toBcd(seconds) << 8 | toBcd(frames);
}

std::optional<CardTimecode> CardTimecode::parse(const std::string& text, int base)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    char sep = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c%2u%n", &h, &m, &s, &sep, &f, &used) != 5
        || static_cast<size_t>(used) != text.size() || (sep != ':' && sep != ';'))
        return std::nullopt;
    if (h >= 24 || m >= 60 || s >= 60 || f >= static_cast<unsigned>(base))
        return std::nullopt;
    return CardTimecode{.hours = static_cast<uint8_t>(h),
                        .minutes = static_cast<uint8_t>(m),
                        .seconds = static_cast<uint8_t>(s),
                        .frames = static_cast<uint8_t>(f)};
}

CardTimecode runningTimecode(const std::string& start, const FrameRate& rate, uint64_t tick)
{
    const int base = timecodeBase(rate);
    const bool drop = isDropFrameRate(rate);
    uint64_t first = 0;
    if (auto timecode = CardTimecode::parse(start, base)) {
        timecode->dropFrame = drop;
        first = timecode->frameCount(base);
    }
    const uint64_t framesPerDay = TessarayTimecode(0u, drop, base).framesToMidnight();
    const TessarayTimecode now(static_cast<uint32_t>((first + tick) % framesPerDay), drop, base);
    return CardTimecode{.hours = static_cast<uint8_t>(now.hours),
                        .minutes = static_cast<uint8_t>(now.minutes),
                        .seconds = static_cast<uint8_t>(now.seconds),
                        .frames = static_cast<uint8_t>(now.frames),
                        .dropFrame = now.dropFrame};
}

} // namespace vcard
