#pragma once
// One packed 4:2:2 line split into the three planes a planar coder takes (Y, Cb, Cr, the chroma
// planes half as wide): UYVY into 8-bit planes, v210 into 10-bit samples in 16-bit units. Whole
// blocks go through the vector forms (x86/PackedToPlanesSimd.h) when they are on; the rest of
// the line, and every line at the scalar level, sample by sample. `width` is even.

#include <cstdint>

void uyvyLineToPlanes(const uint8_t* line, uint8_t* luma, uint8_t* cb, uint8_t* cr, int width);
void v210LineToPlanes(const uint8_t* line, uint16_t* luma, uint16_t* cb, uint16_t* cr, int width);
