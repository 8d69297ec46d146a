#pragma once
// Packing of 10-bit 4:2:2 samples into the v210 layout: six pixels in four little-endian words,
// each word holding three samples in bits 0-9, 10-19 and 20-29, in the order Cb Y Cr, Y Cb Y,
// Cr Y Cb, Y Cr Y. The decoders that get planar pictures from a codec library write with it.

#include <cstdint>

// Bytes the packed samples of one line of `width` pixels take: whole groups of six pixels.
constexpr int32_t v210PackedBytes(int32_t width)
{
    return (width + 5) / 6 * 16;
}

// One line of `width` pixels: luma from `y` (width samples), chroma from `cb` and `cr` ((width +
// 1) / 2 samples each); only the low 10 bits of a sample are kept. The samples a last, partial
// group has no pixel for are written as 0. Writes v210PackedBytes(width) bytes.
void packV210Line(const uint16_t* y, const uint16_t* cb, const uint16_t* cr, int32_t width, uint8_t* line);
