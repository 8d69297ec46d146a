#include "video/x86/ScalerSse41.h"

#include "video/ScalerTaps.h"
#include "video/x86/ScalerV210Kernel.h"

#include <cstring>
#include <immintrin.h>

namespace csc::sse41 {

void scaleUyvyLine(const uint8_t* top, const uint8_t* below, uint8_t* out, int dstGroups, int hstep, int srcGroups,
                   int wy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightTop = _mm_set1_epi16(int16_t(128 - wy));
    const __m128i weightBelow = _mm_set1_epi16(int16_t(wy));
    auto group = [](const uint8_t* line, int g) {
        int32_t v;
        std::memcpy(&v, line + 4 * g, 4);
        return v;
    };
    for (int j = 0; j < dstGroups; ++j) {
        const ScalerTap t = scalerTapAt(j, hstep, srcGroups);
        // Bytes of a00 a01 | a10 a11 as 16-bit lanes.
        const __m128i v = _mm_setr_epi32(group(top, t.index), group(top, t.next), group(below, t.index),
                                         group(below, t.next));
        const __m128i rows = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), weightTop),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), weightBelow));
        const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8)); // (left, right) per byte
        const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32((t.weight << 16) | (128 - t.weight)));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(sums, 14), zero), zero);
        const int32_t result = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + 4 * j, &result, 4);
    }
}

int scaleV210Band(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight, int destinationWidth,
                  int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine, int endLine)
{
    return scaleV210Groups(source, destination, sourceWidth, sourceHeight, destinationWidth, hstep, vstep, sourcePitch,
                           destinationPitch, firstLine, endLine);
}

} // namespace csc::sse41
