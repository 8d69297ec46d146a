#pragma once
// The luma samples of one v210 row, whole 16-byte groups only: each group holds six pixels in
// four little-endian words as Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5. Ancillary packets
// are read from and written into these samples.

#include <cstdint>
#include <vector>

void unpackV210Luma(const uint8_t* row, int32_t rowBytes, std::vector<uint16_t>& luma);
// Puts the samples back into the luma places of the row's groups (as many groups as the samples
// fill); the chroma bits stay as they are.
void packV210Luma(const std::vector<uint16_t>& luma, uint8_t* row, int32_t rowBytes);
