#pragma once
// What the H.264 encoder needs of a burn-in: text drawn into its NV12 picture before the
// picture is scaled and coded. The burn-in texts of the recording implement it.

#include <cstdint>

class NV12BurnIn {
public:
    virtual ~NV12BurnIn() = default;
    // Draws into the two planes of a width x height picture whose lines are `pitch` bytes apart
    // (the interleaved CbCr plane has half the lines).
    virtual void drawNV12(uint8_t* luma, uint8_t* chroma, int32_t width, int32_t height, int32_t pitch) = 0;
};
