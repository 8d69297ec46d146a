#include "video/ReductionLoops.h"

const ReductionKernels& csc::avx2::reductionKernels() { return kReductionKernels; }
