#pragma once
// Mirroring, flipping and rotating pictures in place, for the four picture layouts.
// Mirroring works over the whole pitch (it is given no width); flipping and rotating over the
// picture's width. Reversing 4:2:2 pixels keeps each pair's chroma with it and swaps its two
// lumas; v210 samples move, the two top bits of each word stay where they are.

#include <cstdint>

enum class PictureLayout {
    Yuv8,     // Cb Y0 Cr Y1 bytes
    Yuv10,    // v210
    Pixels32, // one 32-bit word a pixel (RGB10)
    Pixels64, // one 64-bit unit a pixel (RGB12)
};

void mirrorLines(PictureLayout layout, uint8_t* data, int lines, int pitch);
// The middle line of an odd line count stays in place.
void flipTopBottom(PictureLayout layout, uint8_t* data, int width, int lines, int pitch);
// Every pixel with its opposite across the picture (the middle line of an odd count is mirrored).
void rotate180(PictureLayout layout, uint8_t* data, int width, int lines, int pitch);
