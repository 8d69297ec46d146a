#include "readers/PcmInterleaverPlan.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

constexpr uint8_t kZero = 0x80;

struct Column {
    size_t source = 0;
    size_t offset = 0; // within the source's frame; within its bytes of a group in `byteOf`
};

} // namespace

void planPcmGather(std::span<const PcmRun> sources, size_t count, size_t lanes, PcmGatherPlan& plan)
{
    plan = {};
    plan.lanes = lanes;
    constexpr size_t kMaxSources = 64;
    size_t stride = 0;
    for (const PcmRun& source : sources)
        stride += source.frameBytes;
    const size_t chunkBytes = lanes * PcmGatherPlan::kLaneBytes;
    if (stride == 0 || sources.size() > kMaxSources)
        return;
    const size_t groupBytes = std::lcm(stride, chunkBytes);
    if (groupBytes > PcmGatherPlan::kMaxChunks * chunkBytes)
        return;
    // Every window of the first group lies inside its source's bytes, or there is no group.
    for (const PcmRun& source : sources)
        if (source.frameBytes && source.data.size() < groupBytes / stride * source.frameBytes + PcmGatherPlan::kLaneBytes)
            return;

    // Which source and byte of its frame each byte of an interleaved frame is.
    std::array<Column, PcmGatherPlan::kMaxChunks * 2 * PcmGatherPlan::kLaneBytes> columns;
    for (size_t index = 0, at = 0; index < sources.size(); ++index)
        for (size_t byte = 0; byte < sources[index].frameBytes; ++byte)
            columns[at++] = {index, byte};

    // The source and its byte for each byte of a group.
    auto byteOf = [&](size_t at) {
        const Column column = columns[at % stride];
        return Column{column.source, at / stride * sources[column.source].frameBytes + column.offset};
    };
    std::array<size_t, kMaxSources> windowEnd{}; // furthest byte any window of a source reads, in a group
    size_t stepCount = 0;
    plan.groupFrames = groupBytes / stride;
    plan.groupBytes = groupBytes;
    plan.chunks = groupBytes / chunkBytes;
    for (size_t chunk = 0; chunk < plan.chunks; ++chunk) {
        const size_t chunkStart = chunk * chunkBytes;
        // Each source's first byte in each lane of this chunk, in its group bytes.
        std::array<std::array<size_t, 2>, kMaxSources> first{};
        std::array<std::array<bool, 2>, kMaxSources> present{};
        size_t order[kMaxSources];
        size_t sourcesInChunk = 0;
        for (size_t byte = 0; byte < chunkBytes; ++byte) {
            const size_t lane = byte / PcmGatherPlan::kLaneBytes;
            const auto [source, input] = byteOf(chunkStart + byte);
            if (!present[source][0] && !present[source][1])
                order[sourcesInChunk++] = source;
            if (!present[source][lane]) {
                present[source][lane] = true;
                first[source][lane] = input;
            }
            // Frames are back to back in a source, so its bytes in a lane only move forward.
            if (input - first[source][lane] >= PcmGatherPlan::kLaneBytes)
                return;
        }
        if (stepCount + sourcesInChunk > PcmGatherPlan::kMaxSteps)
            return;
        for (size_t index = 0; index < sourcesInChunk; ++index) {
            const size_t source = order[index];
            PcmGatherPlan::Step& step = plan.steps[stepCount + index];
            // A lane the source has no bytes in reads the other lane's window and keeps nothing.
            const size_t lower = present[source][0] ? first[source][0] : first[source][1];
            const size_t upper = lanes > 1 && present[source][1] ? first[source][1] : lower;
            step.window = sources[source].data.data() + lower;
            step.advance = plan.groupFrames * sources[source].frameBytes;
            step.upperLane = upper - lower;
            std::fill(std::begin(step.shuffle), std::end(step.shuffle), kZero);
            windowEnd[source] = std::max(windowEnd[source], upper + PcmGatherPlan::kLaneBytes);
        }
        for (size_t byte = 0; byte < chunkBytes; ++byte) {
            const size_t lane = byte / PcmGatherPlan::kLaneBytes;
            const auto [source, input] = byteOf(chunkStart + byte);
            const size_t index = size_t(std::find(order, order + sourcesInChunk, source) - order);
            plan.steps[stepCount + index].shuffle[byte] = uint8_t(input - first[source][lane]);
        }
        plan.stepsInChunk[chunk] = uint8_t(sourcesInChunk);
        stepCount += sourcesInChunk;
    }

    // Whole groups only, and only as far as every window stays inside its source's bytes.
    size_t groups = count / plan.groupFrames;
    for (size_t index = 0; index < sources.size(); ++index) {
        if (!sources[index].frameBytes)
            continue;
        const size_t size = sources[index].data.size(), advance = plan.groupFrames * sources[index].frameBytes;
        groups = std::min(groups, size < windowEnd[index] ? 0 : (size - windowEnd[index]) / advance + 1);
    }
    plan.groups = groups;
}
