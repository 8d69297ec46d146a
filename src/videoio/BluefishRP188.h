#pragma once
// The RP188 timecode word the cards carry: BCD hours, minutes, seconds and frames with the
// drop-frame flag, and eight 4-bit user-bit groups between the digits.

#include <cstdint>

class TessarayTimecode;

struct RP188Timecode {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0; // as counted in the word: at most 29
    bool userBitsPresent = false;
    uint32_t userBits = 0;
    bool dropFrame = false;
};

// All user bits 0. The word counts frames at 25 or 30 a second, so a base of 50 or 60 halves
// the frame number; an IRIG value takes its frames from the milliseconds.
uint64_t packRP188Timecode(const TessarayTimecode& timecode);
RP188Timecode unpackRP188Timecode(uint64_t word);
// The eight user-bit groups in order, group 1 in bits 0 to 3.
uint32_t unpackRP188UserBits(uint64_t word);
