#pragma once
// The keys under which a frame carries its timecodes, one per source. The settings store the
// same values by name (sdi, extltc, adrienne, ...); 0 means "none".

#include <cstdint>

enum TimecodeSource : int32_t {
    TimecodeSourceNone = 0,
    TimecodeSourceSdi = 1,           // the card's embedded timecode
    TimecodeSourceExtLtc = 2,
    TimecodeSourceAdrienne = 3,      // the LTC board
    TimecodeSourceTriggerTimer = 4,
    TimecodeSourceRs422 = 5,
    TimecodeSourceGen = 6,           // generated
    TimecodeSourcePlayback = 7,      // the file being played
    TimecodeSourcePlaylist = 8,
    TimecodeSourceIrigSystime = 9,   // the computer's local time of day in IRIG form
    TimecodeSourceIrigVanc = 10,
    TimecodeSourceIrigClip = 11,     // time of day recorded with the clip
};
