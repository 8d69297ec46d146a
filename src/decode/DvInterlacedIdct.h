#pragma once
// The inverse of the 2-4-8 DCT of DV: a block of 64 coefficients, the sum of its two fields in
// rows 0 to 3 and their difference in rows 4 to 7, becomes 8 lines of 8 samples in place (first
// field on the even lines), at the scale of idct8x8. Such blocks are few (strong motion between
// fields only), so the transform is kept simple and exact rather than fast.

#include <cstdint>

void idct248(int16_t* block);
