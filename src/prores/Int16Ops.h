#pragma once
// The 16-bit lane operations of the SIMD transforms, one value at a time: the scalar
// transforms use them so that they give the vector kernels' results bit for bit.

#include <algorithm>
#include <cstdint>

inline int16_t sat16(int32_t x) { return int16_t(std::clamp(x, -32768, 32767)); }
inline int16_t adds(int16_t a, int16_t b) { return sat16(int32_t(a) + b); }
inline int16_t subs(int16_t a, int16_t b) { return sat16(int32_t(a) - b); }
// The high half of the 32-bit product.
inline int16_t mulhi(int16_t x, int16_t k) { return int16_t((int32_t(x) * k) >> 16); }
