#include "video/x86/PackedToPlanesKernel.h"

const PackedToPlanesKernels& csc::avx2::packedToPlanesKernels() { return kKernels; }
