#pragma once
// What a DNxHD or DNxHR picture's frame header tells before the picture is decoded: its
// compression ID, raster, scan and pixel layout. Readers probe a movie's first picture with it,
// and the DNx decoder checks each frame against the pixel format it was made for.

#include <cstdint>
#include <span>

struct DnxFrameHeader {
    int32_t compressionId = 0;
    int32_t width = 0;
    int32_t height = 0;          // of the frame: two fields of an interlaced picture
    bool interlaced = false;
    // 0 8-bit 4:2:2, 1 10-bit 4:2:2, 2 10-bit 4:4:4, 3 12-bit 4:4:4.
    int32_t pixelFormatIndex = 0;
};

// False when the bytes do not start with a whole DNx frame header.
bool parseDnxFrameHeader(std::span<const uint8_t> picture, DnxFrameHeader& header);
