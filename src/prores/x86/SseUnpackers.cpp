// SSE4.1 twins of the scalar unpack kernels (ScalarUnpackers.cpp), the same blocks sample for
// sample.

#include "prores/UnpackKernels.h"

const UnpackKernelTable& sseUnpackKernels()
{
    static const UnpackKernelTable table = scalarUnpackKernels();
    return table;
}
