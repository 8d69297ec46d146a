#pragma once
// The dequantising inverse transforms of the decoder: one kernel per decoding scale turns a
// block of quantised coefficients into (8 >> hShift) x (8 >> vShift) samples, centred on zero,
// at the output precision p (sample s stands for the code s + 2^(p-1)). The integer kernels
// follow the AP-922 factorisation bit for bit; the three smallest use double precision.
//
// coefficients: the block's W x H low-frequency coefficients, row-major, W per row, 16-byte
// aligned. scaledMatrix: 64 weights in raster order (quantisation scale x matrix), of which the
// top-left W x H corner is used; 16-byte aligned. samples: W x H, row-major, 16-byte aligned.

#include <cstdint>

using InverseTransform = void (*)(const int16_t* coefficients, int16_t* samples, int outputPrecision,
                                  const int16_t* scaledMatrix);

// Scalar references, named by output width x height.
void idct8x8(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct8x4(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct4x8(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct4x4(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct4x2(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct2x4(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct2x2(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct2x1(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct1x2(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct1x1(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);

// SSE4.1 twins of the kernels that decoding at full size, half height and half size uses.
void idct8x8Sse41(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct8x4Sse41(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct4x8Sse41(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);
void idct4x4Sse41(const int16_t* coefficients, int16_t* samples, int outputPrecision, const int16_t* scaledMatrix);

// The kernel for a decoding scale, the SSE4.1 twin when proResUseSimd(); null for a pair of
// shifts that no decode mode produces.
InverseTransform selectInverseTransform(int hShift, int vShift);
