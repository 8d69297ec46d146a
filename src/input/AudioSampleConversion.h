#pragma once
// Moves interleaved little-endian PCM between sample widths and channel layouts: the repack
// functions used by monitors, outputs and writers, and the per-sample converters that card
// inputs and writers pick once for their (width, pairs, byte order) combination. All are pure:
// no state, no lock, any thread.

#include <cstdint>

// `count` samples of `srcBytes` bytes to `dstBytes` bytes, keeping the most significant bytes.
// Only the pairs 3->2, 3->4, 2->3, 2->4 and 4->2 convert; any other pair writes nothing.
void convertAudioSamples(const void* src, void* dst, uint32_t count, uint32_t srcBytes, uint32_t dstBytes);

// `samples` sample frames from srcChannels x srcBytes to dstChannels x dstBytes. Channels the
// source lacks are zero; a width of 0 or above 4 on either side does nothing.
void convertAudioBuffer(const void* src, void* dst, uint32_t srcChannels, uint32_t dstChannels, uint32_t srcBytes,
                        uint32_t dstBytes, uint32_t samples);

// One channel of interleaved 24-bit audio (`srcStride` bytes between its samples) to 32-bit
// words with the sample in the upper three bytes.
void copyChannel24To32(const void* src, void* dst, uint32_t count, uint32_t srcStride);

// Reads `count` samples (or pairs of samples) at `src`, `srcStep` bytes apart, and writes the
// output bytes one after the other.
using SampleConverter = void (*)(const uint8_t* src, uint8_t* dst, uint32_t count, uint32_t srcStep);

// The converter for a source width (2, 3 or 4 bytes), a pairs flag, a byte-swap flag and a
// destination width; null for any other source width.
SampleConverter selectSampleConverter(uint32_t srcWidth, bool pairs, bool swap, uint32_t dstWidth);
