#include "utils/V210Pack.h"

#include <bit>
#include <cstring>

namespace {

// One little-endian word, stored whole (written byte by byte, it costs several times as much).
void putWord(uint8_t* at, uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t word = (a & 0x3FF) | (b & 0x3FF) << 10 | (c & 0x3FF) << 20;
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap32(word);
    std::memcpy(at, &word, sizeof word);
}

// Writes one group from its twelve samples in packing order.
void putGroup(uint8_t* at, const uint32_t (&samples)[12])
{
    for (int w = 0; w < 4; ++w)
        putWord(at + 4 * w, samples[3 * w], samples[3 * w + 1], samples[3 * w + 2]);
}

} // namespace

void packV210Line(const uint16_t* y, const uint16_t* cb, const uint16_t* cr, int32_t width, uint8_t* line)
{
    int32_t x = 0;
    for (; x + 6 <= width; x += 6, line += 16) {
        const uint16_t* gy = y + x;
        const uint16_t* gb = cb + x / 2;
        const uint16_t* gr = cr + x / 2;
        const uint32_t samples[12] = {gb[0], gy[0], gr[0], gy[1], gb[1], gy[2], gr[1], gy[3], gb[2], gy[4], gr[2], gy[5]};
        putGroup(line, samples);
    }
    if (x == width)
        return;
    // The last, partial group: 0 where the line has ended.
    uint32_t samples[12] = {};
    for (int32_t k = 0; x + k < width; k += 2) {
        samples[2 * k] = cb[(x + k) / 2];
        samples[2 * k + 1] = y[x + k];
        samples[2 * k + 2] = cr[(x + k) / 2];
        if (x + k + 1 < width)
            samples[2 * k + 3] = y[x + k + 1];
    }
    putGroup(line, samples);
}
