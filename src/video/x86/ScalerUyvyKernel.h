#pragma once
// The body of the vector scaler of 8-bit units (UYVY groups of four bytes, Cb Cr pairs, plane
// samples), included by one file per instruction set (internal linkage, so the forms never mix).
// As the v210 scaler (ScalerV210Kernel.h): each source line is blended horizontally once into
// 16-bit sums left x (128 - wx) + right x wx (at most 255 x 128, exact) and kept while
// consecutive output lines use it; an output line blends two such lines vertically with a 16-bit
// multiply-add into exact 32-bit sums and shifts by 14, as scalerBlend does.

#include "video/ScalerTaps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <vector>

namespace {

__m128i groupBytes(const uint8_t* line, int group)
{
    int32_t v;
    std::memcpy(&v, line + 4 * group, 4);
    return _mm_cvtsi32_si128(v);
}

// Horizontal sums of `groups` output groups, four 16-bit sums each.
void blendUyvyLine(const uint8_t* line, const ScalerTap* taps, int groups, int16_t* sums)
{
    const __m128i zero = _mm_setzero_si128();
    int j = 0;
    for (; j + 2 <= groups; j += 2) {
        // Bytes of (left, right) of two groups, interleaved so that a multiply-add pairs them.
        const ScalerTap& a = taps[j];
        const ScalerTap& b = taps[j + 1];
        const __m128i pairsA = _mm_unpacklo_epi8(_mm_unpacklo_epi8(groupBytes(line, a.index), groupBytes(line, a.next)), zero);
        const __m128i pairsB = _mm_unpacklo_epi8(_mm_unpacklo_epi8(groupBytes(line, b.index), groupBytes(line, b.next)), zero);
        const __m128i wa = _mm_set1_epi32(int32_t(uint32_t(a.weight) << 16 | uint32_t(128 - a.weight)));
        const __m128i wb = _mm_set1_epi32(int32_t(uint32_t(b.weight) << 16 | uint32_t(128 - b.weight)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * j),
                         _mm_packs_epi32(_mm_madd_epi16(pairsA, wa), _mm_madd_epi16(pairsB, wb)));
    }
    for (; j < groups; ++j) {
        const ScalerTap& a = taps[j];
        const __m128i pairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(groupBytes(line, a.index), groupBytes(line, a.next)), zero);
        const __m128i w = _mm_set1_epi32(int32_t(uint32_t(a.weight) << 16 | uint32_t(128 - a.weight)));
        const __m128i four = _mm_packs_epi32(_mm_madd_epi16(pairs, w), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sums + 4 * j), four);
    }
}

// Horizontal sums of `units` output units of `Bytes` bytes (one or two) each, from plain loads,
// which measured faster than AVX2 gathers of the taps' samples.
template <int Bytes>
void blendUnitLine(const uint8_t* line, const ScalerTap* taps, int units, int16_t* sums)
{
    for (int j = 0; j < units; ++j) {
        const uint8_t* left = line + taps[j].index * Bytes;
        const uint8_t* right = line + taps[j].next * Bytes;
        const int w = taps[j].weight;
        for (int k = 0; k < Bytes; ++k)
            sums[j * Bytes + k] = int16_t(left[k] * (128 - w) + right[k] * w);
    }
}

// One output line from the sums of its two source lines: `count` bytes.
void writeUnitLine(const int16_t* top, const int16_t* below, int count, int wy, uint8_t* out)
{
    int i = 0;
#if defined(__AVX2__)
    const __m256i w8 = _mm256_set1_epi32(int32_t(uint32_t(wy) << 16 | uint32_t(128 - wy)));
    for (; i + 16 <= count; i += 16) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + i));
        const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), w8), 14);
        const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), w8), 14);
        const __m256i words = _mm256_packs_epi32(lo, hi); // in order within each half
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
#endif
    const __m128i w = _mm_set1_epi32(int32_t(uint32_t(wy) << 16 | uint32_t(128 - wy)));
    for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + i));
        const __m128i sums = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), 14);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sums, sums), sums);
        const int32_t v = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + i, &v, 4);
    }
    for (; i < count; ++i)
        out[i] = uint8_t((top[i] * (128 - wy) + below[i] * wy) >> 14);
}

// Lines firstLine .. endLine - 1 of the scaler of `bytes`-byte units (1, 2 or 4), every unit of
// every line.
void scaleByteUnitLines(const uint8_t* source, uint8_t* destination, int srcGroups, int dstGroups, int hstep,
                        int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                        int endLine, int bytes)
{
    const auto blend = bytes == 4 ? blendUyvyLine : bytes == 2 ? blendUnitLine<2> : blendUnitLine<1>;
    if (dstGroups <= 0 || srcGroups <= 0 || firstLine >= endLine)
        return;
    std::vector<ScalerTap> taps(dstGroups);
    for (int j = 0; j < dstGroups; ++j)
        taps[j] = scalerTapAt(j, hstep, srcGroups);
    const size_t count = size_t(dstGroups) * size_t(bytes);
    std::vector<int16_t> sums[2] = {std::vector<int16_t>(count), std::vector<int16_t>(count)};
    int held[2] = {-1, -1};
    auto blended = [&](int line) -> const int16_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == line)
                return sums[k].data();
        return nullptr;
    };
    for (int i = firstLine; i < endLine; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
        for (int line : {ty.index, ty.next}) {
            if (blended(line))
                continue;
            const int k = held[0] == ty.index || held[0] == ty.next ? 1 : 0; // the one not used now
            blend(source + line * sourcePitch, taps.data(), dstGroups, sums[k].data());
            held[k] = line;
        }
        writeUnitLine(blended(ty.index), blended(ty.next), int(count), ty.weight, destination + i * destinationPitch);
    }
}

} // namespace
