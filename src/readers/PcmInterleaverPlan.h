#pragma once
// How the vector forms of interleavePcm build interleaved frames: a group of frames whose bytes
// fill whole vector chunks (16 bytes a lane) is laid out the same in every group, so each chunk
// is the OR of one byte shuffle per source that has bytes in it, applied to a window of that
// source's frames. The plan holds those shuffles once for a layout; the kernels repeat them
// group after group.

#include "readers/PcmInterleaver.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct PcmGatherPlan {
    static constexpr size_t kLaneBytes = 16;
    static constexpr size_t kMaxChunks = 16;
    static constexpr size_t kMaxSteps = 128;

    // One source's part of one chunk.
    struct Step {
        const uint8_t* window = nullptr; // the source's bytes for this chunk in the first group
        size_t advance = 0;              // the source's bytes per group
        size_t upperLane = 0;            // the upper lane's window, from `window` (two lanes only)
        // For each output byte of the chunk, its byte in the lane's window; 0x80 gives zero.
        alignas(32) uint8_t shuffle[2 * kLaneBytes] = {};
    };

    size_t lanes = 1;       // 16-byte lanes a chunk: 1 (SSE4.1) or 2 (AVX2)
    size_t groupFrames = 0; // frames a group
    size_t groupBytes = 0;  // interleaved bytes a group: chunks x lanes x 16
    size_t chunks = 0;
    size_t groups = 0;      // groups every source holds whole; 0 where the layout does not suit
    uint8_t stepsInChunk[kMaxChunks] = {};
    Step steps[kMaxSteps];
};

// Plans the first frames of `count` for chunks of `lanes` lanes. A layout whose group or shuffles
// do not fit the plan gets no groups, and the scalar form writes every frame.
void planPcmGather(std::span<const PcmRun> sources, size_t count, size_t lanes, PcmGatherPlan& plan);
