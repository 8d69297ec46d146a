#pragma once
// Ancillary packets (SMPTE 291) found in the vertical blanking lines of a 10-bit 4:2:2
// (v210) picture, collected into a byte block: per packet DID, SDID, line number (two bytes,
// high byte first), data count and the data bytes (the low eight bits of each word).

#include <cstdint>

struct AncData {
    static constexpr int32_t kFormatV210 = 3;
    static constexpr int32_t kCaptionLine = 18;

    uint8_t* buffer = nullptr;
    uint64_t length = 0;   // bytes collected
    int32_t format = 0;    // only kFormatV210 lines hold packets we can read
    int32_t lineCount = 0; // lines to scan
    int32_t line = 0;      // the line of the packet being added
    uint64_t capacity = 0;
    int32_t pitch = 0;     // bytes from one line to the next
    int32_t firstLine = 1;
    bool fieldInterleaved = false; // lines alternate between the two fields
    int32_t secondFieldOffset = 0; // first line number of the second field

    // Scans the luma samples of `lineCount` lines from `lines` on and appends every packet that
    // fits the buffer; with `forceCaptionLine` each is given line 18. Returns `length`.
    uint64_t parseFromLines(const uint8_t* lines, bool forceCaptionLine);
};
