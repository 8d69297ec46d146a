#pragma once
// An 8-bit 4:2:2 (Cb Y Cr Y) test picture whose luma follows lumaAt, for tests that compare a
// decoded picture with its source.

#include <cstdint>
#include <vector>

inline uint8_t lumaAt(int x, int y)
{
    return uint8_t(16 + (x / 3 + y / 2) % 200);
}

std::vector<uint8_t> uyvyPicture(int width, int height);
