#pragma once
// The body of the vector scalers into v210 (from v210, and from the 16-bit planes of the DV
// 100 Mb/s decoder), included by one file per instruction set (its functions have internal
// linkage there, so the forms never mix). Exact integer arithmetic in another order than the
// scalar line, with the same results, since every product and sum is exact:
//  1. a source line is brought into signed 16-bit samples in pair order (Cb Y Cr Y) and blended
//     horizontally into 32-bit sums left x (128 - wx) + right x wx, four per output pair; each
//     line is blended once and kept while consecutive output lines use it;
//  2. an output line blends the sums of its two source lines vertically with (128 - wy) and wy
//     and shifts by 14, as scalerBlend does, then clamps to 0..1023; an output line that sits on
//     a source line (wy 0) shifts that line's sums by 7 as they are made, the same value;
//  3. whole groups of three pairs are packed; the two words that pairs share keep the
//     destination's top bits, the words a pair fills alone get top bits 0.

#include "video/ScalerTaps.h"
#include "video/x86/V210GroupSse41.h"
#include "video/x86/V210Unpack.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using namespace csc::sse41;

// The samples of the first `pairs` pairs of a line, 10-bit in 16-bit lanes (whole groups are
// read, and no more: a v210 line always holds the whole group of its last pixel).
void unpackV210Line(const uint8_t* line, int pairs, int16_t* samples)
{
    const int groups = (pairs + 2) / 3;
    int g = 0;
#if defined(__AVX2__)
    for (; g + 4 <= groups; g += 4) {
        __m256i v[3];
        unpackV210Samples48(line + 16 * g, v);
        for (int k = 0; k < 3; ++k)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + 12 * g + 16 * k), _mm256_srli_epi16(v[k], 6));
    }
#endif
    for (; g + 2 <= groups; g += 2) {
        __m128i v[3];
        unpackV210Samples24(line + 16 * g, v);
        for (int k = 0; k < 3; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + 12 * g + 8 * k), _mm_srli_epi16(v[k], 6));
    }
    for (; g < groups; ++g) {
        __m128i lo, hi;
        unpackGroup(line + 16 * g, lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + 12 * g), lo);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + 12 * g + 8), hi);
    }
}

// Pairs 0 .. pairs - 1 of three planes of 16-bit samples (chroma planes half as wide as luma).
void interleavePlanes(const int16_t* luma, const int16_t* cr, const int16_t* cb, int pairs, int16_t* samples)
{
    auto load16 = [](const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto store16 = [](int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    int p = 0;
    for (; p + 8 <= pairs; p += 8) {
        const __m128i lo = _mm_unpacklo_epi16(load16(cb + p), load16(cr + p)); // Cb Cr of pairs 0-3
        const __m128i hi = _mm_unpackhi_epi16(load16(cb + p), load16(cr + p));
        const __m128i y0 = load16(luma + 2 * p), y1 = load16(luma + 2 * p + 8);
        int16_t* out = samples + 4 * p;
        store16(out, _mm_unpacklo_epi16(lo, y0));
        store16(out + 8, _mm_unpackhi_epi16(lo, y0));
        store16(out + 16, _mm_unpacklo_epi16(hi, y1));
        store16(out + 24, _mm_unpackhi_epi16(hi, y1));
    }
    for (; p < pairs; ++p) {
        int16_t* out = samples + 4 * p;
        out[0] = cb[p];
        out[1] = luma[2 * p];
        out[2] = cr[p];
        out[3] = luma[2 * p + 1];
    }
}

__m128i loadFour(const int16_t* samples, int pair)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + 4 * pair));
}

// An output pair's source pairs and the 16-bit weights (128 - wx, wx) of a multiply-add.
struct PairTap {
    int32_t index, next;
    int32_t weights;
};

PairTap pairTap(const ScalerTap& t)
{
    return {t.index, t.next, int32_t(uint32_t(t.weight) << 16 | uint32_t(128 - t.weight))};
}

__m128i weightsOf(const PairTap& t) { return _mm_set1_epi32(t.weights); }

// Horizontal sums of `pairs` output pairs (a multiple of 3) with the taps `taps`.
void blendHorizontally(const int16_t* samples, const PairTap* taps, int pairs, int32_t* sums)
{
    int j = 0;
#if defined(__AVX2__)
    for (; j + 1 < pairs; j += 2) {
        const PairTap& a = taps[j];
        const PairTap& b = taps[j + 1];
        const __m256i mixed = _mm256_setr_m128i(_mm_unpacklo_epi16(loadFour(samples, a.index), loadFour(samples, a.next)),
                                                _mm_unpacklo_epi16(loadFour(samples, b.index), loadFour(samples, b.next)));
        const __m256i weights = _mm256_setr_m128i(weightsOf(a), weightsOf(b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 4 * j), _mm256_madd_epi16(mixed, weights));
    }
#endif
    for (; j < pairs; ++j) {
        const PairTap& t = taps[j];
        const __m128i mixed = _mm_unpacklo_epi16(loadFour(samples, t.index), loadFour(samples, t.next));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * j), _mm_madd_epi16(mixed, weightsOf(t)));
    }
}

const __m128i kTenBits = _mm_set1_epi16(1023);

// Eight output samples from the sums of the line above and below, clamped to 0..1023.
__m128i blendVertically(const int32_t* top, const int32_t* below, int wy)
{
#if defined(__AVX2__)
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below));
    const __m256i mixed = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(t, _mm256_set1_epi32(128 - wy)), _mm256_mullo_epi32(b, _mm256_set1_epi32(wy))),
        14);
    return _mm_min_epu16(_mm_packus_epi32(_mm256_castsi256_si128(mixed), _mm256_extracti128_si256(mixed, 1)), kTenBits);
#else
    auto four = [&](int k) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + k));
        return _mm_srai_epi32(
            _mm_add_epi32(_mm_mullo_epi32(t, _mm_set1_epi32(128 - wy)), _mm_mullo_epi32(b, _mm_set1_epi32(wy))), 14);
    };
    return _mm_min_epu16(_mm_packus_epi32(four(0), four(4)), kTenBits);
#endif
}

// Eight output samples of output pairs taps[0] and taps[1] of a line that sits on the source
// line `samples`: its horizontal sums shifted by 7 and clamped to 0..1023.
__m128i blendOnLine(const int16_t* samples, const PairTap* taps)
{
    auto four = [&](const PairTap& t) {
        const __m128i mixed = _mm_unpacklo_epi16(loadFour(samples, t.index), loadFour(samples, t.next));
        return _mm_srai_epi32(_mm_madd_epi16(mixed, weightsOf(t)), 7);
    };
    return _mm_min_epu16(_mm_packus_epi32(four(taps[0]), four(taps[1])), kTenBits);
}

// Samples 0-7 (lo) and 8-11 (hi) into one group whose shared words keep their top bits.
inline void storeGroup(const GroupShuffles& s, uint8_t* out, __m128i lo, __m128i hi)
{
    const __m128i sharedTop = _mm_setr_epi32(0, int32_t(0xC0000000u), int32_t(0xC0000000u), 0);
    const __m128i kept = _mm_and_si128(load(out), sharedTop);
    const __m128i f0 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field0Lo), _mm_shuffle_epi8(hi, s.field0Hi));
    const __m128i f1 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field1Lo), _mm_shuffle_epi8(hi, s.field1Hi));
    const __m128i f2 = _mm_or_si128(_mm_shuffle_epi8(lo, s.field2Lo), _mm_shuffle_epi8(hi, s.field2Hi));
    store(out, _mm_or_si128(_mm_or_si128(f0, kept), _mm_or_si128(_mm_slli_epi32(f1, 10), _mm_slli_epi32(f2, 20))));
}

// One output line: whole groups, of which eight(k) gives samples 8k to 8k + 7 (k up to one past
// the last whole group's samples).
template <typename Eight>
void writeV210Groups(const Eight& eight, int groups, uint8_t* out)
{
    const GroupShuffles& s = shuffles();
    int g = 0;
    for (int k = 0; g + 2 <= groups; g += 2, k += 3, out += 32) {
        const __m128i s0 = eight(k), s1 = eight(k + 1), s2 = eight(k + 2);
        storeGroup(s, out, s0, s1);
        storeGroup(s, out + 16, _mm_alignr_epi8(s2, s1, 8), _mm_srli_si128(s2, 8));
    }
    if (g < groups)
        storeGroup(s, out, eight(3 * g / 2), eight(3 * g / 2 + 1));
}

// Lines firstLine .. endLine - 1, whole groups of three output pairs each, from source lines of
// `srcPairs` pairs that unpackLine(line, samples) brings into pair order; returns the pairs done
// a line.
template <typename UnpackLine>
int scalePairsToV210(const UnpackLine& unpackLine, int srcPairs, int sourceHeight, int destinationWidth, int hstep,
                     int vstep, uint8_t* destination, ptrdiff_t destinationPitch, int firstLine, int endLine)
{
    const int groups = destinationWidth / 2 / 3;
    if (groups == 0 || firstLine >= endLine)
        return 0;
    const int pairs = 3 * groups;
    // One tap more than the pairs, for the eight samples that end a lone last group.
    std::vector<PairTap> taps(size_t(pairs) + 1, PairTap{0, 0, 128});
    for (int j = 0; j < pairs; ++j)
        taps[j] = pairTap(scalerTapAt(j, hstep, srcPairs));
    std::vector<int16_t> samples(size_t(srcPairs + 2) / 3 * 12);
    // Two blended source lines, and the source line each holds (-1: none yet).
    std::vector<int32_t> sums[2] = {std::vector<int32_t>(size_t(pairs) * 4 + 4), std::vector<int32_t>(size_t(pairs) * 4 + 4)};
    int held[2] = {-1, -1};
    auto blended = [&](int line) -> const int32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == line)
                return sums[k].data();
        return nullptr;
    };
    for (int i = firstLine; i < endLine; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
        uint8_t* out = destination + i * destinationPitch;
        if (ty.weight == 0) {
            unpackLine(ty.index, samples.data());
            writeV210Groups([&](int k) { return blendOnLine(samples.data(), taps.data() + 2 * k); }, groups, out);
            continue;
        }
        for (int line : {ty.index, ty.next}) {
            if (blended(line))
                continue;
            // Replace the held line that this output line does not use.
            const int k = held[0] == ty.index || held[0] == ty.next ? 1 : 0;
            unpackLine(line, samples.data());
            blendHorizontally(samples.data(), taps.data(), pairs, sums[k].data());
            held[k] = line;
        }
        const int32_t* top = blended(ty.index);
        const int32_t* below = blended(ty.next);
        writeV210Groups([&](int k) { return blendVertically(top + 8 * k, below + 8 * k, ty.weight); }, groups, out);
    }
    return pairs;
}

int scaleV210Groups(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                    int destinationWidth, int hstep, int vstep, ptrdiff_t sourcePitch, ptrdiff_t destinationPitch,
                    int firstLine, int endLine)
{
    const int srcPairs = sourceWidth / 2;
    return scalePairsToV210(
        [&](int line, int16_t* samples) { unpackV210Line(source + line * sourcePitch, srcPairs, samples); }, srcPairs,
        sourceHeight, destinationWidth, hstep, vstep, destination, destinationPitch, firstLine, endLine);
}

int scaleDv100Groups(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                     int sourceWidth, int sourceHeight, int destinationWidth, int hstep, int vstep,
                     ptrdiff_t lumaStride, ptrdiff_t chromaStride, ptrdiff_t destinationPitch, int firstLine,
                     int endLine)
{
    const int srcPairs = sourceWidth / 2;
    auto line = [](const int16_t* plane, ptrdiff_t stride, int y) {
        return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(plane) + y * stride);
    };
    return scalePairsToV210(
        [&](int y, int16_t* samples) {
            interleavePlanes(line(luma, lumaStride, y), line(chromaR, chromaStride, y), line(chromaB, chromaStride, y),
                             srcPairs, samples);
        },
        srcPairs, sourceHeight, destinationWidth, hstep, vstep, destination, destinationPitch, firstLine, endLine);
}

} // namespace
