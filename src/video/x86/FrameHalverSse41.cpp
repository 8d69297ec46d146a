#include "video/x86/FrameHalverSse41.h"

#include "video/x86/V210GroupSse41.h"

namespace csc::sse41 {

// 32 source bytes (16 pixels) into 16: from every 8 bytes the bytes 0, 1, 2 and 5.
int halveYuv8Blocks(const uint8_t* source, uint8_t* destination, int sourceWidth)
{
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 5, 8, 9, 10, 13, Z, Z, Z, Z, Z, Z, Z, Z);
    const int blocks = sourceWidth / 16;
    for (int b = 0; b < blocks; ++b) {
        const __m128i lo = _mm_shuffle_epi8(load(source + 32 * b), pick);
        const __m128i hi = _mm_shuffle_epi8(load(source + 32 * b + 16), pick);
        store(destination + 16 * b, _mm_unpacklo_epi64(lo, hi));
    }
    return blocks * 8;
}

// Two source groups (12 pixels) into one destination group: samples Cb0 Y0 Cr0 Y2 | Cb4 Y4 Cr4 Y6
// | Cb8 Y8 Cr8 Y10, that is source samples 0 1 2 5 8 9 10 13 16 17 18 21.
int halveV210Blocks(const uint8_t* source, uint8_t* destination, int sourceWidth)
{
    const __m128i loFromLoA = lanes16(0, 1, 2, 5, -1, -1, -1, -1);
    const __m128i loFromHiA = lanes16(-1, -1, -1, -1, 0, 1, 2, -1);
    const __m128i loFromLoB = lanes16(-1, -1, -1, -1, -1, -1, -1, 1);
    const __m128i hiFromLoB = lanes16(4, 5, 6, -1, -1, -1, -1, -1);
    const __m128i hiFromHiB = lanes16(-1, -1, -1, 1, -1, -1, -1, -1);
    const int blocks = sourceWidth / 12;
    for (int b = 0; b < blocks; ++b) {
        __m128i loA, hiA, loB, hiB;
        unpackGroup(source + 32 * b, loA, hiA);
        unpackGroup(source + 32 * b + 16, loB, hiB);
        const __m128i lo = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(loA, loFromLoA), _mm_shuffle_epi8(hiA, loFromHiA)),
                                        _mm_shuffle_epi8(loB, loFromLoB));
        const __m128i hi = _mm_or_si128(_mm_shuffle_epi8(loB, hiFromLoB), _mm_shuffle_epi8(hiB, hiFromHiB));
        packGroup(destination + 16 * b, lo, hi);
    }
    return blocks * 6;
}

} // namespace csc::sse41
