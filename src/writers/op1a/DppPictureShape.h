#pragma once
// The picture aspect ratio behind a UK DPP aspect-ratio code.

#include <cstdint>

// Numerator in the high 16 bits, denominator in the low 16: 0 16:9, 1 4:3, 2 14:9, 3 5:3,
// 4 37:20, 5 7:3, 6 12:5. Any other code comes back unchanged.
uint32_t dppAspectRatioToRational(uint32_t code);
