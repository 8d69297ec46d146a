#pragma once
// One line of the 2:1 halver, private to this folder: destination pixel x from source pixel 2x
// (RGB10: 2x + 1), each destination pixel pair with the chroma of source pixel 4k. The
// destination gets sourceWidth / 2 pixels; nothing past them is written (a last v210 group that
// is only partly covered keeps its other samples).

#include <cstdint>

void halveLineYuv8(const uint8_t* source, uint8_t* destination, int sourceWidth);
void halveLineV210(const uint8_t* source, uint8_t* destination, int sourceWidth);
void halveLineRgb10(const uint8_t* source, uint8_t* destination, int sourceWidth);
