#pragma once
// An 8-bit 4:2:2 (Cb Y Cr Y) test picture whose luma follows lumaAt, for tests that compare a
// decoded picture with its source.

#include <cstddef>
#include <cstdint>
#include <vector>

inline uint8_t lumaAt(int x, int y)
{
    return uint8_t(16 + (x / 3 + y / 2) % 200);
}

inline std::vector<uint8_t> uyvyPicture(int width, int height)
{
    std::vector<uint8_t> picture(size_t(width) * size_t(height) * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2) {
            uint8_t* p = picture.data() + (size_t(y) * size_t(width) + size_t(x)) * 2;
            p[0] = uint8_t(96 + x % 64);
            p[1] = lumaAt(x, y);
            p[2] = uint8_t(160 - y % 64);
            p[3] = lumaAt(x + 1, y);
        }
    return picture;
}
