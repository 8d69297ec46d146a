#pragma once
// Ancillary packets into the vertical blanking lines of a card frame: the packed packets a
// frame carries (DID, SDID, line number high byte first, data count, data bytes, back to back)
// become SMPTE 291 packets in the luma samples of 10-bit 4:2:2 (v210) lines, each on the line
// its number names (line i of the block is line number i). Packets of one line follow each other
// from its first sample; a packet that does not fit its line or names a line outside the block is
// left out, and so is the rest of a stream that a packet's data count runs past.

#include "utils/VancGeometry.h"

#include <cstdint>

// The number of blanking lines written.
constexpr int32_t kVancCaptionLines = 30;

// Writes the packets of `packets` into kVancCaptionLines lines of vancLineBytes(width) bytes at
// `lines`; only the luma samples that carry packets change.
void writeVancCaptionLines(const uint8_t* packets, uint64_t length, uint8_t* lines, int32_t width);
