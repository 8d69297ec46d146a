/*
 * Walks the sound one sample time at a time and packs the group's channels side by side, so the
 * output is interleaved too.
 */
#include "writers/op1a/SoundRegrouping.h"

#include <cstring>

void regroupSamples(const uint8_t* in, uint32_t samples, uint32_t channels, uint32_t width, uint32_t firstChannel,
                    uint32_t groupChannels, uint32_t outWidth, uint8_t* out)
{
    for (uint32_t s = 0; s < samples; ++s) {
        for (uint32_t c = 0; c < groupChannels; ++c, out += outWidth) {
            const uint32_t channel = firstChannel + c;
            if (channel >= channels) {
                std::memset(out, 0, outWidth);
                continue;
            }
            const uint8_t* sample = in + (size_t{s} * channels + channel) * width;
            // Low-order bytes come first: from 4 bytes to 3 the copy starts at byte 1, from 3 to 4
            // a zero byte goes before the sample.
            if (width >= outWidth) {
                std::memcpy(out, sample + (width - outWidth), outWidth);
            } else {
                std::memset(out, 0, outWidth - width);
                std::memcpy(out + (outWidth - width), sample, width);
            }
        }
    }
}
