#pragma once
// The 8x8 inverse DCT of the MPEG-2 and DV decoders: a separable fixed-point transform, accurate to
// the IEEE 1180 tolerance and rounded as the common software decoders round it
// (Mpeg2IdctTransform.h), done in place on a block of 64 coefficients in raster order. Outputs
// are clamped to the 16-bit range, so damaged coefficients can never overflow.
//
// extraBits (0 to 2) keeps that many more fraction bits out of the column pass and gives samples
// 2^extraBits times larger: the 10-bit DV planes take 2, so that the picture loses nothing to
// rounding at 8-bit precision before it reaches the 10-bit output.
//
// idct8x8 runs the vector twin of videoSimdLevel() (Mpeg2Kernels.h); each gives the same values
// as the scalar form for every block.

#include <cstdint>

void idct8x8(int16_t* block, int extraBits = 0);
void idct8x8Scalar(int16_t* block, int extraBits = 0);
