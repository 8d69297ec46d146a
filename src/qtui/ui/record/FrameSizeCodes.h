#pragma once
// The two frame-size codes an encoder's parameters carry, from the picture size class of the
// encoder (4 for 4K and UHD, 2 for 2K and HD, 1 for the H.264 proxy of 4K work) and the frame
// size the operator chose for it.

#include <cstdint>

struct FrameSizeCodes {
    int32_t first = 0;
    int32_t second = -1;

    bool operator==(const FrameSizeCodes&) const = default;
};

FrameSizeCodes frameSizeCodes(int frameSizeScale, int frameSizeType);
