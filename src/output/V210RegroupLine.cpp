#include "output/V210RegroupLine.h"

#include <cstring>

namespace {

constexpr uint32_t kSamplesPerGroup = 12; // six pixels of 4:2:2, three samples in each of four words
constexpr uint32_t kGroupBytes = 16;

uint32_t sampleAt(const uint8_t* line, uint32_t index)
{
    uint32_t word;
    std::memcpy(&word, line + index / kSamplesPerGroup * kGroupBytes + index % kSamplesPerGroup / 3 * 4, sizeof word);
    return (word >> (index % 3 * 10)) & 0x3FFu;
}

} // namespace

void regroupV210Line(const uint8_t* source, uint32_t firstPixel, uint32_t groups, uint8_t* destination)
{
    // An even pixel starts its Cb Y Cr Y run at sample 2 x pixel of the line's sample stream.
    const uint32_t first = firstPixel * 2;
    for (uint32_t word = 0; word < groups * 4; ++word) {
        const uint32_t at = first + word * 3;
        const uint32_t packed = sampleAt(source, at) | sampleAt(source, at + 1) << 10 | sampleAt(source, at + 2) << 20;
        std::memcpy(destination + word * 4, &packed, sizeof packed);
    }
}
