#pragma once
// The interpolation of one missing line, private to this folder. Samples are bytes of packed
// 4:2:2 (Cb Y Cr Y); a horizontal step is 4 bytes, so each byte is compared with the bytes of its
// own kind. The edge-directed check looks up to 12 bytes beyond the line's ends, into the lines
// above and below in memory: a picture must have at least kMinimumPitch bytes a line.

#include <cstddef>
#include <cstdint>

namespace yadif {

constexpr int kMinimumPitch = 12;

// Line y of the three frames (previous, current, next); lines y - 2 to y + 2 are read.
struct LineSources {
    const uint8_t* previous;
    const uint8_t* current;
    const uint8_t* next;
    ptrdiff_t pitch;
};

// Bytes `from` to `to` (excluded) of the missing line: the reference the vector form must match.
void interpolateBytes(uint8_t* out, const LineSources& s, int from, int to);
// The whole line of `bytes` bytes: vector blocks, then the reference for the rest.
void interpolateLine(uint8_t* out, const LineSources& s, int bytes);

namespace sse2 {
// Whole 8-byte blocks from the start of the line; returns the bytes done.
int interpolateBlocks(uint8_t* out, const LineSources& s, int bytes);
} // namespace sse2

} // namespace yadif
