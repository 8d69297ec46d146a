#pragma once
// Pixel values written or computed directly: black in each pixel format, and the colour of
// one studio-range YUV pixel for thumbnails.

#include "utils/MediaCodes.h"

#include <cstddef>
#include <cstdint>

// Writes black over every whole unit of the pixel format (4 bytes for YUV8, 16 for v210);
// RGB formats are zeroed. A shorter tail, other formats and a null buffer are left alone.
void fillBlack(void* buffer, size_t length, TessarayPixelFormat_t format);

// One 0xAARRGGBB pixel (alpha 255) from 8-bit studio-range Y, Cb, Cr (BT.709).
uint32_t yuvToArgb(uint8_t y, uint8_t cb, uint8_t cr);
