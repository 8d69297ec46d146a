#pragma once
// The slice writer of the encoder (SMPTE RDD 36 entropy coding): the slice header, then the
// Y', Cb and Cr components, each cut at a byte limit so that a slice never outgrows its budget.
// The bit counter codes nothing and only counts; both leave in the slice record the statistics
// that the rate control estimates from.

#include "prores/ProResEncoderRecords.h"

#include <cstdint>

// Writes whole big-endian 32-bit words, never past `limitEnd`; once the limit is reached every
// further code is dropped, and the component ends at the last whole word.
struct SliceBitWriter {
    uint8_t* start = nullptr;
    uint8_t* limitEnd = nullptr; // start + the byte limit rounded down to a multiple of 4
    uint8_t* position = nullptr;
    uint32_t accumulator = 0;
    int32_t freeBits = 0;        // 32, or 0 when the limit is under 4 bytes
};

void initSliceBitWriter(SliceBitWriter& writer, uint8_t* start, int32_t limitBytes);

// The codeword of `value` in a codebook (descriptor: Rice order in bits 7-5, exp-Golomb order
// in bits 4-2, Rice prefixes up to bits 1-0).
struct ProResCodeword {
    uint32_t bits;
    int32_t length;
};
ProResCodeword proResCodeword(uint8_t codebook, uint32_t value);

// The statistics of one component (the slice record's fields for component c).
struct ComponentStatistics {
    int32_t dcChanges = 0;
    int32_t levelHistogram[8] = {};
    int32_t dcBits = 0;
    int32_t acBits = 0;
    int32_t runBits = 0;
};

// Codes one component: the DCs of `blocks` blocks `blockStride` values apart, then their AC
// levels in `scan` order interleaved across the blocks. Returns the writer's free bits.
int32_t writeComponent(ComponentStatistics& stats, const int16_t* folded, int32_t blockStride, int32_t blocks,
                       const uint8_t* scan, SliceBitWriter& writer);

// A component's values laid out in coding order: value s x blocks + b is block b's value at scan
// position s, so the DCs come first, then AC level t = (scan position - 1) x blocks + block at
// blocks + t. The coder reads them one after another rather than through the blocks, and its
// kernels load them whole. A component of up to 32 blocks; zeros follow its values up to a
// multiple of 16 AC levels, so that the kernels may read 16 at a time.
struct CodingOrderLevels {
    static constexpr int32_t kMaxBlocks = 32;
    alignas(32) int16_t values[64 * kMaxBlocks + 16];
};

// Lays out `blocks` blocks (a power of two up to 32) `blockStride` values apart in coding order
// by `scan`, the zeros after them included. The scalar reference and its SSE4.1 twin, which
// transposes eight blocks by eight values at a time.
void arrangeInCodingOrder(CodingOrderLevels& out, const int16_t* folded, int32_t blockStride, int32_t blocks,
                          const uint8_t* scan);
void arrangeInCodingOrderSse41(CodingOrderLevels& out, const int16_t* folded, int32_t blockStride, int32_t blocks,
                               const uint8_t* scan);

// The map of the non-zero values among `count` AC levels in coding order: bit t of map (whole
// words written). The SSE4.1 twin reads the zeros after the levels up to a multiple of 16. The
// scalar reference and its SSE4.1 twin.
void nonZeroMap(uint64_t* map, const int16_t* levels, int32_t count);
void nonZeroMapSse41(uint64_t* map, const int16_t* levels, int32_t count);

// Magnitudes above which a level counts in each entry of a component's histogram: (3^k - 1) / 2.
inline constexpr int32_t kProResHistogramThresholds[8] = {0, 1, 4, 13, 40, 121, 364, 1093};

// The level histogram of `count` AC levels folded with their sign (magnitude x 2 + sign): entry
// k counts the magnitudes above kProResHistogramThresholds[k]. The vector twins read the zeros
// after the levels up to a multiple of 16. The scalar reference and its SSE4.1 and AVX2 twins
// (up to 63 x 32 levels).
void levelHistogram(int32_t histogram[8], const int16_t* levels, int32_t count);
void levelHistogramSse41(int32_t histogram[8], const int16_t* levels, int32_t count);
void levelHistogramAvx2(int32_t histogram[8], const int16_t* levels, int32_t count);

// The AC symbols of a component in coding order, each non-zero level (folded with its sign)
// and the run of zeros before it, after a first entry that stands for the symbol before the
// first (run 4, level 2: the codebooks the first symbol is coded with), and sixteen zeros after
// the last for a vector's reads past it. Vector writes may pass the last by 16.
struct AcSymbols {
    uint16_t runs[1 + 63 * 32 + 16];
    uint16_t levels[1 + 63 * 32 + 16];
    int32_t count = 0;
};

// Sets the count of symbols held and the entries before the first and after the last.
inline void frameAcSymbols(AcSymbols& symbols, int32_t count)
{
    symbols.count = count;
    symbols.runs[0] = 4;
    symbols.levels[0] = 2 << 1;
    for (int32_t i = count + 1; i < count + 17; ++i) {
        symbols.runs[i] = 0;
        symbols.levels[i] = 0;
    }
}

// Collects the symbols of `count` AC levels in coding order. The scalar reference and its SSE4.1
// twin, which packs the non-zero ones of eight levels at a time together by a shuffle and reads
// the zeros after the levels up to a multiple of 8.
void gatherAcSymbols(AcSymbols& symbols, const int16_t* levels, int32_t count);
void gatherAcSymbolsSse41(AcSymbols& symbols, const int16_t* levels, int32_t count);

// The codewords of `count` AC symbols, each a run (`runs`) and a level folded with its sign
// (`levels`); both arrays hold the symbol before the first at index -1 and can be read 8 values
// past the count. The codebooks of a symbol follow from the one before it. Run, level and sign
// make one code (`codes`) of `lengths` bits; a symbol longer than 32 bits is left for the writer
// to code apart, its code undefined. Both arrays written are 8 entries longer than the count.
// Returns the bits of the run codewords. The scalar reference and its AVX2 twin.
int32_t acCodewords(const uint16_t* runs, const uint16_t* levels, int32_t count, uint32_t* codes, uint8_t* lengths);
int32_t acCodewordsAvx2(const uint16_t* runs, const uint16_t* levels, int32_t count, uint32_t* codes, uint8_t* lengths);

// The bits of the codewords of `count` AC symbols, given as acCodewords takes them, and in
// `runBits` those of their run codewords alone. The scalar reference and its AVX2 twin, which
// the bit counter takes.
int32_t acSymbolBits(const uint16_t* runs, const uint16_t* levels, int32_t count, int32_t* runBits);
int32_t acSymbolBitsAvx2(const uint16_t* runs, const uint16_t* levels, int32_t count, int32_t* runBits);

// The same count without writing: adds the component's bits to `bitTotal`, then rounds the total
// up to whole bytes.
void countComponentBits(ComponentStatistics& stats, const int16_t* folded, int32_t blockStride, int32_t blocks,
                        const uint8_t* scan, int64_t& bitTotal);

// The scan of a picture structure: interlaced for fields (1, 2), progressive for frames (3).
const uint8_t* proResEncoderScan(int32_t pictureStructure);

// The buffer that holds any slice the writer makes without budgets: what the 16-bit slice index
// entry allows, with the room for the header's six bytes.
inline constexpr int32_t kProResMaxSliceBytes = 65541;

// Writes the slice into its coded buffer (grown to at least bufferSize) at quantisation index
// `index`. componentBudgets null: the limits that keep the slice within 65535 bytes; else the
// Y', Cb and Cr budgets in bytes, what one component leaves over passing to the next. Sets the
// component bytes, statistics, coded size and index used. Returns false when a component was cut
// short by the size of the buffer rather than by its limit.
bool writeSlice(ProResEncoderSlice& slice, QuantisedSlice& quantised, int32_t index, int32_t bufferSize,
                const int32_t* componentBudgets);

// Counts the slice's components at `index` (statistics, component bytes, coded size).
void countSlice(ProResEncoderSlice& slice, QuantisedSlice& quantised, int32_t index);

// Copies the slice statistics of component c into the slice record.
void storeComponentStatistics(ProResEncoderSlice& slice, int c, const ComponentStatistics& stats);
