#include "readers/x86/PcmInterleaverKernels.h"

#include <smmintrin.h>

namespace pcm::sse41 {

void gather(const PcmGatherPlan& plan, uint8_t* destination)
{
    for (size_t group = 0; group < plan.groups; ++group, destination += plan.groupBytes) {
        const PcmGatherPlan::Step* step = plan.steps;
        for (size_t chunk = 0; chunk < plan.chunks; ++chunk) {
            __m128i bytes = _mm_setzero_si128();
            for (const PcmGatherPlan::Step* end = step + plan.stepsInChunk[chunk]; step != end; ++step) {
                const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step->window + group * step->advance));
                bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(window, _mm_load_si128(reinterpret_cast<const __m128i*>(step->shuffle))));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + chunk * PcmGatherPlan::kLaneBytes), bytes);
        }
    }
}

} // namespace pcm::sse41
