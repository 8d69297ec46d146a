#include "video/x86/PackedToPlanesKernel.h"

const PackedToPlanesKernels& csc::sse41::packedToPlanesKernels() { return kKernels; }
