#pragma once
// The byte shuffles of the transposing forms of interleavePcm (PcmInterleaverKernels.h): one
// widens four samples of 2 to 4 bytes into four 32-bit words, the other packs a frame's words,
// one a source, back into their samples' bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcm {

constexpr size_t kMinSampleBytes = 2;
constexpr size_t kMaxSampleBytes = 4;
constexpr uint8_t kZeroByte = 0x80;

using Shuffle = std::array<uint8_t, 16>;

// Word `i` takes the bytes of sample `i`, zero above them.
constexpr Shuffle widenShuffle(size_t sampleBytes)
{
    Shuffle shuffle{};
    for (size_t byte = 0; byte < 16; ++byte)
        shuffle[byte] = byte % 4 < sampleBytes ? uint8_t(byte / 4 * sampleBytes + byte % 4) : kZeroByte;
    return shuffle;
}

// The samples of the first `sources` words, back to back from byte 0, zero after them.
constexpr Shuffle packShuffle(size_t sampleBytes, size_t sources)
{
    Shuffle shuffle{};
    for (size_t byte = 0; byte < 16; ++byte)
        shuffle[byte] = byte < sources * sampleBytes ? uint8_t(byte / sampleBytes * 4 + byte % sampleBytes) : kZeroByte;
    return shuffle;
}

struct ColumnShuffles {
    alignas(16) Shuffle widen;
    alignas(16) Shuffle pack[4]; // by sources in the block, less one
};

constexpr ColumnShuffles columnShuffles(size_t sampleBytes)
{
    return {widenShuffle(sampleBytes),
            {packShuffle(sampleBytes, 1), packShuffle(sampleBytes, 2), packShuffle(sampleBytes, 3), packShuffle(sampleBytes, 4)}};
}

// By sample size, from kMinSampleBytes.
inline constexpr ColumnShuffles kColumnShuffles[] = {columnShuffles(2), columnShuffles(3), columnShuffles(4)};

} // namespace pcm
