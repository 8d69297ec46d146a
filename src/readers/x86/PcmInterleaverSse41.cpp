/*
 * Interleaves PCM with 128-bit registers, either by following a plan of shuffled windows or by
 * transposing blocks of four sources. The transposing form supplies the register operations, while
 * the shared block loop decides which block goes where and in what order.
 */
#include "readers/x86/PcmColumnKernel.h"

#include <smmintrin.h>

namespace pcm::sse41 {

// Chunks are 16 bytes here and 32 in the AVX2 form, so plan.chunks and stepsInChunk must be laid
// out for this width.
void gather(const PcmGatherPlan& plan, uint8_t* destination)
{
    for (size_t group = 0; group < plan.groups; ++group, destination += plan.groupBytes) {
        const PcmGatherPlan::Step* step = plan.steps;
        for (size_t chunk = 0; chunk < plan.chunks; ++chunk) {
            __m128i bytes = _mm_setzero_si128();
            for (const PcmGatherPlan::Step* end = step + plan.stepsInChunk[chunk]; step != end; ++step) {
                const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step->window + group * step->advance));
                // Index bytes with the top bit set give zeros, so steps can be ORed together
                // without disturbing each other's bytes. The aligned load needs step->shuffle on a
                // 16-byte boundary.
                bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(window, _mm_load_si128(reinterpret_cast<const __m128i*>(step->shuffle))));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + chunk * PcmGatherPlan::kLaneBytes), bytes);
        }
    }
}

namespace {

struct Lanes {
    using Vector = __m128i;
    static constexpr size_t kFrames = 4;
    // Row i holds frame + i.
    struct Rows {
        __m128i rows[kFrames];
    };

    static __m128i shuffle(const Shuffle& bytes) { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data())); }

    // For 3-byte samples a 16-byte load supplies four samples in its first 12 bytes, and `widen`
    // ignores the other 4. `pack` then closes the gaps; in a last block of two sources it keeps 6
    // bytes a row and zeroes the rest.
    static Rows rows(const PcmColumns& columns, size_t first, size_t frame, __m128i widen, __m128i pack)
    {
        __m128i words[4];
        for (size_t source = 0; source < 4; ++source)
            words[source] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns.sources[first + source] + frame * columns.frameBytes)),
                widen);
        // With sources A to D, low01 is A0 B0 A1 B1 and low23 is C0 D0 C1 D1; their low halves
        // make frame 0 and their high halves frame 1. The high pairs give frames 2 and 3 likewise.
        const __m128i low01 = _mm_unpacklo_epi32(words[0], words[1]), high01 = _mm_unpackhi_epi32(words[0], words[1]);
        const __m128i low23 = _mm_unpacklo_epi32(words[2], words[3]), high23 = _mm_unpackhi_epi32(words[2], words[3]);
        return {{_mm_shuffle_epi8(_mm_unpacklo_epi64(low01, low23), pack),
                 _mm_shuffle_epi8(_mm_unpackhi_epi64(low01, low23), pack),
                 _mm_shuffle_epi8(_mm_unpacklo_epi64(high01, high23), pack),
                 _mm_shuffle_epi8(_mm_unpackhi_epi64(high01, high23), pack)}};
    }

    static void store(const Rows& block, uint8_t* at, size_t stride, size_t exact)
    {
        // Ascending, so that what a full 16-byte store spills into the following frames is
        // overwritten by their own rows.
        for (size_t row = 0; row < kFrames; ++row, at += stride)
            storeRow(at, block.rows[row], exact);
    }
};

} // namespace

// Answers a multiple of four: 10 frames give 8, and the last 2 are left to the caller.
size_t transpose(const PcmColumns& columns, uint8_t* destination)
{
    return transposeBlocks<Lanes>(columns, destination);
}

} // namespace pcm::sse41
