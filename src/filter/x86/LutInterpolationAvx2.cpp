// Compiles the kernel into lut::avx2; its eight-lane branch depends on __AVX2__.
#define TSY_LUT_ISA avx2
#include "filter/x86/LutInterpolationKernel.h"
