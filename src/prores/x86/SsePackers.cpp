// SSE4.1 twins of the scalar reference packers (ScalarPackers.cpp), byte for byte the same
// output. A line is loaded as units of eight pixels: the luma of the eight pixels and their
// four chroma pairs interleaved (Cb0 Cr0 Cb1 Cr1 Cb2 Cr2 Cb3 Cr3), 16-bit lanes. A full-size line
// is two units, a half-width line one, a quarter-width line half a unit; the format writer turns
// the units into its layout. Eighth-width members stay scalar.

#include "prores/OutputPackers.h"
#include "prores/PackedRowConverter.h"
#include "prores/RoundToNearest.h"

#include <smmintrin.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace {

struct Units {
    __m128i luma[2];
    __m128i chroma[2];
};

__m128i load16(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i load8(const int16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
__m128i load4(const int16_t* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return _mm_cvtsi32_si128(v);
}

template <int H> __m128i loadRow(const int16_t* p)
{
    if constexpr (H == 0)
        return load16(p);
    else if constexpr (H == 1)
        return load8(p);
    else
        return load4(p);
}

// 4:2:2 blocks at scale (H, V), H at most 2.
template <int H, int V> Units load422(const int16_t* blocks, int y)
{
    constexpr int w = 8 >> H, bh = 8 >> V, block = w * bh;
    const int half = y >= bh ? 1 : 0;
    const int16_t* luma = blocks + 2 * half * block + (y - half * bh) * w;
    const int16_t* cb = blocks + (4 + 2 * half) * block + (y - half * bh) * w;
    const __m128i left = loadRow<H>(luma), right = loadRow<H>(luma + block);
    const __m128i b = loadRow<H>(cb), r = loadRow<H>(cb + block);
    Units u;
    if constexpr (H == 0) {
        u.luma[0] = left;
        u.luma[1] = right;
    } else if constexpr (H == 1) {
        u.luma[0] = u.luma[1] = _mm_unpacklo_epi64(left, right);
    } else {
        u.luma[0] = u.luma[1] = _mm_unpacklo_epi32(left, right);
    }
    u.chroma[0] = _mm_unpacklo_epi16(b, r);
    u.chroma[1] = H == 0 ? _mm_unpackhi_epi16(b, r) : u.chroma[0];
    return u;
}

// 4:4:4 blocks at scale (H, V), H at most 2; each pixel pair keeps the chroma of its left pixel.
template <int H, int V> Units load444(const int16_t* blocks, int y)
{
    constexpr int w = 8 >> H, bh = 8 >> V, block = w * bh;
    const int half = y >= bh ? 1 : 0, r = y - half * bh;
    // Per side: the line's luma, and its Cb Cr pairs interleaved (Cb0 Cr0 Cb1 Cr1 ...).
    __m128i luma[2], pairsLo[2], pairsHi[2];
    for (int side = 0; side < 2; ++side) {
        luma[side] = loadRow<H>(blocks + (2 * half + side) * block + r * w);
        const int16_t* cb = blocks + (4 + 2 * (2 * side + half)) * block + r * w;
        const __m128i b = loadRow<H>(cb), c = loadRow<H>(cb + block);
        pairsLo[side] = _mm_unpacklo_epi16(b, c);
        pairsHi[side] = _mm_unpackhi_epi16(b, c);
    }
    // The even columns' pairs are every second 32-bit lane.
    auto even = [](__m128i lo, __m128i hi) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    Units u;
    if constexpr (H == 0) {
        for (int side = 0; side < 2; ++side) {
            u.luma[side] = luma[side];
            u.chroma[side] = even(pairsLo[side], pairsHi[side]);
        }
    } else if constexpr (H == 1) {
        u.luma[0] = u.luma[1] = _mm_unpacklo_epi64(luma[0], luma[1]);
        u.chroma[0] = u.chroma[1] = even(pairsLo[0], pairsLo[1]);
    } else {
        u.luma[0] = u.luma[1] = _mm_unpacklo_epi32(luma[0], luma[1]);
        u.chroma[0] = u.chroma[1] = _mm_unpacklo_epi32(pairsLo[0], pairsLo[1]);
    }
    return u;
}

// A 4:4:4 line with every pixel's own chroma: luma, Cb and Cr of up to 16 pixels, eight 16-bit
// lanes per vector (the second vector repeats the first below full width).
struct FullUnits {
    __m128i luma[2];
    __m128i cb[2];
    __m128i cr[2];
};

// Joins the rows of the left and right block of a line: whole vectors at full size, halves at
// half width, quarters at quarter width.
template <int H> void joinSides(__m128i left, __m128i right, __m128i (&out)[2])
{
    if constexpr (H == 0) {
        out[0] = left;
        out[1] = right;
    } else if constexpr (H == 1) {
        out[0] = out[1] = _mm_unpacklo_epi64(left, right);
    } else {
        out[0] = out[1] = _mm_unpacklo_epi32(left, right);
    }
}

// 4:4:4 blocks at scale (H, V), H at most 2.
template <int H, int V> FullUnits load444Full(const int16_t* blocks, int y)
{
    constexpr int w = 8 >> H, bh = 8 >> V, block = w * bh;
    const int half = y >= bh ? 1 : 0, r = y - half * bh;
    const int16_t* luma = blocks + 2 * half * block + r * w;
    const int16_t* left = blocks + (4 + 2 * half) * block + r * w;       // Cb of the left position
    const int16_t* right = blocks + (4 + 2 * (2 + half)) * block + r * w; // Cb of the right position
    FullUnits u;
    joinSides<H>(loadRow<H>(luma), loadRow<H>(luma + block), u.luma);
    joinSides<H>(loadRow<H>(left), loadRow<H>(right), u.cb);
    joinSides<H>(loadRow<H>(left + block), loadRow<H>(right + block), u.cr);
    return u;
}

struct From422 {
    template <int H, int V> static Units load(const int16_t* b, int y) { return load422<H, V>(b, y); }
};
struct From444Full {
    template <int H, int V> static FullUnits load(const int16_t* b, int y) { return load444Full<H, V>(b, y); }
};
struct From444 {
    template <int H, int V> static Units load(const int16_t* b, int y) { return load444<H, V>(b, y); }
};

template <bool Aligned> void store(uint8_t* p, __m128i v)
{
    if constexpr (Aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Stores the first `bytes` of out[] (a multiple of 8).
template <bool Aligned> void storeLine(uint8_t* dst, const __m128i* out, int bytes)
{
    int i = 0;
    for (; 16 * i + 16 <= bytes; ++i)
        store<Aligned>(dst + 16 * i, out[i]);
    if (16 * i < bytes)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16 * i), out[i]);
}

__m128i loadAlpha(const uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

// Bytes to 0..255 from samples: signed saturation to -128..127, then +128.
__m128i full8(__m128i a, __m128i b) { return _mm_add_epi8(_mm_packs_epi16(a, b), _mm_set1_epi8(-128)); }
__m128i video8(__m128i a, __m128i b)
{
    return _mm_min_epu8(_mm_max_epu8(full8(a, b), _mm_set1_epi8(1)), _mm_set1_epi8(char(254)));
}

// 8-bit alpha of the line's pixels: every (1 << H)-th byte of the alpha line.
template <int H> __m128i alphaBytes(const uint8_t* alphaLine)
{
    const __m128i a = loadAlpha(alphaLine);
    if constexpr (H == 0) {
        return a;
    } else if constexpr (H == 1) {
        const __m128i even = _mm_and_si128(a, _mm_set1_epi16(0x00ff));
        return _mm_packus_epi16(even, even);
    } else {
        const __m128i fourth = _mm_packus_epi32(_mm_and_si128(a, _mm_set1_epi32(0xff)), _mm_setzero_si128());
        return _mm_packus_epi16(fourth, fourth);
    }
}

struct To2vuy {
    static constexpr bool kAlpha = false;
    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t*)
    {
        const __m128i luma = video8(u.luma[0], u.luma[1]);
        const __m128i chroma = video8(u.chroma[0], u.chroma[1]);
        const __m128i out[2] = {_mm_unpacklo_epi8(chroma, luma), _mm_unpackhi_epi8(chroma, luma)};
        storeLine<Aligned>(dst, out, 2 * (16 >> H));
    }
};

// "y408" and "r408": A Y Cb Cr bytes; "r408" luma counts from black (16 less, floored at 0).
template <bool FromBlack, bool Alpha> struct ToAycc8 {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t* alphaLine)
    {
        __m128i luma = full8(u.luma[0], u.luma[1]);
        if constexpr (FromBlack)
            luma = _mm_subs_epu8(luma, _mm_set1_epi8(16));
        const __m128i chroma = full8(u.chroma[0], u.chroma[1]);
        const __m128i alpha = Alpha ? alphaBytes<H>(alphaLine) : _mm_set1_epi8(-1);
        const __m128i ayLo = _mm_unpacklo_epi8(alpha, luma), ayHi = _mm_unpackhi_epi8(alpha, luma);
        const __m128i cLo = _mm_unpacklo_epi16(chroma, chroma), cHi = _mm_unpackhi_epi16(chroma, chroma);
        const __m128i out[4] = {_mm_unpacklo_epi16(ayLo, cLo), _mm_unpackhi_epi16(ayLo, cLo),
                                _mm_unpacklo_epi16(ayHi, cHi), _mm_unpackhi_epi16(ayHi, cHi)};
        storeLine<Aligned>(dst, out, 4 * (16 >> H));
    }
};

// "y408" and "r408" from 4:4:4 lines: A Y Cb Cr bytes, every pixel with its own chroma.
template <bool FromBlack, bool Alpha> struct ToAycc8Full {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const FullUnits& u, const uint8_t* alphaLine)
    {
        __m128i luma = full8(u.luma[0], u.luma[1]);
        if constexpr (FromBlack)
            luma = _mm_subs_epu8(luma, _mm_set1_epi8(16));
        const __m128i cb = full8(u.cb[0], u.cb[1]), cr = full8(u.cr[0], u.cr[1]);
        const __m128i alpha = Alpha ? alphaBytes<H>(alphaLine) : _mm_set1_epi8(-1);
        const __m128i ayLo = _mm_unpacklo_epi8(alpha, luma), ayHi = _mm_unpackhi_epi8(alpha, luma);
        const __m128i cLo = _mm_unpacklo_epi8(cb, cr), cHi = _mm_unpackhi_epi8(cb, cr);
        const __m128i out[4] = {_mm_unpacklo_epi16(ayLo, cLo), _mm_unpackhi_epi16(ayLo, cLo),
                                _mm_unpacklo_epi16(ayHi, cHi), _mm_unpackhi_epi16(ayHi, cHi)};
        storeLine<Aligned>(dst, out, 4 * (16 >> H));
    }
};

// "v408": Cb Y Cr A bytes in video range, opaque alpha 235.
template <bool Alpha> struct ToV408 {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t* alphaLine)
    {
        const __m128i luma = video8(u.luma[0], u.luma[1]);
        const __m128i chroma = video8(u.chroma[0], u.chroma[1]);
        const __m128i alpha = Alpha ? alphaBytes<H>(alphaLine) : _mm_set1_epi8(char(235));
        const __m128i yaLo = _mm_unpacklo_epi8(luma, alpha), yaHi = _mm_unpackhi_epi8(luma, alpha);
        const __m128i cLo = _mm_unpacklo_epi16(chroma, chroma), cHi = _mm_unpackhi_epi16(chroma, chroma);
        const __m128i out[4] = {_mm_unpacklo_epi8(cLo, yaLo), _mm_unpackhi_epi8(cLo, yaLo),
                                _mm_unpacklo_epi8(cHi, yaHi), _mm_unpackhi_epi8(cHi, yaHi)};
        storeLine<Aligned>(dst, out, 4 * (16 >> H));
    }
};

// "v408" from 4:4:4 lines: Cb Y Cr A bytes in video range, every pixel with its own chroma.
template <bool Alpha> struct ToV408Full {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const FullUnits& u, const uint8_t* alphaLine)
    {
        static_assert(H == 0, "full size only");
        const __m128i luma = video8(u.luma[0], u.luma[1]);
        const __m128i cb = video8(u.cb[0], u.cb[1]), cr = video8(u.cr[0], u.cr[1]);
        const __m128i alpha = Alpha ? loadAlpha(alphaLine) : _mm_set1_epi8(char(235));
        const __m128i cyLo = _mm_unpacklo_epi8(cb, luma), cyHi = _mm_unpackhi_epi8(cb, luma);
        const __m128i caLo = _mm_unpacklo_epi8(cr, alpha), caHi = _mm_unpackhi_epi8(cr, alpha);
        const __m128i out[4] = {_mm_unpacklo_epi16(cyLo, caLo), _mm_unpackhi_epi16(cyLo, caLo),
                                _mm_unpacklo_epi16(cyHi, caHi), _mm_unpackhi_epi16(cyHi, caHi)};
        storeLine<Aligned>(dst, out, 64);
    }
};

// Unsigned 16-bit words (clamp(s, Lo, Hi) << Shift) + 32768.
template <int Lo, int Hi, int Shift> __m128i words(__m128i s)
{
    s = _mm_min_epi16(_mm_max_epi16(s, _mm_set1_epi16(Lo)), _mm_set1_epi16(Hi));
    return _mm_add_epi16(_mm_slli_epi16(s, Shift), _mm_set1_epi16(-32768));
}
__m128i word10(__m128i s) { return words<-508, 507, 6>(s); }
__m128i word13(__m128i s) { return words<-4096, 4095, 3>(s); }

// "w216" and "v216": words Cb Y0 Cr Y1 per pixel pair.
template <__m128i (*Word)(__m128i)> struct ToWords422 {
    static constexpr bool kAlpha = false;
    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t*)
    {
        __m128i out[4];
        for (int i = 0; i < 2; ++i) {
            const __m128i luma = Word(u.luma[i]), chroma = Word(u.chroma[i]);
            out[2 * i] = _mm_unpacklo_epi16(chroma, luma);
            out[2 * i + 1] = _mm_unpackhi_epi16(chroma, luma);
        }
        storeLine<Aligned>(dst, out, 4 * (16 >> H));
    }
};

// "y416": words A Y Cb Cr per pixel; the odd pixel takes the rounded mean of its pair's chroma
// and the next pair's (the last pair's own at the end of the line).
template <bool Alpha> struct ToY416 {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t* alphaLine)
    {
        static_assert(H == 0, "full size only");
        const __m128i c[2] = {word13(u.chroma[0]), word13(u.chroma[1])};
        const __m128i next[2] = {_mm_alignr_epi8(c[1], c[0], 4), _mm_shuffle_epi32(c[1], _MM_SHUFFLE(3, 3, 2, 1))};
        __m128i out[8];
        for (int i = 0; i < 2; ++i) {
            const __m128i luma = word13(u.luma[i]);
            const __m128i alpha = Alpha ? loadAlpha(alphaLine + 16 * i) : _mm_set1_epi16(-1);
            const __m128i odd = _mm_avg_epu16(c[i], next[i]);
            const __m128i cLo = _mm_unpacklo_epi32(c[i], odd), cHi = _mm_unpackhi_epi32(c[i], odd);
            const __m128i ayLo = _mm_unpacklo_epi16(alpha, luma), ayHi = _mm_unpackhi_epi16(alpha, luma);
            out[4 * i] = _mm_unpacklo_epi32(ayLo, cLo);
            out[4 * i + 1] = _mm_unpackhi_epi32(ayLo, cLo);
            out[4 * i + 2] = _mm_unpacklo_epi32(ayHi, cHi);
            out[4 * i + 3] = _mm_unpackhi_epi32(ayHi, cHi);
        }
        storeLine<Aligned>(dst, out, 128);
    }
};

// "y416" from 4:4:4 lines: words A Y Cb Cr, every pixel with its own chroma.
template <bool Alpha> struct ToY416Full {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const FullUnits& u, const uint8_t* alphaLine)
    {
        static_assert(H == 0, "full size only");
        __m128i out[8];
        for (int i = 0; i < 2; ++i) {
            const __m128i alpha = Alpha ? loadAlpha(alphaLine + 16 * i) : _mm_set1_epi16(-1);
            const __m128i luma = word13(u.luma[i]), cb = word13(u.cb[i]), cr = word13(u.cr[i]);
            const __m128i ayLo = _mm_unpacklo_epi16(alpha, luma), ayHi = _mm_unpackhi_epi16(alpha, luma);
            const __m128i cLo = _mm_unpacklo_epi16(cb, cr), cHi = _mm_unpackhi_epi16(cb, cr);
            out[4 * i] = _mm_unpacklo_epi32(ayLo, cLo);
            out[4 * i + 1] = _mm_unpackhi_epi32(ayLo, cLo);
            out[4 * i + 2] = _mm_unpacklo_epi32(ayHi, cHi);
            out[4 * i + 3] = _mm_unpackhi_epi32(ayHi, cHi);
        }
        storeLine<Aligned>(dst, out, 128);
    }
};

// "r4fl": floats A Y' Cb Cr per pixel; the odd pixel's chroma is the mean of its pair's and the
// next pair's (the last pair's own at the end of the line).
template <bool Alpha> struct ToR4fl {
    static constexpr bool kAlpha = Alpha;

    // Four 16-bit samples (low half of s), clamped to -4096..4064 and offset, as scaled floats.
    template <int Offset> static __m128 scaled(__m128i s)
    {
        s = _mm_min_epi16(_mm_max_epi16(s, _mm_set1_epi16(-4096)), _mm_set1_epi16(4064));
        const __m128i codes = _mm_cvtepi16_epi32(_mm_add_epi16(s, _mm_set1_epi16(Offset)));
        return _mm_mul_ps(_mm_cvtepi32_ps(codes), _mm_set1_ps(1.0f / 8160.0f));
    }

    template <int H, bool Aligned> static void write(uint8_t* dst, const Units& u, const uint8_t* alphaLine)
    {
        static_assert(H == 0, "full size only");
        // Chroma pairs as floats Cb Cr Cb Cr, two pairs per vector, pairs 0-1, 2-3, 4-5, 6-7.
        __m128 c[4];
        for (int i = 0; i < 2; ++i) {
            c[2 * i] = scaled<4096>(u.chroma[i]);
            c[2 * i + 1] = scaled<4096>(_mm_srli_si128(u.chroma[i], 8));
        }
        for (int i = 0; i < 4; ++i) {
            const __m128 next = i < 3 ? _mm_shuffle_ps(c[i], c[i + 1], _MM_SHUFFLE(1, 0, 3, 2))
                                      : _mm_shuffle_ps(c[i], c[i], _MM_SHUFFLE(3, 2, 3, 2));
            const __m128 odd = _mm_mul_ps(_mm_add_ps(c[i], next), _mm_set1_ps(0.5f));
            const __m128i lumaSamples = i & 1 ? _mm_srli_si128(u.luma[i >> 1], 8) : u.luma[i >> 1];
            const __m128 luma = scaled<3584>(lumaSamples);
            const __m128 alpha = Alpha ? _mm_castsi128_ps(loadAlpha(alphaLine + 16 * i)) : _mm_set1_ps(1.0f);
            const __m128 ay01 = _mm_unpacklo_ps(alpha, luma), ay23 = _mm_unpackhi_ps(alpha, luma);
            const __m128 px[4] = {_mm_movelh_ps(ay01, c[i]), _mm_shuffle_ps(ay01, odd, _MM_SHUFFLE(1, 0, 3, 2)),
                                  _mm_shuffle_ps(ay23, c[i], _MM_SHUFFLE(3, 2, 1, 0)), _mm_movehl_ps(odd, ay23)};
            for (int p = 0; p < 4; ++p)
                store<Aligned>(dst + 64 * i + 16 * p, _mm_castps_si128(px[p]));
        }
    }
};

// "r4fl" from 4:4:4 lines: floats A Y' Cb Cr, every pixel with its own chroma.
template <bool Alpha> struct ToR4flFull {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned> static void write(uint8_t* dst, const FullUnits& u, const uint8_t* alphaLine)
    {
        static_assert(H == 0, "full size only");
        for (int i = 0; i < 4; ++i) {
            // Pixels 4i .. 4i + 3: the low or high half of unit i / 2.
            auto quarter = [i](__m128i s) { return i & 1 ? _mm_srli_si128(s, 8) : s; };
            __m128 a = Alpha ? _mm_castsi128_ps(loadAlpha(alphaLine + 16 * i)) : _mm_set1_ps(1.0f);
            __m128 y = ToR4fl<Alpha>::template scaled<3584>(quarter(u.luma[i >> 1]));
            __m128 cb = ToR4fl<Alpha>::template scaled<4096>(quarter(u.cb[i >> 1]));
            __m128 cr = ToR4fl<Alpha>::template scaled<4096>(quarter(u.cr[i >> 1]));
            _MM_TRANSPOSE4_PS(a, y, cb, cr);
            const __m128 px[4] = {a, y, cb, cr};
            for (int p = 0; p < 4; ++p)
                store<Aligned>(dst + 64 * i + 16 * p, _mm_castps_si128(px[p]));
        }
    }
};

// RGB from 4:4:4 lines at 13 bits, four pixels at a time, with the scalar references' weights,
// order of operations and rounding (the caller's guard sets round-to-nearest for the conversions).
template <RgbLayout F, bool Alpha> struct ToRgbFull {
    static constexpr bool kAlpha = Alpha;
    template <int H, bool Aligned>
    static void write(uint8_t* dst, const FullUnits& u, const uint8_t* alphaLine, int32_t matrix)
    {
        static_assert(H == 0, "full size only");
        const YccToRgbWeights w = rgbWeights(rgbBits(F), matrix);
        const __m128 ky = _mm_set1_ps(w.y * 8), crR = _mm_set1_ps(w.crR * 8), cbB = _mm_set1_ps(w.cbB * 8);
        const __m128 crG = _mm_set1_ps(w.crG * 8), cbG = _mm_set1_ps(w.cbG * 8);
        const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(rgbMax(F));
        for (int i = 0; i < 4; ++i) {
            auto quarter = [i](__m128i s) { return _mm_cvtepi16_epi32(i & 1 ? _mm_srli_si128(s, 8) : s); };
            // Y' + 3584 wraps in 16 bits, as in the scalar reference.
            const __m128 ys = _mm_mul_ps(_mm_cvtepi32_ps(quarter(_mm_add_epi16(u.luma[i >> 1], _mm_set1_epi16(3584)))), ky);
            const __m128 cb = _mm_cvtepi32_ps(quarter(u.cb[i >> 1])), cr = _mm_cvtepi32_ps(quarter(u.cr[i >> 1]));
            auto channel = [&](__m128 v) { return _mm_min_epi32(_mm_max_epi32(_mm_cvtps_epi32(v), zero), top); };
            const __m128i r = channel(_mm_add_ps(ys, _mm_mul_ps(cr, crR)));
            const __m128i g = channel(_mm_add_ps(_mm_add_ps(ys, _mm_mul_ps(cb, cbG)), _mm_mul_ps(cr, crG)));
            const __m128i b = channel(_mm_add_ps(ys, _mm_mul_ps(cb, cbB)));
            __m128i a = top;
            if constexpr (Alpha && F == RgbLayout::B64a)
                a = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphaLine + 8 * i)));
            else if constexpr (Alpha)
                a = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int32_t(readLe32(alphaLine + 4 * i))));
            writePixels<Aligned>(dst, i, r, g, b, a);
        }
    }

    static uint32_t readLe32(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    template <bool Aligned> static void writePixels(uint8_t* dst, int i, __m128i r, __m128i g, __m128i b, __m128i a)
    {
        const __m128i swap32 = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
        if constexpr (F == RgbLayout::Argb) {
            store<Aligned>(dst + 16 * i, _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(r, 8)),
                                                      _mm_or_si128(_mm_slli_epi32(g, 16), _mm_slli_epi32(b, 24))));
        } else if constexpr (F == RgbLayout::Bgra) {
            store<Aligned>(dst + 16 * i, _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                                                      _mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(a, 24))));
        } else if constexpr (F == RgbLayout::B64a) {
            const __m128i ar = _mm_unpacklo_epi16(_mm_packus_epi32(a, a), _mm_packus_epi32(r, r));
            const __m128i gb = _mm_unpacklo_epi16(_mm_packus_epi32(g, g), _mm_packus_epi32(b, b));
            const __m128i swap16 = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
            store<Aligned>(dst + 32 * i, _mm_shuffle_epi8(_mm_unpacklo_epi32(ar, gb), swap16));
            store<Aligned>(dst + 32 * i + 16, _mm_shuffle_epi8(_mm_unpackhi_epi32(ar, gb), swap16));
        } else {
            const __m128i word = F == RgbLayout::R210
                                     ? _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 20), _mm_slli_epi32(g, 10)), b)
                                     : _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 22), _mm_slli_epi32(g, 12)),
                                                    _mm_slli_epi32(b, 2));
            store<Aligned>(dst + 16 * i, F == RgbLayout::N302 ? word : _mm_shuffle_epi8(word, swap32));
        }
    }
};

template <class Source, class Format, int H, int V, bool Aligned>
void packSse(uint8_t* dst, const int16_t* blocks, int32_t pitch, int32_t rows, const void* alpha,
             uint32_t alphaPitch, int32_t matrix)
{
    // Only the RGB converters round floats; the guard keeps the caller's mode out of it.
    constexpr bool kRounds = requires(uint8_t* o, const FullUnits& l) {
        Format::template write<H, Aligned>(o, l, nullptr, 0);
    };
    std::optional<RoundToNearest> rounding;
    if constexpr (kRounds)
        rounding.emplace();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* alphaLine = nullptr;
        if constexpr (Format::kAlpha)
            alphaLine = static_cast<const uint8_t*>(alpha) + size_t(y << V) * alphaPitch;
        uint8_t* out = dst + ptrdiff_t(y) * pitch;
        if constexpr (kRounds)
            Format::template write<H, Aligned>(out, Source::template load<H, V>(blocks, y), alphaLine, matrix);
        else
            Format::template write<H, Aligned>(out, Source::template load<H, V>(blocks, y), alphaLine);
    }
}

template <class Source, class Format, int H, int V> PackerPair ssePair()
{
    return {&packSse<Source, Format, H, V, false>, &packSse<Source, Format, H, V, true>};
}

// Vector members for every scale of quarter width or more; the eighth-width entries keep the
// scalar references.
template <class Source, class Format, size_t... I>
void setVectorScales(std::array<PackerPair, kPackerScaleCount>& row, std::index_sequence<I...>)
{
    ((row[I] = ssePair<Source, Format, kPackerScales[I][0], kPackerScales[I][1]>()), ...);
}

template <class Source, class Format> void setVectorScales(std::array<PackerPair, kPackerScaleCount>& row)
{
    constexpr size_t kQuarterWidthOrMore = 8; // the scales before (3, 2)
    static_assert(kPackerScales[kQuarterWidthOrMore][0] == 3 && kPackerScales[kQuarterWidthOrMore - 1][0] == 2);
    setVectorScales<Source, Format>(row, std::make_index_sequence<kQuarterWidthOrMore>());
}

PackerTable buildSseTable()
{
    using F = PackerFamily;
    PackerTable t = scalarPackers();
    auto at = [&t](F family) -> auto& { return t[size_t(family)]; };
    setVectorScales<From422, To2vuy>(at(F::Pack422To2vuy));
    setVectorScales<From422, ToAycc8<false, true>>(at(F::Pack422AlphaToY408));
    setVectorScales<From422, ToAycc8<false, false>>(at(F::Pack422ToY408));
    setVectorScales<From422, ToAycc8<true, true>>(at(F::Pack422AlphaToR408));
    setVectorScales<From422, ToAycc8<true, false>>(at(F::Pack422ToR408));
    at(F::Pack422AlphaToV408)[0] = ssePair<From422, ToV408<true>, 0, 0>();
    at(F::Pack422ToV408)[0] = ssePair<From422, ToV408<false>, 0, 0>();
    at(F::Pack422ToW216)[0] = ssePair<From422, ToWords422<word10>, 0, 0>();
    at(F::Pack422ToV216)[0] = ssePair<From422, ToWords422<word13>, 0, 0>();
    at(F::Pack422AlphaToY416)[0] = ssePair<From422, ToY416<true>, 0, 0>();
    at(F::Pack422ToY416)[0] = ssePair<From422, ToY416<false>, 0, 0>();
    at(F::Pack422AlphaToR4fl)[0] = ssePair<From422, ToR4fl<true>, 0, 0>();
    at(F::Pack422ToR4fl)[0] = ssePair<From422, ToR4fl<false>, 0, 0>();
    at(F::Pack444ToW216)[0] = ssePair<From444, ToWords422<word10>, 0, 0>();
    at(F::Pack444ToV216)[0] = ssePair<From444, ToWords422<word13>, 0, 0>();
    setVectorScales<From444, To2vuy>(at(F::Pack444To2vuy));
    setVectorScales<From444Full, ToAycc8Full<false, true>>(at(F::Pack444AlphaToY408));
    setVectorScales<From444Full, ToAycc8Full<false, false>>(at(F::Pack444ToY408));
    setVectorScales<From444Full, ToAycc8Full<true, true>>(at(F::Pack444AlphaToR408));
    setVectorScales<From444Full, ToAycc8Full<true, false>>(at(F::Pack444ToR408));
    at(F::Pack444AlphaToV408)[0] = ssePair<From444Full, ToV408Full<true>, 0, 0>();
    at(F::Pack444ToV408)[0] = ssePair<From444Full, ToV408Full<false>, 0, 0>();
    at(F::Pack444AlphaToY416)[0] = ssePair<From444Full, ToY416Full<true>, 0, 0>();
    at(F::Pack444ToY416)[0] = ssePair<From444Full, ToY416Full<false>, 0, 0>();
    at(F::Pack444AlphaToR4fl)[0] = ssePair<From444Full, ToR4flFull<true>, 0, 0>();
    at(F::Pack444ToR4fl)[0] = ssePair<From444Full, ToR4flFull<false>, 0, 0>();
    using L = RgbLayout;
    at(F::Convert444AlphaToArgb)[0] = ssePair<From444Full, ToRgbFull<L::Argb, true>, 0, 0>();
    at(F::Convert444ToArgb)[0] = ssePair<From444Full, ToRgbFull<L::Argb, false>, 0, 0>();
    at(F::Convert444AlphaToBgra)[0] = ssePair<From444Full, ToRgbFull<L::Bgra, true>, 0, 0>();
    at(F::Convert444ToBgra)[0] = ssePair<From444Full, ToRgbFull<L::Bgra, false>, 0, 0>();
    at(F::Convert444ToR10k)[0] = ssePair<From444Full, ToRgbFull<L::R10k, false>, 0, 0>();
    at(F::Convert444ToR210)[0] = ssePair<From444Full, ToRgbFull<L::R210, false>, 0, 0>();
    at(F::Convert444ToN302)[0] = ssePair<From444Full, ToRgbFull<L::N302, false>, 0, 0>();
    at(F::Convert444AlphaToB64a)[0] = ssePair<From444Full, ToRgbFull<L::B64a, true>, 0, 0>();
    at(F::Convert444ToB64a)[0] = ssePair<From444Full, ToRgbFull<L::B64a, false>, 0, 0>();
    return t;
}

} // namespace

const PackerTable& ssePackers()
{
    static const PackerTable table = buildSseTable();
    return table;
}
