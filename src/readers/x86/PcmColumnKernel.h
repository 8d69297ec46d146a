#pragma once
// The body of the transposing forms of interleavePcm (PcmInterleaverKernels.h), included by one
// file per instruction set: internal linkage, so the forms never mix. Each file gives its lanes:
//   using Vector;                  the register
//   kFrames                        frames a pass (four a 128-bit lane)
//   shuffle(Shuffle)               the 16-byte shuffle in every lane
//   rows(columns, first, frame, widen, pack) -> Rows
//                                  the packed frames of the block of four sources from `first`
//   store(Rows, at, stride, exact) each frame's row at `at`, `stride` bytes apart (storeRow)

#include "readers/x86/PcmColumnTables.h"
#include "readers/x86/PcmInterleaverKernels.h"

#include <smmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Exactly `exact` bytes (8, 12 or 16: a full block's) of `row`, or all 16 where it is 0.
inline void storeRow(uint8_t* at, __m128i row, size_t exact)
{
    switch (exact) {
    case 8:
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), row);
        return;
    case 12: {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), row);
        const uint32_t word = uint32_t(_mm_extract_epi32(row, 2));
        std::memcpy(at + 8, &word, sizeof word);
        return;
    }
    default:
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), row);
    }
}

template <typename Lanes>
size_t transposeBlocks(const PcmColumns& columns, uint8_t* destination)
{
    const size_t bytes = columns.frameBytes, stride = bytes * columns.sourceCount, blocks = (columns.sourceCount + 3) / 4;
    const pcm::ColumnShuffles& shuffles = pcm::kColumnShuffles[bytes - pcm::kMinSampleBytes];
    const typename Lanes::Vector widen = Lanes::shuffle(shuffles.widen), full = Lanes::shuffle(shuffles.pack[3]);
    const typename Lanes::Vector last = Lanes::shuffle(shuffles.pack[columns.sourceCount - 4 * (blocks - 1) - 1]);
    const size_t lastColumn = 4 * bytes * (blocks - 1);
    size_t frame = 0;
    for (; frame + Lanes::kFrames <= columns.frames; frame += Lanes::kFrames) {
        uint8_t* out = destination + frame * stride;
        // The last block first, frame by frame: what its stores write past its bytes lies in
        // later frames, which later stores write again. The full blocks store their bytes alone.
        Lanes::store(Lanes::rows(columns, 4 * (blocks - 1), frame, widen, last), out + lastColumn, stride, 0);
        for (size_t block = 0; block + 1 < blocks; ++block)
            Lanes::store(Lanes::rows(columns, 4 * block, frame, widen, full), out + 4 * bytes * block, stride, 4 * bytes);
    }
    return frame;
}

} // namespace
