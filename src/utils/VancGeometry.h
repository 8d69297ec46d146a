#pragma once
// The vertical ancillary (blanking) lines of the card pictures: their width by resolution code
// and the bytes of one 10-bit 4:2:2 (v210) line, as the card inputs read them and the card
// outputs write them.

#include <cstdint>

// 1280 for 720p, 1920 for 1080, 2048 for 2K, 4096 for 4K, 3840 for UHD, 720 for the SD codes;
// 0 for the codes 9 to 11 and above 16.
int32_t vancLineWidth(int32_t resolution);

constexpr int32_t vancLineBytes(int32_t width)
{
    return (width + 47) / 48 * 128;
}
