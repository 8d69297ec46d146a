// The SSE4.1 twin of the slice coder's gathering of AC symbols: the non-zero levels of eight
// coding positions, and the positions, are packed to the front of a register by a shuffle that
// their mask picks from a table, and stored whole; the runs then follow from the positions side
// by side. On noisy pictures most levels are non-zero, and the branch-free packing takes a few
// instructions for eight of them where a walk over the map takes as many for each.

#include "prores/SliceWriter.h"

#include <smmintrin.h>

#include <cstring>

namespace {

// By mask of non-zero lanes: the byte shuffle that packs those lanes to the front, and their number.
struct PackTable {
    alignas(16) uint8_t shuffles[256][16];
    uint8_t counts[256];
    PackTable()
    {
        for (int mask = 0; mask < 256; ++mask) {
            std::memset(shuffles[mask], 0x80, 16);
            int n = 0;
            for (int lane = 0; lane < 8; ++lane) {
                if (mask & (1 << lane)) {
                    shuffles[mask][2 * n] = uint8_t(2 * lane);
                    shuffles[mask][2 * n + 1] = uint8_t(2 * lane + 1);
                    ++n;
                }
            }
            counts[mask] = uint8_t(n);
        }
    }
};

} // namespace

void gatherAcSymbolsSse41(AcSymbols& symbols, const int16_t* levels, int32_t count)
{
    static const PackTable table;
    const __m128i zero = _mm_setzero_si128(), lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    uint16_t* positions = symbols.runs + 1; // made runs below
    uint16_t* packedLevels = symbols.levels + 1;
    int32_t n = 0;
    for (int32_t t = 0; t < count; t += 8) {
        const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + t));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(level, zero), zero);
        const int mask = _mm_movemask_epi8(zeros) ^ 0xFF;
        const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(table.shuffles[mask]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(packedLevels + n), _mm_shuffle_epi8(level, shuffle));
        const __m128i position = _mm_add_epi16(_mm_set1_epi16(int16_t(t)), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(positions + n), _mm_shuffle_epi8(position, shuffle));
        n += table.counts[mask];
    }
    // Each run is the distance from the position before, less one; before the first, position -1.
    const __m128i one = _mm_set1_epi16(1);
    __m128i before = _mm_set1_epi16(-1);
    for (int32_t i = 0; i < n; i += 8) {
        const __m128i position = _mm_loadu_si128(reinterpret_cast<const __m128i*>(positions + i));
        const __m128i previous = _mm_alignr_epi8(position, before, 14);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(positions + i),
                         _mm_sub_epi16(_mm_sub_epi16(position, previous), one));
        before = position;
    }
    frameAcSymbols(symbols, n);
}
