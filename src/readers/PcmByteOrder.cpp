#include "readers/PcmByteOrder.h"

#include <utility>

void swapBytes16(std::span<uint8_t> samples)
{
    for (size_t at = 0; at + 2 <= samples.size(); at += 2)
        std::swap(samples[at], samples[at + 1]);
}

void swapBytes24(std::span<uint8_t> samples)
{
    for (size_t at = 0; at + 3 <= samples.size(); at += 3)
        std::swap(samples[at], samples[at + 2]);
}
