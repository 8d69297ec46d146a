/*
 * Interleaves PCM with 256-bit registers, treated throughout as two separate 128-bit lanes because
 * the shuffles and unpacks do not cross between them. The planned form builds its output in chunks
 * by combining shuffled windows of the sources. The transposing form lends its lane operations to
 * the shared block loop, which fetches a block's rows and stores them frame by frame.
 */
#include "readers/x86/PcmColumnKernel.h"

#include <immintrin.h>

namespace pcm::avx2 {

// The step list is walked afresh for each group, with `group * advance` moving a step's window
// along its source. Stores are whole chunks, so where a group's chunks run past groupBytes the
// next group writes over the excess; groups therefore go in ascending order.
void gather(const PcmGatherPlan& plan, uint8_t* destination)
{
    constexpr size_t kChunkBytes = 2 * PcmGatherPlan::kLaneBytes;
    for (size_t group = 0; group < plan.groups; ++group, destination += plan.groupBytes) {
        const PcmGatherPlan::Step* step = plan.steps;
        for (size_t chunk = 0; chunk < plan.chunks; ++chunk) {
            __m256i bytes = _mm256_setzero_si256();
            for (const PcmGatherPlan::Step* end = step + plan.stepsInChunk[chunk]; step != end; ++step) {
                // vpshufb shuffles within each 16-byte lane, so each lane gets a window of its own.
                const uint8_t* lower = step->window + group * step->advance;
                const __m256i window = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + step->upperLane)), 1);
                // A shuffle index with its top bit set gives a zero byte, so the OR lets several
                // steps fill different bytes of one chunk. The aligned load needs step->shuffle on
                // a 32-byte boundary.
                bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(window, _mm256_load_si256(reinterpret_cast<const __m256i*>(step->shuffle))));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + chunk * kChunkBytes), bytes);
        }
    }
}

namespace {

struct Lanes {
    using Vector = __m256i;
    // The lower lanes take four frames, the upper lanes the four after them.
    static constexpr size_t kLaneFrames = 4;
    static constexpr size_t kFrames = 2 * kLaneFrames;
    // Row i holds frame + i in its lower lane and frame + 4 + i in its upper lane.
    struct Rows {
        __m256i rows[kLaneFrames];
    };

    static __m256i shuffle(const Shuffle& bytes)
    {
        // Both lanes get the same 16 indices, since each lane's indices count from its own start.
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data())));
    }

    static Rows rows(const PcmColumns& columns, size_t first, size_t frame, __m256i widen, __m256i pack)
    {
        const size_t bytes = columns.frameBytes;
        __m256i words[4];
        for (size_t source = 0; source < 4; ++source) {
            // For 3-byte samples the upper lane loads 4 * 3 = 12 bytes further on, at frame + 4.
            const uint8_t* samples = columns.sources[first + source] + frame * bytes;
            words[source] = _mm256_shuffle_epi8(
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples))),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + kLaneFrames * bytes)), 1),
                widen);
        }
        // With sources A to D, low01 holds A0 B0 A1 B1 in its lower lane and A4 B4 A5 B5 in its
        // upper. Joining its low halves with low23's gives A0 B0 C0 D0 and A4 B4 C4 D4, which is
        // row 0.
        const __m256i low01 = _mm256_unpacklo_epi32(words[0], words[1]), high01 = _mm256_unpackhi_epi32(words[0], words[1]);
        const __m256i low23 = _mm256_unpacklo_epi32(words[2], words[3]), high23 = _mm256_unpackhi_epi32(words[2], words[3]);
        return {{_mm256_shuffle_epi8(_mm256_unpacklo_epi64(low01, low23), pack),
                 _mm256_shuffle_epi8(_mm256_unpackhi_epi64(low01, low23), pack),
                 _mm256_shuffle_epi8(_mm256_unpacklo_epi64(high01, high23), pack),
                 _mm256_shuffle_epi8(_mm256_unpackhi_epi64(high01, high23), pack)}};
    }

    static void store(const Rows& block, uint8_t* at, size_t stride, size_t exact)
    {
        // Goes through the lower lanes and then the upper, so row 5 is the upper lane of rows[1].
        // Ascending frame order matters when `exact` is 0, as a 16-byte store may spill into the
        // frames after it.
        for (size_t row = 0; row < kFrames; ++row, at += stride) {
            const __m256i rows = block.rows[row % kLaneFrames];
            storeRow(at, row < kLaneFrames ? _mm256_castsi256_si128(rows) : _mm256_extracti128_si256(rows, 1), exact);
        }
    }
};

} // namespace

// Eight frames a pass: with columns.frames at 20 it writes and answers 16, leaving 4 to the
// caller.
size_t transpose(const PcmColumns& columns, uint8_t* destination)
{
    return transposeBlocks<Lanes>(columns, destination);
}

} // namespace pcm::avx2
