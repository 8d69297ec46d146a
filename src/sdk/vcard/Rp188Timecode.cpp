/*
 * Turns a running frame count into hours, minutes, seconds and frames, and back, allowing for the
 * numbers that drop-frame skips. runningTimecode joins both directions: it reads the start text,
 * converts it to a count, adds the tick and converts the sum back. Dropping skips numbers, not
 * frames, so the count itself has no gaps.
 */
#include "sdk/vcard/Rp188Timecode.h"

#include <cstdio>

namespace vcard {

namespace {

constexpr uint64_t kHoursPerDay = 24;

uint64_t droppedPerMinute(int base, bool dropFrame)
{
    return dropFrame ? static_cast<uint64_t>(base / 15) : 0; // 2 at base 30, 4 at base 60
}

uint32_t toBcd(uint8_t value)
{
    return static_cast<uint32_t>(((value / 10) << 4) | (value % 10));
}

} // namespace

Rp188Timecode Rp188Timecode::fromFrameCount(uint64_t count, int base, bool dropFrame)
{
    const auto b = static_cast<uint64_t>(base);
    const uint64_t drop = droppedPerMinute(base, dropFrame);
    // Frames really shown in a day; at base 30 with drop-frame that is 24 * (108000 - 108) =
    // 2589408.
    const uint64_t perDay = kHoursPerDay * (b * 3600 - drop * 54); // 54 dropping minutes an hour
    uint64_t n = count % perDay;
    if (drop) {
        const uint64_t perTenMinutes = b * 600 - 9 * drop;
        const uint64_t perMinute = b * 60 - drop;
        const uint64_t tens = n / perTenMinutes;
        const uint64_t rest = n % perTenMinutes;
        n += 9 * drop * tens;
        // The first minute of each ten skips nothing, so it is `drop` frames longer than the other
        // nine. At base 30, rest 1799 adds 0 and gives 00:00:59;29, while 1800 adds 2 and gives
        // 00:01:00;02. The test keeps the unsigned subtraction from wrapping.
        if (rest >= drop)
            n += drop * ((rest - drop) / perMinute);
    }
    Rp188Timecode tc;
    tc.frames = static_cast<uint8_t>(n % b);
    tc.seconds = static_cast<uint8_t>(n / b % 60);
    tc.minutes = static_cast<uint8_t>(n / (b * 60) % 60);
    tc.hours = static_cast<uint8_t>(n / (b * 3600) % kHoursPerDay);
    tc.dropFrame = drop != 0;
    return tc;
}

uint64_t Rp188Timecode::frameCount(int base) const
{
    const auto b = static_cast<uint64_t>(base);
    const uint64_t totalMinutes = hours * 60ULL + minutes;
    const uint64_t nominal = (totalMinutes * 60 + seconds) * b + frames;
    const uint64_t drop = droppedPerMinute(base, dropFrame);
    // Every minute but each tenth has skipped numbers: 00:01:00;02 at base 30 is 1802 - 2 * 1 =
    // 1800.
    return nominal - drop * (totalMinutes - totalMinutes / 10);
}

std::string Rp188Timecode::text() const
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u%c%02u", hours, minutes, seconds, dropFrame ? ';' : ':',
                  frames);
    return buffer;
}

uint32_t Rp188Timecode::bcd() const
{
    return toBcd(hours) << 24 | toBcd(minutes) << 16 | toBcd(seconds) << 8 | toBcd(frames);
}

std::optional<Rp188Timecode> Rp188Timecode::parse(const std::string& text, int base)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    char sep = 0;
    int used = 0;
    // %n does not add to the result of sscanf, hence 5; comparing `used` with the length refuses
    // trailing text.
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c%2u%n", &h, &m, &s, &sep, &f, &used) != 5
        || static_cast<size_t>(used) != text.size() || (sep != ':' && sep != ';'))
        return std::nullopt;
    if (h >= kHoursPerDay || m >= 60 || s >= 60 || f >= static_cast<unsigned>(base))
        return std::nullopt;
    // dropFrame stays false whichever separator was read; runningTimecode sets it from the rate
    // before counting.
    Rp188Timecode tc;
    tc.hours = static_cast<uint8_t>(h);
    tc.minutes = static_cast<uint8_t>(m);
    tc.seconds = static_cast<uint8_t>(s);
    tc.frames = static_cast<uint8_t>(f);
    return tc;
}

Rp188Timecode runningTimecode(const std::string& start, const FrameRate& rate, uint64_t tick)
{
    const int base = timecodeBase(rate);
    const bool drop = isDropFrameRate(rate);
    uint64_t first = 0;
    if (auto tc = Rp188Timecode::parse(start, base)) {
        tc->dropFrame = drop;
        first = tc->frameCount(base);
    }
    return Rp188Timecode::fromFrameCount(first + tick, base, drop);
}

} // namespace vcard
