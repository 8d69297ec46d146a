#pragma once
// Run-time choice between the SSE4.1 (and, for a few kernels, AVX2) twins of the codec's kernels
// and their scalar references. The choice is read when a frame's kernels are selected; forcing
// scalar affects later frames.

// True when the processor runs the SSE4.1 twins.
bool proResSimdAvailable();

// Forces the scalar references (true) or lets the processor decide again (false).
void setProResScalarOnly(bool scalarOnly);

// True when kernels selected now should be the SSE4.1 twins.
bool proResUseSimd();

// True when the processor runs the AVX2 twins.
bool proResAvx2Available();

// True when kernels that have an AVX2 twin should select it now.
bool proResUseAvx2();
