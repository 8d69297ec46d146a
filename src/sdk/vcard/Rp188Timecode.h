#pragma once
// The running timecode a card carries with each frame (RP188 on SDI): hours, minutes,
// seconds and frames at a nominal base, with the drop-frame rules of 29.97 and 59.94
// (frame numbers 0-1, or 0-3 at base 60, are skipped at the start of every minute
// except minutes 0, 10, 20, 30, 40 and 50).

#include "sdk/vcard/VideoFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vcard {

struct Rp188Timecode {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
    uint8_t frames = 0;
    bool dropFrame = false;
    uint32_t userBits = 0;
    bool operator==(const Rp188Timecode&) const = default;

    // The timecode of the frame `count` frames after 00:00:00:00 (wrapping at 24 hours).
    static Rp188Timecode fromFrameCount(uint64_t count, int base, bool dropFrame);
    // The inverse: frames since 00:00:00:00.
    uint64_t frameCount(int base) const;
    // "hh:mm:ss:ff", with ';' before the frames of a drop-frame value.
    std::string text() const;
    // hhmmssff as two BCD digits each, hours in the top byte.
    uint32_t bcd() const;
    // Parses "hh:mm:ss:ff" or "hh:mm:ss;ff"; nothing when a field is out of range for the base.
    static std::optional<Rp188Timecode> parse(const std::string& text, int base);
};

// The timecode of a source's frame `tick` when frame 0 carried `start` ("hh:mm:ss:ff"; an
// unreadable start counts from zero), at the base and drop-frame rule of `rate`.
Rp188Timecode runningTimecode(const std::string& start, const FrameRate& rate, uint64_t tick);

} // namespace vcard
