/*
 * Turns the split planes back into ten-bit samples four at a time and packs them in threes into
 * little-endian v210 words, reading the two blocks of the source in step line by line.
 */
#include "decode/Split10BitRepack.h"

#include <cstring>

namespace {

// Four samples: the high parts of four bytes in the order b0 b3 b2 b1, the low parts from the
// top bits of one byte down.
inline void unpackFour(const uint8_t* high, uint8_t low, uint32_t* samples)
{
    // With high[0] = 0x80 and low = 0xC0 the first sample is 0x200 | 3 = 0x203.
    samples[0] = uint32_t(high[0]) << 2 | ((low >> 6) & 3);
    samples[1] = uint32_t(high[3]) << 2 | ((low >> 4) & 3);
    samples[2] = uint32_t(high[2]) << 2 | ((low >> 2) & 3);
    samples[3] = uint32_t(high[1]) << 2 | (low & 3);
}

// The bytes are written lowest first by hand, so the output is the same on hosts of either byte
// order. Each sample must fit in ten bits, or it would spill into its neighbour.
inline void storeWord(uint8_t* dst, uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t word = a | b << 10 | c << 20;
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    std::memcpy(dst, bytes, 4);
}

} // namespace

void convertSplit10BitToV210(uint8_t* dst, const uint8_t* src, int32_t width, int32_t lines, int32_t dstPitch)
{
    const size_t lowLine = size_t(width) / 2;
    const size_t highLine = size_t(width) * 2;
    const uint8_t* lowBlock = src;
    const uint8_t* highBlock = src + lowLine * size_t(lines);
    const int32_t groups = width / 6;
    const bool remainder = width % 6 != 0;
    for (int32_t line = 0; line < lines; ++line) {
        const uint8_t* low = lowBlock + lowLine * size_t(line);
        const uint8_t* high = highBlock + highLine * size_t(line);
        uint8_t* out = dst + size_t(dstPitch) * size_t(line);
        // Six pixels are twelve samples: 3 low bytes and 12 high bytes in, four words (16 bytes)
        // out.
        for (int32_t group = 0; group < groups; ++group, low += 3, high += 12, out += 16) {
            uint32_t s[12];
            unpackFour(high, low[0], s);
            unpackFour(high + 4, low[1], s + 4);
            unpackFour(high + 8, low[2], s + 8);
            storeWord(out, s[0], s[1], s[2]);
            storeWord(out + 4, s[3], s[4], s[5]);
            storeWord(out + 8, s[6], s[7], s[8]);
            storeWord(out + 12, s[9], s[10], s[11]);
        }
        // 1280 = 213 * 6 + 2, so two pixels are left: four samples, filling one word and the first
        // ten bits of the next.
        if (remainder) {
            uint32_t s[4];
            unpackFour(high, low[0], s);
            storeWord(out, s[0], s[1], s[2]);
            storeWord(out + 4, s[3], 0, 0);
        }
    }
}
