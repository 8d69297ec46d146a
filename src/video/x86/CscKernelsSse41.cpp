// SSE4.1 kernels of the converter. V210 lines are handled in blocks of 48 pixels (eight groups,
// 128 bytes), seen as a stream of twelve vectors of eight 10-bit samples in line order
// (Cb Y0 Cr Y1 ...), so that every other layout is one pack or unpack of that stream away.

#include "video/x86/CscKernelsSse41.h"
#include "video/x86/V210GroupSse41.h"

namespace csc::sse41 {
namespace {

constexpr int kBlockPixels = 48;
constexpr int kBlockVectors = 12; // 96 samples

void loadV210Block(const uint8_t* p, __m128i s[kBlockVectors])
{
    for (int g = 0; g < 8; g += 2, p += 32, s += 3) {
        __m128i lo0, hi0, lo1, hi1;
        unpackGroup(p, lo0, hi0);
        unpackGroup(p + 16, lo1, hi1);
        s[0] = lo0;
        s[1] = _mm_or_si128(hi0, _mm_slli_si128(lo1, 8));
        s[2] = _mm_or_si128(_mm_srli_si128(lo1, 8), _mm_slli_si128(hi1, 8));
    }
}

void storeV210Block(uint8_t* p, const __m128i s[kBlockVectors])
{
    for (int g = 0; g < 8; g += 2, p += 32, s += 3) {
        packGroup(p, s[0], s[1]);
        packGroup(p + 16, _mm_or_si128(_mm_srli_si128(s[1], 8), _mm_slli_si128(s[2], 8)), _mm_srli_si128(s[2], 8));
    }
}

// Eight 16-bit samples pairs (a, b) reduced by `shift` into sixteen bytes.
__m128i packBytes(__m128i a, __m128i b, int shift)
{
    const __m128i n = _mm_cvtsi32_si128(shift);
    return _mm_packus_epi16(_mm_srl_epi16(a, n), _mm_srl_epi16(b, n));
}

__m128i oddLanes(__m128i a, __m128i b) { return _mm_packus_epi32(_mm_srli_epi32(a, 16), _mm_srli_epi32(b, 16)); }
__m128i evenLanes(__m128i a, __m128i b)
{
    const __m128i mask = _mm_set1_epi32(0xFFFF);
    return _mm_packus_epi32(_mm_and_si128(a, mask), _mm_and_si128(b, mask));
}

int wholeBlocks(int width, int block) { return width / block * block; }

// Runs emit(x, stream) for every whole 48-pixel block of a v210 line; returns the pixels done.
template <typename Emit>
int overV210Blocks(const SourceLine& src, int width, Emit emit)
{
    const int done = wholeBlocks(width, kBlockPixels);
    __m128i s[kBlockVectors];
    for (int x = 0; x < done; x += kBlockPixels) {
        loadV210Block(src.p[0] + x / 6 * 16, s);
        emit(x, s);
    }
    return done;
}

} // namespace

int v210ToUyvy8(const SourceLine& src, const DestinationLine& dst, int width)
{
    return overV210Blocks(src, width, [&](int x, const __m128i* s) {
        for (int i = 0; i < kBlockVectors; i += 2)
            store(dst.p[0] + 2 * x + 8 * i, packBytes(s[i], s[i + 1], 2));
    });
}

int v210ToNv12(const SourceLine& src, const DestinationLine& dst, int width)
{
    return overV210Blocks(src, width, [&](int x, const __m128i* s) {
        for (int i = 0; i < kBlockVectors; i += 4) {
            store(dst.p[0] + x + 4 * i, packBytes(oddLanes(s[i], s[i + 1]), oddLanes(s[i + 2], s[i + 3]), 2));
            if (dst.p[1])
                store(dst.p[1] + x + 4 * i, packBytes(evenLanes(s[i], s[i + 1]), evenLanes(s[i + 2], s[i + 3]), 2));
        }
    });
}

int v210ToTwoPlusEight(const SourceLine& src, const DestinationLine& dst, int width)
{
    const __m128i weights = _mm_setr_epi16(64, 16, 4, 1, 64, 16, 4, 1);
    const __m128i low2 = _mm_set1_epi16(3);
    return overV210Blocks(src, width, [&](int x, const __m128i* s) {
        __m128i rem[6]; // four remainder bytes each, as 32-bit lanes
        for (int i = 0; i < kBlockVectors; i += 2) {
            store(dst.p[1] + 2 * x + 8 * i, packBytes(s[i], s[i + 1], 2));
            rem[i / 2] = _mm_hadd_epi32(_mm_madd_epi16(_mm_and_si128(s[i], low2), weights),
                                        _mm_madd_epi16(_mm_and_si128(s[i + 1], low2), weights));
        }
        uint8_t* r = dst.p[0] + x / 2;
        const __m128i r45 = _mm_packs_epi32(rem[4], rem[5]);
        store(r, _mm_packus_epi16(_mm_packs_epi32(rem[0], rem[1]), _mm_packs_epi32(rem[2], rem[3])));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(r + 16), _mm_packus_epi16(r45, r45));
    });
}

int uyvy8ToV210(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, kBlockPixels);
    const __m128i zero = _mm_setzero_si128();
    __m128i s[kBlockVectors];
    for (int x = 0; x < done; x += kBlockPixels) {
        for (int i = 0; i < kBlockVectors; i += 2) {
            const __m128i v = load(src.p[0] + 2 * x + 8 * i);
            s[i] = _mm_slli_epi16(_mm_unpacklo_epi8(v, zero), 2);
            s[i + 1] = _mm_slli_epi16(_mm_unpackhi_epi8(v, zero), 2);
        }
        storeV210Block(dst.p[0] + x / 6 * 16, s);
    }
    return done;
}

int uyvy16ToV210(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, kBlockPixels);
    __m128i s[kBlockVectors];
    for (int x = 0; x < done; x += kBlockPixels) {
        for (int i = 0; i < kBlockVectors; ++i)
            s[i] = _mm_srli_epi16(load(src.p[0] + 4 * x + 16 * i), 6);
        storeV210Block(dst.p[0] + x / 6 * 16, s);
    }
    return done;
}

int uyvy8ToNv12(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, 16);
    const __m128i low = _mm_set1_epi16(0x00FF);
    for (int x = 0; x < done; x += 16) {
        const __m128i a = load(src.p[0] + 2 * x);
        const __m128i b = load(src.p[0] + 2 * x + 16);
        store(dst.p[0] + x, packBytes(a, b, 8));
        if (dst.p[1])
            store(dst.p[1] + x, _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
    }
    return done;
}

int uyvy8ToUyvy16(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, 8);
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < done; x += 8) {
        const __m128i v = load(src.p[0] + 2 * x);
        store(dst.p[0] + 4 * x, _mm_unpacklo_epi8(zero, v));
        store(dst.p[0] + 4 * x + 16, _mm_unpackhi_epi8(zero, v));
    }
    return done;
}

int uyvy16ToUyvy8(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, 8);
    for (int x = 0; x < done; x += 8)
        store(dst.p[0] + 2 * x, packBytes(load(src.p[0] + 4 * x), load(src.p[0] + 4 * x + 16), 8));
    return done;
}

int uyvy8ToPlanar16(const SourceLine& src, const DestinationLine& dst, int width)
{
    const int done = wholeBlocks(width, 16);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0x00FF);
    for (int x = 0; x < done; x += 16) {
        const __m128i a = load(src.p[0] + 2 * x);
        const __m128i b = load(src.p[0] + 2 * x + 16);
        const __m128i y = packBytes(a, b, 8);
        store(dst.p[0] + 2 * x, _mm_unpacklo_epi8(zero, y));
        store(dst.p[0] + 2 * x + 16, _mm_unpackhi_epi8(zero, y));
        const __m128i c = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)); // Cb Cr Cb Cr ...
        store(dst.p[1] + x, _mm_slli_epi16(c, 8));
        store(dst.p[2] + x, _mm_andnot_si128(low, c));
    }
    return done;
}

size_t transformWords(WordOp op, const uint8_t* src, uint8_t* dst, size_t words)
{
    const __m128i swap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const bool inBe = op != WordOp::Rgb10LeToR210;
    const bool outBe = op != WordOp::R210ToRgb10Le;
    const bool left = op == WordOp::R210ToDpx10 || op == WordOp::R210ToRgb10Le;
    const size_t done = words / 4 * 4;
    for (size_t i = 0; i < done; i += 4) {
        __m128i v = load(src + 4 * i);
        if (inBe)
            v = _mm_shuffle_epi8(v, swap);
        v = left ? _mm_slli_epi32(v, 2) : _mm_srli_epi32(v, 2);
        if (outBe)
            v = _mm_shuffle_epi8(v, swap);
        store(dst + 4 * i, v);
    }
    return done;
}

size_t swapBytes64(uint8_t* buffer, size_t units)
{
    const __m128i swap = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const size_t done = units / 2 * 2;
    for (size_t i = 0; i < done; i += 2)
        store(buffer + 8 * i, _mm_shuffle_epi8(load(buffer + 8 * i), swap));
    return done;
}

} // namespace csc::sse41
