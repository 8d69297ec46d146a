#include "video/ReductionLoops.h"

const ReductionKernels& csc::sse41::reductionKernels() { return kReductionKernels; }
