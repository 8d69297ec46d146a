#pragma once
// The reduction that the picture scalers (BilinearScalers.h) run whenever a picture shrinks in
// either direction. Taking two neighbours per output position, as the enlarging scalers do, folds
// every frequency above the destination's Nyquist limit back into the picture (an HD picture
// reduced to SD shows moire on every fine texture); here each output sample is instead filtered
// from all the source samples under a Lanczos kernel (three lobes) whose width grows with the
// ratio, as any proper reduction does, so that what the destination cannot carry is removed
// before it is sampled. In a direction that does not shrink the kernel keeps its own width and
// interpolates.
//
// Separable and in integers: the taps of each direction are computed once a call (weights in
// 1/16384, each position's weights summing to exactly 16384); each output line filters its
// source lines vertically into 16 x the sample value, then each channel of that line is
// filtered horizontally, rounded and clamped to the layout's range. The loops are vectorised per
// instruction set (ReductionLoops.h). Every output line is made from the source alone, so that
// bands of one picture may be made by several threads at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The taps of every output position of one direction: output j takes `count` source samples
// from first[j] on (first[j] may lie before the source and first[j] + count past its end: those
// samples stand for the first or last one).
struct ReductionTaps {
    int count = 0;
    std::vector<int32_t> first;
    std::vector<int16_t> weight; // count a position, in 1/16384
};

// Output position j of `destination` sits at source position (j + destinationPhase) x source /
// destination - sourcePhase (0.5 for both: the outer edges of the two rasters line up; 4:2:2
// chroma, sited on its even luma pixels, takes its own phases).
ReductionTaps reductionTaps(int source, int destination, double destinationPhase, double sourcePhase);

// One channel of an output line: its `sourceCount` samples lie `stride` apart from `offset` in
// its block's vertically filtered line; its outputs go to outputOffset + j x outputStride of the
// output line.
struct ReductionChannel {
    ReductionTaps taps;
    int offset, stride, sourceCount;
    int outputOffset, outputStride;
};

// A run of samples that each source line holds (the whole line of an interleaved layout, or
// one plane of a planar one), filtered vertically as one, and the channels read from it.
struct ReductionBlock {
    int length;
    std::vector<ReductionChannel> channels;
};

struct ReductionPlan {
    ReductionTaps vertical; // the source lines of each output line
    int sourceLines;
    std::vector<ReductionBlock> blocks;
    size_t outputSamples; // of an output line
    int maximum;          // of a sample: 255 or 1023
};

// What a plan is for: a layout (a number its caller gives it) and the four sizes.
struct ReductionKey {
    int layout, sourceWidth, sourceHeight, destinationWidth, destinationHeight;
    bool operator==(const ReductionKey&) const = default;
};

// The plan of `key`, built by build() on the first call and kept for the next ones (the weights
// cost more than a band's filtering, and a picture's bands and frames all share one plan); the
// last eight plans are kept. Safe from any thread.
std::shared_ptr<const ReductionPlan> sharedReductionPlan(const ReductionKey& key,
                                                         const std::function<ReductionPlan()>& build);

// The loops, one set per instruction set (ReductionLoops.h).
struct ReductionKernels {
    void (*vertical8)(const uint8_t* const* lines, const int16_t* weights, int count, int length, int32_t* out);
    void (*vertical16)(const int16_t* const* lines, const int16_t* weights, int count, int length, int32_t* out);
    void (*horizontal)(const int16_t* samples, const int32_t* first, const int16_t* weights, int count, int outputs,
                       int maximum, int16_t* out, int outputStride);
    void (*narrow)(const int32_t* samples, int stride, int count, int16_t* out);
};

namespace csc::sse41 {
const ReductionKernels& reductionKernels();
}
namespace csc::avx2 {
const ReductionKernels& reductionKernels();
}
// The set of the vector level in use.
const ReductionKernels& reductionKernels();

// A channel's samples out of a vertically filtered line, with `taps.count` copies of the first
// and of the last sample on either side, so that its taps never need a bound. 16 x a sample
// value, overshoot included, fits 16 bits, where the horizontal sums multiply and add two
// samples an instruction.
void gatherChannel(const ReductionKernels& kernels, const int32_t* line, const ReductionChannel& channel,
                   std::vector<int16_t>& padded);

template <typename T>
inline void filterBlockVertically(const ReductionKernels& kernels, const T* const* lines, const int16_t* weights,
                                  int count, int length, int32_t* out)
{
    if constexpr (sizeof(T) == 1)
        kernels.vertical8(lines, weights, count, length, out);
    else
        kernels.vertical16(lines, weights, count, length, out);
}

// Output lines firstLine .. endLine - 1. lineOf(block, y) gives the samples (type T: uint8_t,
// or int16_t for 10-bit samples) of block `block` of source line y, which must stay valid while
// the source lines of one output line are fetched; writeLine(i, samples) packs output line i.
template <typename T, typename LineOf, typename WriteLine>
void reduceLines(const ReductionPlan& plan, int firstLine, int endLine, const LineOf& lineOf,
                 const WriteLine& writeLine)
{
    const ReductionKernels& kernels = reductionKernels();
    int longest = 0;
    for (const ReductionBlock& block : plan.blocks)
        longest = std::max(longest, block.length);
    std::vector<int32_t> filtered(static_cast<size_t>(longest));
    std::vector<int16_t> padded;
    std::vector<int16_t> samples(plan.outputSamples);
    const int count = plan.vertical.count;
    std::vector<const T*> lines(static_cast<size_t>(count));
    for (int i = firstLine; i < endLine; ++i) {
        const int16_t* weights = plan.vertical.weight.data() + size_t(i) * count;
        for (size_t b = 0; b < plan.blocks.size(); ++b) {
            const ReductionBlock& block = plan.blocks[b];
            for (int t = 0; t < count; ++t)
                lines[size_t(t)] = lineOf(int(b), std::clamp(plan.vertical.first[size_t(i)] + t, 0, plan.sourceLines - 1));
            filterBlockVertically(kernels, lines.data(), weights, count, block.length, filtered.data());
            for (const ReductionChannel& channel : block.channels) {
                gatherChannel(kernels, filtered.data(), channel, padded);
                kernels.horizontal(padded.data() + channel.taps.count, channel.taps.first.data(), channel.taps.weight.data(),
                                   channel.taps.count, int(channel.taps.first.size()), plan.maximum,
                                   samples.data() + channel.outputOffset, channel.outputStride);
            }
        }
        writeLine(i, samples.data());
    }
}
