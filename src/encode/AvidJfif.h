#pragma once
// The Avid JFIF frame layout: a baseline JPEG rewritten so that its tables come in one DQT and
// one DHT segment, after an "AVI1" APP0 that carries the frame's size and an "AVID" comment
// that carries the previous frame's size, the resolution identifier and the scan.

#include <cstddef>
#include <cstdint>

struct AvidJfifFrame {
    uint32_t previousFrameSize = 0;
    uint8_t resolutionId = 0;
    bool interlaced = false;
};

// Rewrites the JPEG of `length` bytes into `out` (at most `capacity` bytes) and returns the
// size written; 0, logged, when the input lacks its start or end marker, its segments run past
// its end or the result would not fit.
size_t writeAvidJfif(const uint8_t* jpeg, size_t length, const AvidJfifFrame& frame, uint8_t* out, size_t capacity);
