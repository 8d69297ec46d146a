#include "MovingPicture.h"

#include <cmath>
#include <cstddef>

std::vector<uint8_t> movingPicture(int width, int height, int pitch, int frame)
{
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* line = picture.data() + size_t(y) * size_t(pitch);
        for (int x = 0; x < width / 2; ++x) {
            const double phase = (2 * x + 3 * frame) * 0.02 + y * 0.015;
            line[4 * x] = uint8_t(128 + 40 * std::sin(phase));
            line[4 * x + 1] = uint8_t(120 + 80 * std::sin(phase * 1.3));
            line[4 * x + 2] = uint8_t(128 + 40 * std::cos(phase));
            line[4 * x + 3] = uint8_t(120 + 80 * std::sin(phase * 1.3 + 0.026));
        }
    }
    return picture;
}
