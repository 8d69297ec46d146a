#pragma once
// The running timecode a card carries with each frame (RP188 on SDI), as the wire holds it:
// hours, minutes, seconds and frames at a nominal base, the drop-frame flag and 32 user bits.
// Counting and text go through the system's timecode (utils/TessarayTimecode.h), which knows
// the drop-frame rules of 29.97 and 59.94.

#include "sdk/vcard/VideoFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vcard {

struct CardTimecode {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
    uint8_t frames = 0;
    bool dropFrame = false;
    uint32_t userBits = 0;
    bool operator==(const CardTimecode&) const = default;

    // Frames since 00:00:00:00 at `base`.
    uint32_t frameCount(int base) const;
    // "hh:mm:ss:ff", with ';' before the frames of a drop-frame value.
    std::string text() const;
    // hhmmssff as two BCD digits each, hours in the top byte.
    uint32_t bcd() const;
    // Reads "hh:mm:ss:ff" or "hh:mm:ss;ff" as a value without drop frame; nothing when the text
    // has another shape or a field is out of range for the base.
    static std::optional<CardTimecode> parse(const std::string& text, int base);
};

// The timecode of a source's frame `tick` when frame 0 carried `start` ("hh:mm:ss:ff"; an
// unreadable start counts from zero), at the base and drop-frame rule of `rate`, wrapping at
// 24 hours.
CardTimecode runningTimecode(const std::string& start, const FrameRate& rate, uint64_t tick);

} // namespace vcard
