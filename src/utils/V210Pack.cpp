#include "utils/V210Pack.h"

namespace {

void putWord(uint8_t* at, uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t word = (a & 0x3FF) | (b & 0x3FF) << 10 | (c & 0x3FF) << 20;
    at[0] = uint8_t(word), at[1] = uint8_t(word >> 8), at[2] = uint8_t(word >> 16), at[3] = uint8_t(word >> 24);
}

} // namespace

void packV210Line(const uint16_t* y, const uint16_t* cb, const uint16_t* cr, int32_t width, uint8_t* line)
{
    for (int32_t x = 0; x < width; x += 6, line += 16) {
        // The twelve samples of the group in packing order, 0 where the line has ended.
        uint32_t samples[12] = {};
        for (int32_t k = 0; k < 6 && x + k < width; k += 2) {
            samples[2 * k] = cb[(x + k) / 2];
            samples[2 * k + 1] = y[x + k];
            samples[2 * k + 2] = cr[(x + k) / 2];
            if (x + k + 1 < width)
                samples[2 * k + 3] = y[x + k + 1];
        }
        for (int w = 0; w < 4; ++w)
            putWord(line + 4 * w, samples[3 * w], samples[3 * w + 1], samples[3 * w + 2]);
    }
}
