#pragma once
// The media toolkit hands 10-bit 4:2:2 pictures over in its split layout; the system plays v210.
//
// The split layout is one picture of samples Cb Y Cr Y ...: first a block of the two low bits of
// every sample (width x lines / 2 bytes, each byte four samples from its top bits down), then a
// block of the eight high bits (width x lines x 2 bytes) in which every four bytes b0 b1 b2 b3
// hold the samples in the order b0 b3 b2 b1. Neither block pads its lines.

#include <cstdint>

// Repacks `lines` lines of `width` pixels from `src` into v210 lines `dstPitch` bytes apart.
// Widths are whole six-pixel groups, or such groups and two pixels more (1280).
void convertSplit10BitToV210(uint8_t* dst, const uint8_t* src, int32_t width, int32_t lines, int32_t dstPitch);
