#include "video/x86/YcbcrMatrixSse41.h"

#include "video/x86/YcbcrMatrixKernel.h"

int csc::sse41::recodeUyvyBlocks(const UyvyRecoding& m, uint8_t* line, int32_t width)
{
    return recodeUyvyBlockLine(m, line, width);
}
