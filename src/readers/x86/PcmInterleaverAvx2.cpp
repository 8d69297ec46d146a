#include "readers/x86/PcmInterleaverKernels.h"

#include <immintrin.h>

namespace pcm::avx2 {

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
                bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(window, _mm256_load_si256(reinterpret_cast<const __m256i*>(step->shuffle))));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + chunk * kChunkBytes), bytes);
        }
    }
}

} // namespace pcm::avx2
