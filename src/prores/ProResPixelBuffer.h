#pragma once
// The pixel-buffer descriptor of the ProRes codec: the decoder's destination and the encoder's
// source.

#include <cstdint>

struct ProResPixelBuffer {
    uint8_t* buffer = nullptr; // first byte of the top row
    int32_t pitch = 0;         // bytes from one row to the next
    uint32_t format = 0;       // pixel format code (ProResFourcc.h)
    int32_t width = 0;         // pixels
    int32_t height = 0;        // rows
};
