#pragma once
// The vector forms of interleavePcm, each built for its instruction set in its own file:
// - gather writes the planned groups (PcmInterleaverPlan.h), plan.groups x plan.groupBytes bytes;
// - transpose writes the frames of sources whose frames are all of one size from 2 to 4 bytes
//   (one sample each, as mono tracks give), four sources at a time: four frames of each widened
//   to 32-bit words, the 4 x 4 words transposed into frames and packed back into their bytes.
//   It answers the frames written, a whole number of vectors' worth of PcmColumns::frames.

#include "readers/PcmInterleaverPlan.h"

#include <cstddef>
#include <cstdint>

struct PcmColumns {
    static constexpr size_t kMaxSources = 64;

    // Filled up to a multiple of four, the blocks the forms take: the entries past sourceCount
    // repeat the last source, and the packing drops their words.
    const uint8_t* sources[kMaxSources] = {};
    size_t sourceCount = 0;
    size_t frameBytes = 0; // every source's, 2 to 4
    // Frames that may be written: every source holds 16 bytes past them, as the loads are 16
    // bytes wide, and so does the destination, as a frame's last block is stored 16 bytes wide
    // and what lies past its bytes is written again by later stores (the scalar form's after the
    // last frame).
    size_t frames = 0;
};

namespace pcm::sse41 {
void gather(const PcmGatherPlan& plan, uint8_t* destination);
size_t transpose(const PcmColumns& columns, uint8_t* destination);
}

namespace pcm::avx2 {
void gather(const PcmGatherPlan& plan, uint8_t* destination);
size_t transpose(const PcmColumns& columns, uint8_t* destination);
}
