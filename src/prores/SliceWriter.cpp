#include "prores/SliceWriter.h"

#include "prores/ProResSimd.h"
#include "prores/ProResTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for the non-zero flags of the AC levels of 32 blocks (63 x 32 bits).
constexpr int32_t kBitmapWords = 32;

// Codewords of the values below 1024 of the DC codebooks, by descriptor byte.
struct CodeTable {
    ProResCodeword codes[1024];
};

constexpr ProResCodeword computeCodeword(uint8_t codebook, uint32_t value)
{
    const uint32_t rice = codebook >> 5, exp = (codebook >> 2) & 7, switchBits = codebook & 3;
    const uint32_t riceLimit = (switchBits + 1) << rice;
    if (value < riceLimit) {
        // value >> rice zeros, a one, the low rice bits
        return {(1u << rice) | (value & ((1u << rice) - 1)), int32_t((value >> rice) + 1 + rice)};
    }
    // Escape: exp-Golomb of order `exp` after switchBits + 1 zeros.
    const uint32_t n = value - riceLimit + (1u << exp);
    const int32_t bits = 32 - __builtin_clz(n);
    return {n, 2 * bits + int32_t(switchBits) - int32_t(exp)};
}

CodeTable makeTable(uint8_t codebook)
{
    CodeTable table{};
    for (uint32_t v = 0; v < 1024; ++v)
        table.codes[v] = computeCodeword(codebook, v);
    return table;
}

constexpr uint8_t kTabulated[] = {0x04, 0x28, 0x4D, 0x70, 0xB8};

struct CodeTables {
    CodeTable tables[std::size(kTabulated)];
    int8_t slot[256];
    CodeTables()
    {
        std::fill(std::begin(slot), std::end(slot), int8_t(-1));
        for (size_t i = 0; i < std::size(kTabulated); ++i) {
            tables[i] = makeTable(kTabulated[i]);
            slot[kTabulated[i]] = int8_t(i);
        }
    }
};

const CodeTables& codeTables()
{
    static const CodeTables tables;
    return tables;
}

inline ProResCodeword codeword(const CodeTables& t, uint8_t codebook, uint32_t value)
{
    const int slot = t.slot[codebook];
    if (value < 1024 && slot >= 0)
        return t.tables[slot].codes[value];
    return computeCodeword(codebook, value);
}

void storeBe32(uint8_t* p, uint32_t v)
{
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline void putBits(SliceBitWriter& w, uint32_t code, int32_t length)
{
    w.freeBits -= length;
    if (w.freeBits > 0) {
        w.accumulator |= code << w.freeBits;
        return;
    }
    const ptrdiff_t room = w.limitEnd - w.position;
    if (room >= 8) {
        const int32_t spill = -w.freeBits; // low bits of the code that start the next word
        storeBe32(w.position, w.accumulator | (code >> spill));
        w.position += 4;
        w.freeBits += 32;
        w.accumulator = spill == 0 ? 0 : code << w.freeBits;
    } else {
        // The last word: it takes the code only when the code ends exactly there.
        if (room >= 4)
            storeBe32(w.position, w.freeBits == 0 ? w.accumulator | code : w.accumulator);
        w.position = w.limitEnd;
        w.freeBits = 0;
        w.accumulator = 0;
    }
}

inline uint32_t foldSigned(int32_t x) { return x >= 0 ? uint32_t(2 * x) : uint32_t(-2 * x - 1); }

// The codewords of the run and level codebooks by previous run (0..15) and previous level
// (0..9), for the values that nearly every symbol has, kept small so that the hot part of the
// tables stays in the first-level cache: a codeword's bits (its leading zeros are implied by its
// length) and its length apart, so that counting touches the lengths alone. The bits of every
// tabulated value take at most 12 bits. Larger values are computed. A level's codeword is held
// with a zero bit behind it, the room of the sign that follows every level.
constexpr uint32_t kTabulatedRuns = 128;
constexpr uint32_t kTabulatedLevels = 512;

struct AcBooks {
    uint16_t runCodes[16][kTabulatedRuns];
    uint16_t levelCodes[10][kTabulatedLevels];
    uint8_t runLengths[16][kTabulatedRuns];
    uint8_t levelLengths[10][kTabulatedLevels];
    AcBooks()
    {
        auto fill = [](uint8_t codebook, uint16_t* codes, uint8_t* lengths, uint32_t count, int32_t signRoom) {
            for (uint32_t v = 0; v < count; ++v) {
                const ProResCodeword c = computeCodeword(codebook, v);
                codes[v] = uint16_t(c.bits << signRoom);
                lengths[v] = uint8_t(c.length + signRoom);
            }
        };
        for (int i = 0; i < 16; ++i)
            fill(kProResRunCodebooks[i], runCodes[i], runLengths[i], kTabulatedRuns, 0);
        for (int i = 0; i < 10; ++i)
            fill(kProResLevelCodebooks[i], levelCodes[i], levelLengths[i], kTabulatedLevels, 1);
    }
};

const AcBooks& acBooks()
{
    static const AcBooks books;
    return books;
}

// The codes of a component go to a writer that keeps to the component's byte limit, to an
// unbounded one, or nowhere (counting, which needs only the lengths); each tells the bits it was
// given. Writers are kept in locals while the component is coded, so that their byte stores
// cannot be taken to touch the coder's counters. The unbounded writer, which writes nearly every
// component, and the counter take the AC codewords worked out side by side (kSymbolsAtOnce).
struct WriteSink {
    static constexpr bool kWrites = true;
    static constexpr bool kSymbolsAtOnce = false;
    SliceBitWriter writer;
    int64_t given = 0;
    void put(const ProResCodeword& c)
    {
        putBits(writer, c.bits, c.length);
        given += c.length;
    }
    int64_t bits() const { return given; }
};

// Writes without branches into a buffer that holds any component (kUnboundedBytes) with 8 bytes
// over: every code stores the next 8 bytes, of which the whole bytes stay.
struct UnboundedSink {
    static constexpr bool kWrites = true;
    static constexpr bool kSymbolsAtOnce = true;
    static constexpr size_t kUnboundedBytes = 63 * 32 * 64 / 8 + 32 * 8;
    uint8_t* const start;
    uint8_t* out = start;
    uint64_t accumulator = 0; // the low `fill` bits are still to be stored whole
    int32_t fill = 0;
    // The longest code taken at once: with the 7 bits that may wait, it fills the accumulator.
    static constexpr int32_t kWidestCode = 57;
    void put(const ProResCodeword& c) { putWide(c.bits, c.length); }
    void putWide(uint64_t bits, int32_t length)
    {
        accumulator = (accumulator << length) | bits;
        fill += length; // at most 7 + 57
        const uint64_t top = __builtin_bswap64(accumulator << (64 - fill));
        std::memcpy(out, &top, 8);
        out += fill >> 3;
        fill &= 7;
    }
    int64_t bits() const { return 8 * (out - start) + fill; }
};
struct CountSink {
    static constexpr bool kWrites = false;
    static constexpr bool kSymbolsAtOnce = true;
    int64_t given = 0;
    void put(const ProResCodeword& c) { given += c.length; }
    int64_t bits() const { return given; }
};

// The run or level codeword of `value` in a codebook (with `signRoom` zero bits behind it, as its
// table row holds it), from the row where the value is tabulated; a counting sink looks up only
// the length. Codewords of levels below 2^15 take at most 31 bits, so the room always fits.
// Kept out of line: inlined, its registers would crowd the coding loop's.
[[gnu::cold, gnu::noinline]] ProResCodeword untabulatedCodeword(uint8_t codebook, uint32_t value, int32_t signRoom)
{
    const ProResCodeword c = computeCodeword(codebook, value);
    return {c.bits << signRoom, c.length + signRoom};
}

template <class Sink, uint32_t N>
inline ProResCodeword acCode(const uint16_t (&codes)[N], const uint8_t (&lengths)[N], uint8_t codebook,
                             uint32_t value, int32_t signRoom)
{
    if (value >= N) [[unlikely]]
        return untabulatedCodeword(codebook, value, signRoom);
    if constexpr (Sink::kWrites)
        return {codes[value], lengths[value]};
    return {0, lengths[value]};
}

void arrangeComponent(CodingOrderLevels& out, const int16_t* folded, int32_t blockStride, int32_t blocks,
                      const uint8_t* scan)
{
    (proResUseSimd() ? arrangeInCodingOrderSse41 : arrangeInCodingOrder)(out, folded, blockStride, blocks, scan);
}

// Completes a component's statistics once its codes are out, with `bits` in all; returns them.
int64_t finishComponent(ComponentStatistics& out, ComponentStatistics& stats, const int16_t* levels, int32_t count,
                        int64_t bits)
{
    const auto histogram =
        proResUseAvx2() ? levelHistogramAvx2 : proResUseSimd() ? levelHistogramSse41 : levelHistogram;
    // The levels are histogrammed over the whole component after the codes: a count per symbol
    // would chain each symbol to the last one of the same size, and the vector kernels pass the
    // zeros faster than the coder could collect the levels.
    histogram(stats.levelHistogram, levels, count);
    stats.acBits = int32_t(bits) - stats.dcBits;
    out = stats;
    return bits;
}

// Writes the gathered symbols, their codewords worked out side by side first; returns the run
// codewords' bits. Two symbols' codes go out as one whenever they fit, which halves the steps
// that each wait on the writer's accumulator.
template <class Sink>
int32_t packAcSymbols(Sink& sink, const AcSymbols& symbols)
{
    uint32_t codes[63 * 32 + 8];
    uint8_t lengths[63 * 32 + 8];
    const uint16_t* runs = symbols.runs + 1;
    const uint16_t* levels = symbols.levels + 1;
    const int32_t runBits = acCodewordsAvx2(runs, levels, symbols.count, codes, lengths);
    const auto putSymbol = [&](int32_t i) {
        if (lengths[i] <= 32) {
            sink.put({codes[i], lengths[i]});
            return;
        }
        const ProResCodeword run = computeCodeword(kProResRunCodebooks[std::min<uint32_t>(runs[i - 1], 15)], runs[i]);
        const uint32_t level = levels[i] >> 1;
        const ProResCodeword code =
            computeCodeword(kProResLevelCodebooks[std::min<uint32_t>(levels[i - 1] >> 1, 9)], level - 1);
        sink.put(run);
        sink.put({(code.bits << 1) | (levels[i] & 1u), code.length + 1});
    };
    int32_t i = 0;
    for (; i + 1 < symbols.count; i += 2) {
        const int32_t first = lengths[i], second = lengths[i + 1];
        if (std::max(first, second) <= 32 && first + second <= Sink::kWidestCode) [[likely]] {
            sink.putWide((uint64_t(codes[i]) << second) | codes[i + 1], first + second);
            continue;
        }
        putSymbol(i);
        putSymbol(i + 1);
    }
    if (i < symbols.count)
        putSymbol(i);
    return runBits;
}

template <class Sink>
int64_t codeComponent(ComponentStatistics& out, const CodingOrderLevels& component, int32_t blocks, Sink& sink)
{
    const CodeTables& tables = codeTables();
    const AcBooks& books = acBooks();
    ComponentStatistics stats;
    auto dcOf = [&](int32_t block) {
        const int32_t v = component.values[block];
        return (v & 1) ? -(v >> 1) : (v >> 1);
    };

    int32_t previousDc = dcOf(0);
    sink.put(codeword(tables, kProResFirstDcCodebook, foldSigned(previousDc)));
    stats.dcChanges = previousDc != 0;
    int32_t previousDiff = 3;
    for (int32_t b = 1; b < blocks; ++b) {
        const int32_t dc = dcOf(b);
        const int32_t d = dc - previousDc;
        stats.dcChanges += d != 0;
        sink.put(codeword(tables, kProResDcCodebooks[std::min(std::abs(previousDiff), 3)],
                     foldSigned(previousDiff < 0 ? -d : d)));
        previousDiff = d;
        previousDc = dc;
    }
    stats.dcBits = int32_t(sink.bits());

    // AC levels in coding order t = (scan position - 1) x blocks + block. Written without a
    // limit (nearly every component) or counted, with AVX2, the symbols are collected first,
    // eight levels at a time, and their codewords worked out side by side: the writer then only
    // packs their bits, and the counter adds their lengths.
    const int16_t* levels = component.values + blocks;
    const int32_t count = 63 * blocks;
    if constexpr (Sink::kSymbolsAtOnce) {
        if (proResUseAvx2()) {
            AcSymbols symbols;
            gatherAcSymbolsSse41(symbols, levels, count);
            if constexpr (Sink::kWrites)
                stats.runBits = packAcSymbols(sink, symbols);
            else
                sink.put({0, acSymbolBitsAvx2(symbols.runs + 1, symbols.levels + 1, symbols.count, &stats.runBits)});
            // The zeros left out of the symbols count nowhere in the histogram.
            return finishComponent(out, stats, reinterpret_cast<const int16_t*>(symbols.levels + 1), symbols.count,
                                   sink.bits());
        }
    }
    // Otherwise a bitmap of the non-zero ones is built without branches first; the coder then
    // jumps from one to the next, the distance being the run, instead of testing every
    // coefficient (which the branch predictor cannot follow on noisy pictures).
    const auto mapNonZero = proResUseSimd() ? nonZeroMapSse41 : nonZeroMap;
    uint64_t nonZero[kBitmapWords];
    mapNonZero(nonZero, levels, count);
    const int32_t words = (count + 63) >> 6;
    // The codebooks of the next symbol are picked as soon as this one is known.
    uint32_t runBook = 4, levelBook = 2;
    int32_t runBits = 0, last = -1;
    for (int32_t w = 0; w < words; ++w) {
        for (uint64_t mask = nonZero[w]; mask != 0; mask &= mask - 1) {
            const int32_t t = (w << 6) + __builtin_ctzll(mask);
            const uint32_t run = uint32_t(t - last - 1);
            last = t;
            const uint32_t v = uint16_t(levels[t]);
            const uint32_t level = v >> 1;
            const ProResCodeword runCode =
                acCode<Sink>(books.runCodes[runBook], books.runLengths[runBook], kProResRunCodebooks[runBook], run, 0);
            const ProResCodeword levelCode = acCode<Sink>(books.levelCodes[levelBook], books.levelLengths[levelBook],
                                                          kProResLevelCodebooks[levelBook], level - 1, 1);
            runBits += runCode.length;
            // Run, level and sign go out as one code when they fit 32 bits, as they nearly always do.
            const int32_t length = runCode.length + levelCode.length;
            if constexpr (!Sink::kWrites) {
                sink.put({0, length});
            } else if (length <= 32) {
                sink.put({(runCode.bits << levelCode.length) | levelCode.bits | (v & 1), length});
            } else {
                sink.put(runCode);
                sink.put({levelCode.bits | (v & 1), levelCode.length});
            }
            runBook = std::min(run, 15u);
            levelBook = std::min(level, 9u);
        }
    }
    stats.runBits = runBits;
    return finishComponent(out, stats, levels, count, sink.bits());
}

} // namespace

ProResCodeword proResCodeword(uint8_t codebook, uint32_t value) { return computeCodeword(codebook, value); }

void arrangeInCodingOrder(CodingOrderLevels& out, const int16_t* folded, int32_t blockStride, int32_t blocks,
                          const uint8_t* scan)
{
    for (int32_t s = 0; s < 64; ++s) {
        for (int32_t b = 0; b < blocks; ++b)
            out.values[s * blocks + b] = folded[b * blockStride + scan[s]];
    }
    std::fill(out.values + 64 * blocks, out.values + 64 * blocks + 16, int16_t(0));
}

void nonZeroMap(uint64_t* map, const int16_t* levels, int32_t count)
{
    std::fill(map, map + ((count + 63) >> 6), uint64_t(0));
    for (int32_t t = 0; t < count; ++t)
        map[t >> 6] |= uint64_t(levels[t] != 0) << (t & 63);
}

void levelHistogram(int32_t histogram[8], const int16_t* levels, int32_t count)
{
    std::fill(histogram, histogram + 8, 0);
    for (int32_t t = 0; t < count; ++t) {
        const int32_t magnitude = uint16_t(levels[t]) >> 1;
        for (int k = 0; k < 8; ++k)
            histogram[k] += magnitude > kProResHistogramThresholds[k];
    }
}

void gatherAcSymbols(AcSymbols& symbols, const int16_t* levels, int32_t count)
{
    int32_t n = 0, next = 0; // next: the coding position after the last non-zero level
    for (int32_t t = 0; t < count; ++t) {
        if (levels[t] != 0) {
            ++n;
            symbols.runs[n] = uint16_t(t - next);
            symbols.levels[n] = uint16_t(levels[t]);
            next = t + 1;
        }
    }
    frameAcSymbols(symbols, n);
}

int32_t acCodewords(const uint16_t* runs, const uint16_t* levels, int32_t count, uint32_t* codes, uint8_t* lengths)
{
    int32_t runBits = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ProResCodeword run = computeCodeword(kProResRunCodebooks[std::min<uint32_t>(runs[i - 1], 15)], runs[i]);
        const ProResCodeword level =
            computeCodeword(kProResLevelCodebooks[std::min<uint32_t>(levels[i - 1] >> 1, 9)], (levels[i] >> 1) - 1u);
        runBits += run.length;
        lengths[i] = uint8_t(run.length + level.length + 1);
        codes[i] = lengths[i] <= 32 ? (run.bits << (level.length + 1)) | (level.bits << 1) | (levels[i] & 1u) : 0;
    }
    return runBits;
}

int32_t acSymbolBits(const uint16_t* runs, const uint16_t* levels, int32_t count, int32_t* runBits)
{
    int32_t bits = 0;
    *runBits = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t run = computeCodeword(kProResRunCodebooks[std::min<uint32_t>(runs[i - 1], 15)], runs[i]).length;
        const int32_t level =
            computeCodeword(kProResLevelCodebooks[std::min<uint32_t>(levels[i - 1] >> 1, 9)], (levels[i] >> 1) - 1u)
                .length;
        *runBits += run;
        bits += run + level + 1;
    }
    return bits;
}

void initSliceBitWriter(SliceBitWriter& writer, uint8_t* start, int32_t limitBytes)
{
    writer.start = start;
    writer.position = start;
    writer.limitEnd = start + (std::max(limitBytes, 0) & ~3);
    writer.accumulator = 0;
    writer.freeBits = limitBytes >= 4 ? 32 : 0;
}

const uint8_t* proResEncoderScan(int32_t pictureStructure)
{
    return pictureStructure == 3 ? kProResProgressiveScan : kProResInterlacedScan;
}

int32_t writeComponent(ComponentStatistics& stats, const int16_t* folded, int32_t blockStride, int32_t blocks,
                       const uint8_t* scan, SliceBitWriter& writer)
{
    // Nearly every component fits its limit: it is written without limit checks and copied. It
    // fits when the limited writer would store all its whole words and its last bytes within
    // the limit.
    CodingOrderLevels component;
    arrangeComponent(component, folded, blockStride, blocks, scan);
    uint8_t unbounded[UnboundedSink::kUnboundedBytes + 8];
    UnboundedSink fast{unbounded};
    const int64_t bits = codeComponent(stats, component, blocks, fast);
    const bool fresh = writer.position == writer.start && writer.freeBits == 32;
    if (fresh && 4 * (bits / 32) + 4 <= writer.limitEnd - writer.start) {
        const size_t bytes = size_t((bits + 7) / 8);
        std::memcpy(writer.position, unbounded, bytes);
        writer.position += bytes;
        return writer.freeBits;
    }
    WriteSink sink{writer};
    codeComponent(stats, component, blocks, sink);
    writer = sink.writer;
    // Pad to a byte boundary and store the accumulator's whole bytes, unless the limit was hit.
    const int32_t used = 32 - writer.freeBits;
    if (writer.position < writer.limitEnd && used > 0) {
        const int32_t bytes = (used + 7) / 8;
        for (int32_t i = 0; i < bytes; ++i)
            writer.position[i] = uint8_t(writer.accumulator >> (24 - 8 * i));
        writer.position += bytes;
        writer.accumulator = 0;
        writer.freeBits = 32;
    }
    return writer.freeBits;
}

void countComponentBits(ComponentStatistics& stats, const int16_t* folded, int32_t blockStride, int32_t blocks,
                        const uint8_t* scan, int64_t& bitTotal)
{
    CodingOrderLevels component;
    arrangeComponent(component, folded, blockStride, blocks, scan);
    CountSink sink;
    bitTotal += codeComponent(stats, component, blocks, sink);
    bitTotal = (bitTotal + 7) & ~int64_t(7);
}

void storeComponentStatistics(ProResEncoderSlice& slice, int c, const ComponentStatistics& stats)
{
    slice.dcChanges[c] = stats.dcChanges;
    std::copy(std::begin(stats.levelHistogram), std::end(stats.levelHistogram), slice.levelHistogram[c]);
    slice.dcBits[c] = stats.dcBits;
    slice.acBits[c] = stats.acBits;
    slice.runBits[c] = stats.runBits;
}

namespace {

// The component areas of a quantised slice: Y' blocks 64 values apart; Cb and Cr alternate
// in the chroma area, so each steps over the other's blocks.
struct ComponentArea {
    const int16_t* values;
    int32_t stride;
    int32_t blocks;
};

ComponentArea componentArea(const ProResEncoderSlice& slice, QuantisedSlice& q, int c)
{
    if (c == 0)
        return {q.luma(), 64, slice.lumaBlocks()};
    return {q.chroma(slice) + (c == 2 ? 64 : 0), 128, slice.chromaBlocks()};
}

void finishStatistics(ProResEncoderSlice& slice, int32_t index)
{
    const int32_t headerSize = slice.owner->owner->sliceHeaderSize;
    slice.indexUsed = index;
    slice.symbolCount = 0;
    slice.dcMinimum = 4;
    for (int c = 0; c < 3; ++c) {
        slice.symbolCount += slice.dcChanges[c] + slice.levelHistogram[c][0];
        slice.dcMinimum += (slice.dcBits[c] + 7) / 8;
    }
    slice.codedSize = headerSize + slice.componentBytes[0] + slice.componentBytes[1] + slice.componentBytes[2];
}

void putBe16(uint8_t* p, int32_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

} // namespace

void countSlice(ProResEncoderSlice& slice, QuantisedSlice& quantised, int32_t index)
{
    const uint8_t* scan = proResEncoderScan(slice.owner->pictureStructure);
    for (int c = 0; c < 3; ++c) {
        const ComponentArea area = componentArea(slice, quantised, c);
        ComponentStatistics stats;
        int64_t bits = 0;
        countComponentBits(stats, area.values, area.stride, area.blocks, scan, bits);
        storeComponentStatistics(slice, c, stats);
        slice.componentBytes[c] = int32_t(bits / 8);
    }
    finishStatistics(slice, index);
}

bool writeSlice(ProResEncoderSlice& slice, QuantisedSlice& quantised, int32_t index, int32_t bufferSize,
                const int32_t* componentBudgets)
{
    const ProResEncoderContext& encoder = *slice.owner->owner;
    const int32_t hs = encoder.sliceHeaderSize;
    const int32_t room = kProResMaxSliceBytes - hs - slice.alphaSize;
    int32_t limits[3];
    if (componentBudgets) {
        std::copy(componentBudgets, componentBudgets + 3, limits);
    } else {
        // The slice index entry is 16 bits: header, components and alpha stay within 65535 bytes.
        limits[0] = room / 2 - 6;
        limits[1] = limits[2] = room / 4;
    }
    uint8_t* out = slice.coded.reserve(size_t(std::max(bufferSize, hs)));
    const int32_t capacity = int32_t(slice.coded.capacity()); // grown from an int32_t size
    const uint8_t* scan = proResEncoderScan(slice.owner->pictureStructure);

    std::memset(out, 0, size_t(hs));
    out[0] = uint8_t(hs * 8);
    out[1] = uint8_t(index);
    int32_t offset = hs;
    int32_t carry = 0; // bytes a component left of its limit, passed to the next
    bool whole = true;
    for (int c = 0; c < 3; ++c) {
        const int32_t limit = std::min(limits[c] + carry, capacity - offset);
        const ComponentArea area = componentArea(slice, quantised, c);
        SliceBitWriter writer;
        initSliceBitWriter(writer, out + offset, limit);
        ComponentStatistics stats;
        writeComponent(stats, area.values, area.stride, area.blocks, scan, writer);
        storeComponentStatistics(slice, c, stats);
        const int32_t bytes = int32_t(writer.position - writer.start);
        if (limit < limits[c] + carry && bytes < (stats.dcBits + stats.acBits + 7) / 8)
            whole = false;
        slice.componentBytes[c] = bytes;
        carry = limits[c] + carry - bytes;
        offset += bytes;
        if (c < 2 || hs == 8)
            putBe16(out + 2 + 2 * c, bytes);
    }
    finishStatistics(slice, index);
    return whole;
}
