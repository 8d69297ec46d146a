#pragma once
// The encoder's forward transform and quantiser. fdct8x8 turns a block of samples (16 units
// per 8-bit code step, zero at the middle code) into coefficients at half the orthonormal DCT's
// scale (a constant block c gives DC 4c), with the AP-922 constants of the decoder's inverse
// transform. quantizeBlock divides by a reciprocal table and folds each level into
// (|level| << 1) | sign, the form the entropy coder reads.
//
// Blocks are 64 int16 in raster order (entry 8v + u: vertical frequency v, horizontal u),
// 16-byte aligned; fdct8x8 may work in place.

#include <cstdint>

using ForwardTransform = void (*)(const int16_t* samples, int16_t* coefficients);
using BlockQuantiser = void (*)(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals);

// Scalar references.
void fdct8x8(const int16_t* samples, int16_t* coefficients);
// reciprocals[i] = 32768 / (weight x scale); |level| = |a| x r / 32768 rounded, halves down.
void quantizeBlock(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals);

// SSE4.1 twins, bit for bit the same.
void fdct8x8Sse41(const int16_t* samples, int16_t* coefficients);
void quantizeBlockSse41(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals);

// The AVX2 twin of the quantiser, bit for bit the same.
void quantizeBlockAvx2(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals);

// The twin when proResUseSimd() (the quantiser's AVX2 one when proResUseAvx2()), else the reference.
ForwardTransform selectForwardTransform();
BlockQuantiser selectBlockQuantiser();
