#pragma once
// v210 samples gathered with byte shuffles, for the files built for SSE4.1 or AVX2 (internal
// linkage, so the forms never mix). Sample i of a line lies at bit b = 32 (i / 3) + 10 (i % 3):
// the 16-bit unit at byte b / 8 holds it at bit b % 8 (0, 2, 4 or 6). A multiply by
// 2^(6 - b % 8) lifts it to bits 6-15 and a mask drops its neighbours, so eight samples take a
// shuffle, a multiply and an AND, aligned high as the 16-bit layouts hold them.
// Every 32 bytes (24 samples) are three vectors of eight, read from bytes 0, 8 and 16.

#include <cstdint>
#include <immintrin.h>

namespace {

struct V210Lanes {
    alignas(16) int8_t shuffle[3][16];
    alignas(16) int16_t multiplier[3][8];
};

constexpr V210Lanes makeV210Lanes()
{
    V210Lanes lanes{};
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 8; ++k) {
            const int i = 8 * v + k;
            const int bit = 32 * (i / 3) + 10 * (i % 3);
            const int byte = bit / 8 - 8 * v;
            lanes.shuffle[v][2 * k] = static_cast<int8_t>(byte);
            lanes.shuffle[v][2 * k + 1] = static_cast<int8_t>(byte + 1);
            lanes.multiplier[v][k] = static_cast<int16_t>(1 << (6 - bit % 8));
        }
    return lanes;
}

constexpr V210Lanes kV210Lanes = makeV210Lanes();

inline __m128i v210Shuffle(int v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kV210Lanes.shuffle[v])); }
inline __m128i v210Multiplier(int v)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kV210Lanes.multiplier[v]));
}

// 24 samples from 32 bytes of a line, aligned high.
inline void unpackV210Samples24(const uint8_t* p, __m128i out[3])
{
    const __m128i mask = _mm_set1_epi16(int16_t(0xFFC0));
    for (int v = 0; v < 3; ++v) {
        const __m128i units = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * v)), v210Shuffle(v));
        out[v] = _mm_and_si128(_mm_mullo_epi16(units, v210Multiplier(v)), mask);
    }
}

#if defined(__AVX2__)
// 48 samples from 64 bytes of a line, aligned high: vectors of samples 0-15, 16-31, 32-47.
inline void unpackV210Samples48(const uint8_t* p, __m256i out[3])
{
    const __m256i mask = _mm256_set1_epi16(int16_t(0xFFC0));
    static constexpr int kOffsets[3][2] = {{0, 8}, {16, 32}, {40, 48}};
    static constexpr int kLanes[3][2] = {{0, 1}, {2, 0}, {1, 2}};
    for (int v = 0; v < 3; ++v) {
        const __m256i bytes =
            _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + kOffsets[v][0])),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + kOffsets[v][1])));
        const __m256i shuffle = _mm256_setr_m128i(v210Shuffle(kLanes[v][0]), v210Shuffle(kLanes[v][1]));
        const __m256i multiplier = _mm256_setr_m128i(v210Multiplier(kLanes[v][0]), v210Multiplier(kLanes[v][1]));
        out[v] = _mm256_and_si256(_mm256_mullo_epi16(_mm256_shuffle_epi8(bytes, shuffle), multiplier), mask);
    }
}
#endif

} // namespace
