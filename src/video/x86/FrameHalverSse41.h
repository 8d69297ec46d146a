#pragma once
// SSE4.1 forms of the halving lines (FrameHalver.h): whole blocks from the start of a line,
// returning the destination pixels done; the scalar lines finish the rest and are their twins.

#include <cstdint>

namespace csc::sse41 {

int halveYuv8Blocks(const uint8_t* source, uint8_t* destination, int sourceWidth);
int halveV210Blocks(const uint8_t* source, uint8_t* destination, int sourceWidth);

} // namespace csc::sse41
