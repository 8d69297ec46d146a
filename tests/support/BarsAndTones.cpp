/*
 * Fills caller-owned buffers with synthetic picture and sound, computed from the arguments alone.
 * The two functions share no state, so the same arguments give the same bytes.
 */
#include "BarsAndTones.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void v210Bars(uint8_t* picture, int32_t width, int32_t height, uint32_t pitch)
{
    static constexpr uint32_t kSdBars[8][3] = {{721, 512, 512}, {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
                                               {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, {64, 512, 512}};
    static constexpr uint32_t kHdBars[8][3] = {{721, 512, 512}, {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
                                               {251, 771, 817}, {204, 435, 848}, {111, 848, 481}, {64, 512, 512}};
    // 480 and 576 lines take the SD table; anything taller takes the HD one.
    const auto& kBars = height <= 576 ? kSdBars : kHdBars;
    for (int32_t line = 0; line < height; ++line) {
        auto* words = reinterpret_cast<uint32_t*>(picture + size_t(line) * pitch);
        // Six pixels pack into four words. A width not divisible by six still gets a whole last
        // group: 1280 writes 214 groups, 3424 bytes, which `pitch` must hold.
        for (int32_t group = 0; group * 6 < width; ++group) {
            const uint32_t* bar = kBars[std::min(7, group * 6 * 8 / width)];
            const uint32_t y = bar[0], cb = bar[1], cr = bar[2];
            words[group * 4 + 0] = cb | y << 10 | cr << 20;
            words[group * 4 + 1] = y | cb << 10 | y << 20;
            words[group * 4 + 2] = cr | y << 10 | cb << 20;
            words[group * 4 + 3] = y | cr << 10 | y << 20;
        }
    }
}

void tones24(uint8_t* block, uint32_t samples, uint32_t channels, uint64_t first)
{
    for (uint32_t s = 0; s < samples; ++s) {
        for (uint32_t c = 0; c < channels; ++c) {
            // Phase comes from the absolute sample number, so a block starting where the last one
            // ended continues the wave without a click.
            const double phase = 2.0 * M_PI * 200.0 * (c + 1) * double(first + s) / 48000.0;
            const auto value = int32_t(std::lround(std::sin(phase) * 0.1 * 8388607.0));
            uint8_t* at = block + (size_t(s) * channels + c) * 3;
            // The low three bytes of the two's complement value keep its sign: -1 becomes FF FF
            // FF.
            at[0] = uint8_t(value);
            at[1] = uint8_t(value >> 8);
            at[2] = uint8_t(value >> 16);
        }
    }
}
