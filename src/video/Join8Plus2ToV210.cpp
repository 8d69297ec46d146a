/*
 * Rebuilds each 10-bit sample from its high byte and its two low bits and packs it into v210
 * words; both input planes are contiguous, so their line positions follow from the width alone.
 */
#include "video/Join8Plus2ToV210.h"

#include <cstddef>
#include <cstring>

void join8Plus2ToV210(const uint8_t* source, uint8_t* destination, int width, int lines, int destinationPitch)
{
    const size_t samplesPerLine = size_t(width) * 2;
    const uint8_t* lowPlane = source;
    const uint8_t* highPlane = source + samplesPerLine / 4 * size_t(lines);
    for (int line = 0; line < lines; ++line) {
        const uint8_t* low = lowPlane + samplesPerLine / 4 * size_t(line);
        const uint8_t* high = highPlane + samplesPerLine * size_t(line);
        uint8_t* out = destination + size_t(destinationPitch) * size_t(line);
        // The samples are OR-ed into the words below, so the line has to start at zero.
        std::memset(out, 0, size_t(destinationPitch));
        // Three samples a 32-bit word, in the order they come.
        for (size_t i = 0; i < samplesPerLine; ++i) {
            // Sample 5 takes bits 4-5 of low byte 1 and lands in word 1 at bit 20; high byte 0x80
            // with low bits 3 gives 0x203.
            const uint32_t sample = uint32_t(high[i]) << 2 | ((low[i / 4] >> (6 - 2 * (i % 4))) & 3);
            uint8_t* word = out + i / 3 * 4;
            uint32_t value;
            std::memcpy(&value, word, 4);
            value |= sample << (10 * (i % 3));
            std::memcpy(word, &value, 4);
        }
    }
}
