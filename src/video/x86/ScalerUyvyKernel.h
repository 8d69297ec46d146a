#pragma once
// The body of the vector scaler of 8-bit units (UYVY groups of four bytes, Cb Cr pairs, plane
// samples), included by one file per instruction set (internal linkage, so the forms never mix).
// As the v210 scaler (ScalerV210Kernel.h): each source line is blended horizontally once into
// 16-bit sums left x (128 - wx) + right x wx (at most 255 x 128, exact) and kept while
// consecutive output lines use it; an output line blends two such lines vertically with a 16-bit
// multiply-add into exact 32-bit sums and shifts by 14, as scalerBlend does. UYVY pictures with
// fewer output lines than source lines, whose output lines seldom share a source line, are blended
// the other way round, as scalerBlend writes it: two source lines vertically into 16-bit sums,
// then those horizontally, once an output line instead of once for each of its two source lines;
// both orders give the same exact sums.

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

// The multiply-add weights of a tap, (128 - w, w) in each 32-bit lane.
int32_t tapWeights(const ScalerTap& tap)
{
    return int32_t(uint32_t(tap.weight) << 16 | uint32_t(128 - tap.weight));
}

// Four 32-bit sums of one group whose neighbour is the next group: its eight bytes (left, then
// right) are loaded at once and each left byte paired with its right one as 16-bit words.
__m128i blendAdjacentGroups(const uint8_t* line, const ScalerTap& tap)
{
    const __m128i pairLeftRight = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 4 * tap.index));
    return _mm_madd_epi16(_mm_shuffle_epi8(bytes, pairLeftRight), _mm_set1_epi32(tapWeights(tap)));
}

// How many of the first taps have the next source group as their neighbour: the taps are in
// order and only the last source group is its own neighbour.
int adjacentTaps(const std::vector<ScalerTap>& taps)
{
    int adjacent = 0;
    while (adjacent < int(taps.size()) && taps[adjacent].next == taps[adjacent].index + 1)
        ++adjacent;
    return adjacent;
}

// Horizontal sums of `groups` output groups, four 16-bit sums each; the first `adjacent` groups
// read both neighbours with one load, which stays within the line.
void blendUyvyLine(const uint8_t* line, const ScalerTap* taps, int adjacent, int groups, int16_t* sums)
{
    int j = 0;
    for (; j + 2 <= adjacent; j += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * j),
                         _mm_packs_epi32(blendAdjacentGroups(line, taps[j]), blendAdjacentGroups(line, taps[j + 1])));
    const __m128i zero = _mm_setzero_si128();
    for (; j < groups; ++j) {
        const ScalerTap& a = taps[j];
        const __m128i pairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(groupBytes(line, a.index), groupBytes(line, a.next)), zero);
        const __m128i four = _mm_packs_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(tapWeights(a))), zero);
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

// Asks for the cache lines of `bytes` bytes from `line` ahead of their use: the source lines of
// the next output line are asked for while this one is made, as a field's lines lie two pitches
// apart, past what the hardware prefetches on its own.
void prefetchLine(const uint8_t* line, ptrdiff_t bytes)
{
    for (ptrdiff_t offset = 0; offset < bytes; offset += 64)
        _mm_prefetch(reinterpret_cast<const char*>(line + offset), _MM_HINT_NTA);
}

// The 16-bit sums top x (128 - wy) + below x wy of `count` bytes of two source lines, sixteen bytes
// at a time where AVX2 is built, then eight.
void blendLinesVertically(const uint8_t* top, const uint8_t* below, ptrdiff_t count, int wy, int16_t* sums)
{
    ptrdiff_t i = 0;
#if defined(__AVX2__)
    const __m256i wTop16 = _mm256_set1_epi16(int16_t(128 - wy)), wBelow16 = _mm256_set1_epi16(int16_t(wy));
    for (; i + 16 <= count; i += 16) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i),
                            _mm256_add_epi16(_mm256_mullo_epi16(t, wTop16), _mm256_mullo_epi16(b, wBelow16)));
    }
#endif
    const __m128i wTop = _mm_set1_epi16(int16_t(128 - wy)), wBelow = _mm_set1_epi16(int16_t(wy));
    for (; i + 8 <= count; i += 8) {
        const __m128i t = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + i)));
        const __m128i b = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i),
                         _mm_add_epi16(_mm_mullo_epi16(t, wTop), _mm_mullo_epi16(b, wBelow)));
    }
    for (; i < count; ++i)
        sums[i] = int16_t(top[i] * (128 - wy) + below[i] * wy);
}

// Four 32-bit sums of one group of vertical sums whose neighbour is the next group: its eight
// sums (left, then right) are loaded at once and paired left with right.
__m128i blendAdjacentSums(const int16_t* sums, const ScalerTap& tap)
{
    const __m128i pairLeftRight = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * tap.index));
    return _mm_madd_epi16(_mm_shuffle_epi8(eight, pairLeftRight), _mm_set1_epi32(tapWeights(tap)));
}

// One output line of `groups` UYVY groups from the vertical sums of its source lines; the first
// `adjacent` groups load both neighbours at once.
void writeUyvyLineFromSums(const int16_t* sums, const ScalerTap* taps, int adjacent, int groups, uint8_t* out)
{
    int j = 0;
    for (; j + 2 <= adjacent; j += 2) {
        const __m128i a = _mm_srai_epi32(blendAdjacentSums(sums, taps[j]), 14);
        const __m128i b = _mm_srai_epi32(blendAdjacentSums(sums, taps[j + 1]), 14);
        const __m128i words = _mm_packs_epi32(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * j), _mm_packus_epi16(words, words));
    }
    for (; j < groups; ++j) {
        const ScalerTap& tap = taps[j];
        for (int k = 0; k < 4; ++k)
            out[4 * j + k] =
                uint8_t((sums[4 * tap.index + k] * (128 - tap.weight) + sums[4 * tap.next + k] * tap.weight) >> 14);
    }
}

// Lines firstLine .. endLine - 1 of the scaler of `bytes`-byte units (1, 2 or 4), every unit of
// every line.
void scaleByteUnitLines(const uint8_t* source, uint8_t* destination, int srcGroups, int dstGroups, int hstep,
                        int sourceHeight, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch, int firstLine,
                        int endLine, int bytes)
{
    if (dstGroups <= 0 || srcGroups <= 0 || firstLine >= endLine)
        return;
    std::vector<ScalerTap> taps(dstGroups);
    for (int j = 0; j < dstGroups; ++j)
        taps[j] = scalerTapAt(j, hstep, srcGroups);
    const int adjacent = adjacentTaps(taps);
    const auto blend = [&](const uint8_t* line, int16_t* sums) {
        if (bytes == 4)
            blendUyvyLine(line, taps.data(), adjacent, dstGroups, sums);
        else if (bytes == 2)
            blendUnitLine<2>(line, taps.data(), dstGroups, sums);
        else
            blendUnitLine<1>(line, taps.data(), dstGroups, sums);
    };
    const size_t count = size_t(dstGroups) * size_t(bytes);
    const ptrdiff_t sourceBytes = ptrdiff_t(srcGroups) * bytes;
    const auto prefetchSourceOf = [&](int i, auto&& wanted) {
        if (i < endLine) {
            const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
            for (int line : {ty.index, ty.next})
                if (wanted(line))
                    prefetchLine(source + line * sourcePitch, sourceBytes);
        }
    };
    if (bytes == 4 && vstep > 65536) {
        std::vector<int16_t> vertical(static_cast<size_t>(sourceBytes));
        for (int i = firstLine; i < endLine; ++i) {
            const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
            blendLinesVertically(source + ty.index * sourcePitch, source + ty.next * sourcePitch, sourceBytes,
                                 ty.weight, vertical.data());
            prefetchSourceOf(i + 1, [](int) { return true; });
            writeUyvyLineFromSums(vertical.data(), taps.data(), adjacent, dstGroups, destination + i * destinationPitch);
        }
        return;
    }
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
            blend(source + line * sourcePitch, sums[k].data());
            held[k] = line;
        }
        writeUnitLine(blended(ty.index), blended(ty.next), int(count), ty.weight, destination + i * destinationPitch);
        prefetchSourceOf(i + 1, [&](int line) { return !blended(line); });
    }
}

} // namespace
