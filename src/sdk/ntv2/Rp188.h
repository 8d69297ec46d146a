#pragma once
// RP188 words of a card timecode. Above 30 frames a second the frame field counts pairs of
// frames and bit 22 of the DBB word marks the second frame of a pair.

#include "sdk/ntv2/NTV2Types.h"
#include "sdk/vcard/CardTimecode.h"

#include <optional>

namespace ntv2 {

constexpr uint32_t kRp188SecondFrameBit = 1u << 22;

NTV2_RP188 rp188Of(const vcard::CardTimecode& timecode, const vcard::FrameRate& rate);
// Nothing for all-ones words, a units digit that is no decimal digit, or fields out of range at
// the rate's base.
std::optional<vcard::CardTimecode> timecodeOf(const NTV2_RP188& rp188, const vcard::FrameRate& rate);

} // namespace ntv2
