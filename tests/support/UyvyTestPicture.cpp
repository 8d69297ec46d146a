/*
 * Fills the picture a pixel pair at a time, four bytes per step, so width must be even. Chroma
 * ramps repeat every 64 pixels or rows.
 */
#include "UyvyTestPicture.h"

#include <cstddef>

std::vector<uint8_t> uyvyPicture(int width, int height)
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
