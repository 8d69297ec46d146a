#include "video/x86/YcbcrMatrixAvx2.h"

#include "video/x86/YcbcrMatrixKernel.h"

int csc::avx2::recodeUyvyBlocks(const UyvyRecoding& m, uint8_t* line, int32_t width)
{
    return recodeUyvyBlockLine(m, line, width);
}
