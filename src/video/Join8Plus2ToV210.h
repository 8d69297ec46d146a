#pragma once
// The two-plus-eight 10-bit layout of OP-Atom files (SplitV210To8Plus2.h) back into v210: the
// plane of the two low bits of every sample (four samples a byte, the first in bits 6-7), then
// the plane of the eight high bits in the order Cb Y Cr Y, neither with line padding.

#include <cstdint>

// `lines` lines of `width` pixels (an even width) into v210 lines `destinationPitch` bytes apart;
// the v210 words past the last sample of a line are left zero.
void join8Plus2ToV210(const uint8_t* source, uint8_t* destination, int width, int lines, int destinationPitch);
