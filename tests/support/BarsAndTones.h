#pragma once
// Recording material for the writers' tests: 75% colour bars in v210 and 24-bit tones.

#include <cstdint>

// 75% bars in 10-bit Y, Cb, Cr (white, yellow, cyan, green, magenta, red, blue, black) over a
// v210 picture of `height` lines `pitch` bytes apart; BT.601 for SD, BT.709 above.
void v210Bars(uint8_t* picture, int32_t width, int32_t height, uint32_t pitch);

// `samples` sample frames of `channels` interleaved 24-bit little-endian tones at 48 kHz, of
// 200 Hz times the channel number, from sample `first` of the tones on.
void tones24(uint8_t* block, uint32_t samples, uint32_t channels, uint64_t first);
