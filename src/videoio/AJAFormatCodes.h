#pragma once
// How the program's pixel-format codes and the AJA card's formats meet, shared by the AJA input
// sources and output streamers: the card's frame-buffer format of each pixel-format code (the
// bytes a pixel takes are getBytesPerPixel's, utils/FrameGeometry.h), and the pairing of a 4K picture format with the format
// of the one link (a quadrant) that carries a quarter of it. Card formats travel as the card
// library's integer values. Pure functions, any thread.

#include <cstdint>

// The card frame-buffer format of a pixel-format code: YUV8 1, 10-bit YUV (packed or not) 0,
// RGB10 4, the code 4 layout 20, anything else 26.
uint32_t ajaFrameBufferFormat(int32_t pixelFormat);
// The link format of each quadrant of a 4K picture format; 0 when the format is not one of the
// twenty 4K formats a card can split into four links.
uint32_t ajaQuadrantFormat(uint32_t fourKFormat);
// The 4K picture format that four links of `quadrantFormat` carry; 0 when there is none.
uint32_t ajaFourKFormat(uint32_t quadrantFormat);
