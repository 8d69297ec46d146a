#pragma once
// Re-grouping part of a v210 line so that a chosen even pixel starts a fresh group of six: the
// 4K output sends the right half of a 4096-wide line as a 2K line of its own, and pixel 2048
// sits inside a group of the source line.

#include <cstdint>

// Writes `groups` groups of six pixels at `destination`, holding the source line's pixels
// `firstPixel` (even) to `firstPixel` + 6 x `groups` - 1 with each sample's ten bits; the spare
// bits of every word are 0. Reads the source's samples of those pixels only, so the source line
// must hold v210PackedBytes(firstPixel + 6 x groups) bytes.
void regroupV210Line(const uint8_t* source, uint32_t firstPixel, uint32_t groups, uint8_t* destination);
