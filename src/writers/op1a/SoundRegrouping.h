#pragma once
// Takes a group of channels out of interleaved little-endian sound and brings each sample to the
// width of the track that carries the group.

#include <cstdint>

// Writes `samples` x `groupChannels` samples of `outWidth` bytes to `out`: channels
// `firstChannel` on of `in` (interleaved, `channels` of `width` bytes each), silence for a
// channel past the last. Samples keep their most significant bytes: a wider sample drops
// low-order bytes, a narrower one gains zero low-order bytes.
void regroupSamples(const uint8_t* in, uint32_t samples, uint32_t channels, uint32_t width, uint32_t firstChannel,
                    uint32_t groupChannels, uint32_t outWidth, uint8_t* out);
