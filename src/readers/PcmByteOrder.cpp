/*
 * Reverses the byte order of PCM samples in place, one function per sample width; the same swap
 * applied twice restores the input.
 */
#include "readers/PcmByteOrder.h"

#include <algorithm>
#include <utility>

void swapBytes16(std::span<uint8_t> samples)
{
    for (size_t at = 0; at + 2 <= samples.size(); at += 2)
        std::swap(samples[at], samples[at + 1]);
}

void swapBytes24(std::span<uint8_t> samples)
{
    // The middle byte stays: 12 34 56 becomes 56 34 12.
    for (size_t at = 0; at + 3 <= samples.size(); at += 3)
        std::swap(samples[at], samples[at + 2]);
}

void swapBytes32(std::span<uint8_t> samples)
{
    for (size_t at = 0; at + 4 <= samples.size(); at += 4)
        std::reverse(samples.begin() + ptrdiff_t(at), samples.begin() + ptrdiff_t(at + 4));
}
