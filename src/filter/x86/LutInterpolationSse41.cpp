// Selects sse41 before the include, so the shared kernel header sees it.
#define TSY_LUT_ISA sse41
#include "filter/x86/LutInterpolationKernel.h"
