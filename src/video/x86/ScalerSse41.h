#pragma once
// SSE4.1 forms of scaler lines. The scalar lines of BilinearScalers.cpp are their twins.

#include <cstddef>
#include <cstdint>

namespace csc::sse41 {

// Lines firstLine .. endLine - 1 of the UYVY scaler (groups of four bytes; valid sizes, lines
// within the picture), every group of each line.
void scaleUyvyBand(const uint8_t* source, uint8_t* destination, int srcGroups, int dstGroups, int hstep,
                   int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                   int endLine);

// Lines firstLine .. endLine - 1 of the v210 scaler (valid sizes, lines within the picture),
// whole groups of three output pairs of each; returns the pairs done a line, which the scalar
// line then finishes.
int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                  int destinationWidth, int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch,
                  int firstLine, int endLine);

} // namespace csc::sse41
