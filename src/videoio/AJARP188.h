#pragma once
// The timecode an AJA card carries as RP188 words: a flags word (DBB) and the BCD low and high
// words. Bit 22 of the flags word marks the second field of a 720p frame pair.

#include <cstdint>
#include <optional>

constexpr uint32_t kAJARP188SecondField = 0x400000;

struct AJARP188Fields {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    bool dropFrame = false;
    bool operator==(const AJARP188Fields&) const = default;
};

// The three words a card airs with a frame.
struct AJARP188Words {
    uint32_t dbb = 0;
    uint32_t low = 0;
    uint32_t high = 0;
    bool operator==(const AJARP188Words&) const = default;
};

// The words of a timecode. With `framePairs` (720p, whose frames the words count in pairs) the
// words carry frames / 2 and the flags word marks an odd frame as the second of its pair.
// Every field goes in as its digits: tens beyond a field's bits are cut.
AJARP188Words packAJARP188(const AJARP188Fields& fields, bool framePairs);

// The timecode of the low and high words; none when a digit is not a decimal digit or the time
// of day is out of range (words the card left all ones carry no timecode).
std::optional<AJARP188Fields> unpackAJARP188(uint32_t low, uint32_t high);
