#pragma once
// v210 pictures into the two-plus-eight 10-bit layout: a plane with the two low bits of every
// sample (four samples a byte, the first in bits 6-7), followed by a plane with the eight high
// bits of every sample in the order Cb Y Cr Y. The destination has no line padding:
// width x height / 2 bytes, then width x height x 2 bytes.

#include <cstdint>

// Any even width is converted whole (the common widths 1920 and 1280 included); sourcePitch is the
// distance between v210 lines.
void splitV210To8Plus2Fast(const uint8_t* source, uint8_t* destination, int width, int height, int sourcePitch);
