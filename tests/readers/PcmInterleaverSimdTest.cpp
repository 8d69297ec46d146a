// The vector forms of interleavePcm against the scalar form: random sound in every sample size
// and track layout the readers give (the transposing forms' sources of one frame size, and the
// planned gather's other layouts), with picture-sized and odd frame counts, tails, stray bytes
// after the last whole frame and a track that runs short.

#include "../video/SimdTwins.h"

#include "readers/PcmInterleaver.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::vector<size_t>> trackLayouts()
{
    // Channels a track: mono and stereo tracks from one to sixteen, as many mono tracks as the
    // vector forms take and one more, and mixed layouts (one with a track of no channels).
    std::vector<std::vector<size_t>> layouts;
    for (const size_t channels : {1u, 2u})
        for (size_t tracks = 1; tracks <= 16; ++tracks)
            layouts.emplace_back(tracks, channels);
    for (const size_t tracks : {64u, 65u})
        layouts.emplace_back(tracks, 1);
    for (const std::vector<size_t>& mixed : std::vector<std::vector<size_t>>{
             {4, 4}, {8, 8}, {6, 2}, {1, 2, 3}, {3, 5, 7}, {8, 1, 1, 1}, {1, 0, 1}})
        layouts.push_back(mixed);
    return layouts;
}

TEST(PcmInterleaverSimdTest, VectorFormsWriteTheScalarBytes)
{
    std::mt19937 random(20261219);
    for (const size_t sampleBytes : {2u, 3u, 4u})
        for (const std::vector<size_t>& layout : trackLayouts())
            for (const size_t count : {0u, 1u, 7u, 37u, 1601u, 1602u, 1920u})
                for (const bool oneShort : {false, true}) {
                    std::vector<Bytes> tracks;
                    size_t stride = 0;
                    for (const size_t channels : layout) {
                        const size_t frameBytes = channels * sampleBytes;
                        // Stray bytes short of a frame follow the whole frames.
                        Bytes track(count * frameBytes + (frameBytes ? random() % frameBytes : 0));
                        for (uint8_t& byte : track)
                            byte = uint8_t(random());
                        tracks.push_back(std::move(track));
                        stride += frameBytes;
                    }
                    if (oneShort) {
                        Bytes& track = tracks[random() % tracks.size()];
                        track.resize(random() % (track.size() + 1));
                    }
                    std::vector<PcmRun> runs;
                    for (size_t index = 0; index < layout.size(); ++index)
                        runs.push_back({tracks[index], layout[index] * sampleBytes});
                    const std::string what = std::to_string(sampleBytes) + "-byte samples, " +
                                             std::to_string(layout.size()) + " tracks, first of " +
                                             std::to_string(layout.front()) + " channels, " + std::to_string(count) +
                                             " frames" + (oneShort ? ", one short" : "");
                    vt::expectTwinsAgree(
                        [&] {
                            // Bytes left from an earlier frame must not show through.
                            Bytes block(count * stride, 0xAA);
                            const size_t given = interleavePcm(runs, count, block.data());
                            return std::make_pair(given, block);
                        },
                        what);
                }
}

} // namespace
