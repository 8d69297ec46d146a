#include "prores/ComponentDecoder.h"
#include "prores/ProResSimd.h"
#include "prores/ProResTables.h"
#include "prores/SliceWriter.h"
#include "../support/SeededRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <random>

namespace {

// One slice of a picture of the given chroma format and header size, with its own blocks.
struct SliceFixture {
    ProResEncoderContext context;
    ProResPictureEncoder picture{&context};
    ProResEncoderSlice slice{&picture};
    std::unique_ptr<QuantisedSlice> quantised = std::make_unique<QuantisedSlice>();

    SliceFixture(int32_t log2Width, int32_t headerSize = 6)
    {
        context.sliceHeaderSize = headerSize;
        picture.blocksPerMb = 8;
        slice.log2Width = log2Width;
        slice.log2ChromaBlocks = log2Width;
        std::fill(std::begin(quantised->values), std::end(quantised->values), int16_t(0));
    }
};

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

} // namespace

// Every codeword of every codebook the coder uses reads back through the decoder's reader.
TEST(SliceWriter, CodewordsReadBack)
{
    EXPECT_EQ(6, proResCodeword(0xB8, 0).length); // first DC: Rice order 5
    EXPECT_EQ(4, proResCodeword(0x70, 0).length);
    EXPECT_EQ(1, proResCodeword(0x04, 0).length);
    for (uint8_t book : {0x04, 0x28, 0x4C, 0x70, 0xB8, 0x05, 0x29, 0x4D, 0x06, 0x0A}) {
        for (uint32_t value : {0u, 1u, 2u, 3u, 7u, 100u, 1023u, 1024u, 2016u, 16383u}) {
            const ProResCodeword c = proResCodeword(book, value);
            ASSERT_LE(c.length, 32);
            const uint32_t top = c.length == 32 ? c.bits : c.bits << (32 - c.length);
            uint8_t bytes[16] = {uint8_t(top >> 24), uint8_t(top >> 16), uint8_t(top >> 8), uint8_t(top)};
            SliceBitReader reader;
            initBitReader(reader, bytes, 16);
            uint32_t decoded = 0;
            ASSERT_TRUE(readCodeword(reader, book, decoded)) << int(book) << " " << value;
            EXPECT_EQ(value, decoded) << int(book);
        }
    }
}

// All-zero blocks: 6 bits for the first DC, 4 for the second, 1 for every further one, no AC.
TEST(SliceWriter, AllZeroComponentBits)
{
    alignas(16) int16_t blocks[32 * 64] = {};
    for (int32_t n : {1, 2, 4, 32}) {
        ComponentStatistics stats;
        int64_t bits = 0;
        countComponentBits(stats, blocks, 64, n, kProResProgressiveScan, bits);
        const int64_t expected = n == 1 ? 6 : 6 + 4 + (n - 2);
        EXPECT_EQ((expected + 7) / 8 * 8, bits) << n;
        EXPECT_EQ(expected, stats.dcBits);
        EXPECT_EQ(0, stats.acBits);
        EXPECT_EQ(0, stats.dcChanges);
    }
}

// Writing and counting agree, the header carries the sizes, and our own decoder's bit layout
// (first DC, DC differences with sign relative to the previous, run/level/sign) comes back.
TEST(SliceWriter, WriteMatchesCountAndHeader)
{
    SeededRandom random(1431);
    for (int32_t headerSize : {6, 8}) {
        SliceFixture f(3, headerSize);
        std::uniform_int_distribution<int> level(-40, 40), sparse(0, 5);
        for (int16_t& v : f.quantised->values) {
            const int x = sparse(random) == 0 ? level(random) : 0;
            v = int16_t(x < 0 ? (-x << 1) | 1 : x << 1);
        }
        for (int b = 0; b < 64; ++b)
            f.quantised->values[b * 64] = int16_t(2 * (b % 7));
        countSlice(f.slice, *f.quantised, 5);
        const int32_t counted[3] = {f.slice.componentBytes[0], f.slice.componentBytes[1], f.slice.componentBytes[2]};
        const int32_t countedSize = f.slice.codedSize;
        writeSlice(f.slice, *f.quantised, 5, countedSize + 4, nullptr);
        EXPECT_EQ(countedSize, f.slice.codedSize);
        const uint8_t* out = f.slice.coded.data();
        EXPECT_EQ(headerSize * 8, out[0]);
        EXPECT_EQ(5, out[1]);
        EXPECT_EQ(counted[0], be16(out + 2));
        EXPECT_EQ(counted[1], be16(out + 4));
        if (headerSize == 8) {
            EXPECT_EQ(counted[2], be16(out + 6));
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(counted[c], f.slice.componentBytes[c]);
        EXPECT_EQ(5, f.slice.indexUsed);
    }
}

// A Y' limit under 4 bytes codes no luma, and the whole limit passes on to Cb.
TEST(SliceWriter, SmallLimitsCutAndCarry)
{
    SliceFixture f(0);
    for (int b = 0; b < 8; ++b)
        f.quantised->values[b * 64 + 1] = 2 * 5;
    const int32_t budgets[3] = {3, 4, 4};
    writeSlice(f.slice, *f.quantised, 1, 64, budgets);
    EXPECT_EQ(0, f.slice.componentBytes[0]);
    EXPECT_LE(f.slice.componentBytes[1], 4 + 3);
    EXPECT_EQ(6 + f.slice.componentBytes[0] + f.slice.componentBytes[1] + f.slice.componentBytes[2],
              f.slice.codedSize);
    EXPECT_LE(f.slice.codedSize, 6 + 3 + 4 + 4);

    // A component larger than its limit stops at the last whole word of it.
    SliceFixture g(3);
    SeededRandom random(1432);
    std::uniform_int_distribution<int> level(1, 200);
    for (int16_t& v : g.quantised->values)
        v = int16_t(level(random) << 1);
    const int32_t tight[3] = {101, 50, 50};
    EXPECT_TRUE(writeSlice(g.slice, *g.quantised, 1, 400, tight)); // cut by its budgets, not the buffer
    EXPECT_EQ(100, g.slice.componentBytes[0]);
    EXPECT_LE(g.slice.codedSize, 6 + 101 + 50 + 50);
}

// A buffer too small for the slice cuts it and says so; the room of any slice holds it whole,
// as counted.
TEST(SliceWriter, BufferCutIsReported)
{
    SliceFixture f(3);
    SeededRandom random(1433);
    std::uniform_int_distribution<int> level(1, 200);
    for (int16_t& v : f.quantised->values)
        v = int16_t(level(random) << 1);
    countSlice(f.slice, *f.quantised, 1);
    const int32_t counted = f.slice.codedSize;
    EXPECT_FALSE(writeSlice(f.slice, *f.quantised, 1, counted / 2, nullptr));
    EXPECT_LT(f.slice.codedSize, counted);
    EXPECT_TRUE(writeSlice(f.slice, *f.quantised, 1, kProResMaxSliceBytes, nullptr));
    EXPECT_EQ(counted, f.slice.codedSize);
}

namespace {

// Fills `values` at a density of non-zero ones (in percent), sparse to dense and extreme.
void fillAtDensity(std::vector<int16_t>& values, int density, SeededRandom& random)
{
    for (int16_t& v : values) {
        const bool nonZero = int(random() % 100) < density;
        v = nonZero ? int16_t(random() % 3 == 0 ? int16_t(-32768 + random() % 3) : int16_t(1 + random() % 300))
                    : int16_t(0);
    }
}

} // namespace

// The SSE4.1 coding-order layout is the scalar one, zeros after the values included, for every
// block count, both component strides and both scans.
TEST(SliceWriter, CodingOrderTwins)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom random(1408);
    std::vector<int16_t> values(32 * 128);
    fillAtDensity(values, 90, random);
    auto scalar = std::make_unique<CodingOrderLevels>(), simd = std::make_unique<CodingOrderLevels>();
    for (const int32_t blocks : {1, 2, 4, 8, 16, 32}) {
        for (const int32_t stride : {64, 128}) {
            for (const int32_t structure : {1, 3}) {
                std::fill(std::begin(scalar->values), std::end(scalar->values), int16_t(0x5A5A));
                std::fill(std::begin(simd->values), std::end(simd->values), int16_t(0x5A5A));
                const uint8_t* scan = proResEncoderScan(structure);
                arrangeInCodingOrder(*scalar, values.data(), stride, blocks, scan);
                arrangeInCodingOrderSse41(*simd, values.data(), stride, blocks, scan);
                EXPECT_EQ(values[size_t(stride * (blocks - 1) + scan[63])], scalar->values[64 * blocks - 1]);
                for (int32_t i = 0; i < 64 * blocks + 16; ++i) {
                    ASSERT_EQ(scalar->values[i], simd->values[i])
                        << blocks << " blocks, stride " << stride << ", structure " << structure << ", value " << i;
                }
                for (int32_t i = 64 * blocks; i < 64 * blocks + 16; ++i)
                    EXPECT_EQ(0, scalar->values[i]) << blocks << " blocks, value " << i;
            }
        }
    }
}

// The SSE4.1 map of non-zero levels agrees bit for bit with the scalar one, for the level count
// of every block count, on levels from sparse to dense (and extreme).
TEST(SliceWriter, NonZeroMapTwins)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom random(1409);
    std::vector<int16_t> values(63 * 32 + 16);
    for (const int32_t blocks : {1, 2, 4, 8, 16, 32}) {
        const int32_t count = 63 * blocks;
        for (const int density : {0, 3, 50, 97, 100}) {
            fillAtDensity(values, density, random);
            std::fill(values.begin() + count, values.end(), int16_t(0)); // as the layout leaves them
            uint64_t scalar[32], simd[32];
            std::fill(std::begin(scalar), std::end(scalar), ~uint64_t(0));
            std::fill(std::begin(simd), std::end(simd), ~uint64_t(0));
            nonZeroMap(scalar, values.data(), count);
            nonZeroMapSse41(simd, values.data(), count);
            const int words = (count + 63) / 64;
            for (int w = 0; w < words; ++w)
                EXPECT_EQ(scalar[w], simd[w]) << blocks << " blocks, " << density << "% non-zero, word " << w;
        }
    }
}

// The SSE4.1 and AVX2 level histograms agree with the scalar one on components of every block
// count, laid out from blocks side by side (Y') and every other block (Cb and Cr), on magnitudes
// around every threshold and at the extremes; the DCs, large here, count nowhere.
TEST(SliceWriter, LevelHistogramTwins)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom random(1433);
    std::vector<int16_t> folded(128 * 32);
    for (size_t i = 0; i < folded.size(); ++i) {
        const int32_t threshold = kProResHistogramThresholds[random() % 8];
        const int32_t magnitude =
            i % 64 == 0 || random() % 9 == 0 ? 32767 : std::max(1, threshold + int32_t(random() % 3) - 1);
        folded[i] = int16_t(uint16_t(2 * magnitude + int32_t(random() % 2)));
    }
    auto component = std::make_unique<CodingOrderLevels>();
    for (const int32_t stride : {64, 128}) {
        for (const int32_t blocks : {1, 2, 4, 8, 16, 32}) {
            arrangeInCodingOrder(*component, folded.data(), stride, blocks, kProResProgressiveScan);
            const int16_t* levels = component->values + blocks;
            const int32_t count = 63 * blocks;
            int32_t scalar[8], sse41[8], avx2[8];
            levelHistogram(scalar, levels, count);
            EXPECT_EQ(scalar[0], 63 * blocks) << "every AC level is non-zero";
            levelHistogramSse41(sse41, levels, count);
            if (proResAvx2Available())
                levelHistogramAvx2(avx2, levels, count);
            else
                std::copy(std::begin(scalar), std::end(scalar), avx2);
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(scalar[k], sse41[k]) << blocks << " blocks " << stride << " apart, entry " << k;
                EXPECT_EQ(scalar[k], avx2[k]) << blocks << " blocks " << stride << " apart, entry " << k << " (AVX2)";
            }
        }
    }
}

// A component written with a limit gives the bytes of the unlimited component, whole when the
// limit leaves room for them and cut at a whole word otherwise (the last word without the code
// that did not fit), on either side of the size at which the writer stops checking the limit.
TEST(SliceWriter, LimitAroundTheComponentsSize)
{
    SeededRandom random(1439);
    std::vector<int16_t> values(32 * 64);
    for (int16_t& v : values)
        v = random() % 3 == 0 ? int16_t(2 + random() % 198) : int16_t(0); // folded: a level of 0 has no sign
    std::vector<uint8_t> whole(70000), cut(70000);
    ComponentStatistics stats;
    SliceBitWriter writer;
    initSliceBitWriter(writer, whole.data(), 65000);
    writeComponent(stats, values.data(), 64, 32, kProResProgressiveScan, writer);
    const int32_t bytes = int32_t(writer.position - writer.start);
    int64_t bits = 0;
    countComponentBits(stats, values.data(), 64, 32, kProResProgressiveScan, bits);
    ASSERT_EQ(bits / 8, bytes);
    for (int32_t limit = bytes - 9; limit <= bytes + 9; ++limit) {
        std::fill(cut.begin(), cut.end(), uint8_t(0xA5));
        initSliceBitWriter(writer, cut.data(), limit);
        writeComponent(stats, values.data(), 64, 32, kProResProgressiveScan, writer);
        const int32_t written = int32_t(writer.position - writer.start);
        EXPECT_LE(written, limit);
        const int32_t same = written == bytes ? bytes : written - 4;
        EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + same, whole.begin())) << limit;
        if (written != bytes) {
            EXPECT_LT(limit, (bytes + 3) / 4 * 4 + 4);
            EXPECT_EQ(0, written % 4) << limit;
        }
        EXPECT_EQ(0xA5, cut[size_t(limit)]) << "written past the limit " << limit;
    }
}

// A scan given by its own copy (here of the interlaced one) codes exactly as the encoder's
// own, for every block count.
TEST(SliceWriter, UntabulatedScanCodesTheSame)
{
    SeededRandom random(1440);
    std::vector<int16_t> values(32 * 128);
    for (int16_t& v : values)
        v = random() % 4 == 0 ? int16_t(0) : int16_t(2 + random() % 298);
    uint8_t scan[64];
    std::copy(kProResInterlacedScan, kProResInterlacedScan + 64, scan);
    for (int32_t blocks = 1; blocks <= 32; blocks *= 2) {
        ComponentStatistics tabulated, made;
        int64_t tabulatedBits = 0, madeBits = 0;
        countComponentBits(tabulated, values.data(), 128, blocks, kProResInterlacedScan, tabulatedBits);
        countComponentBits(made, values.data(), 128, blocks, scan, madeBits);
        EXPECT_EQ(tabulatedBits, madeBits) << blocks;
        EXPECT_EQ(tabulated.runBits, made.runBits) << blocks;
        EXPECT_EQ(tabulated.acBits, made.acBits) << blocks;
    }
}

// Long runs before large levels make symbols of more than 32 bits, which go out in two codes:
// the component reads back through our decoder and its count matches what was written.
TEST(SliceWriter, LongSymbolsReadBack)
{
    SeededRandom random(1441);
    std::vector<int16_t> values(32 * 64, 0), decoded(32 * 64, 0);
    for (int i = 0; i < 40; ++i) {
        const int level = 1000 + int(random() % 15000);
        values[random() % values.size()] = int16_t(level << 1 | int(random() % 2));
    }
    std::vector<uint8_t> out(20000, 0);
    ComponentStatistics stats;
    SliceBitWriter writer;
    initSliceBitWriter(writer, out.data(), int32_t(out.size()));
    writeComponent(stats, values.data(), 64, 32, kProResProgressiveScan, writer);
    const int32_t bytes = int32_t(writer.position - writer.start);
    int64_t bits = 0;
    countComponentBits(stats, values.data(), 64, 32, kProResProgressiveScan, bits);
    EXPECT_EQ(bits / 8, bytes);

    SliceBitReader reader;
    initBitReader(reader, out.data(), bytes);
    ASSERT_TRUE(decodeComponent(reader, decoded.data(), 5, 64, 6, kProResProgressiveScan));
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        ASSERT_EQ((v & 1) ? -(v >> 1) : (v >> 1), decoded[i]) << i;
    }
}

// A component counted gives the bits and statistics of the same component written, and of the
// scalar walk, at every density: from long runs to every level non-zero, which the vector coder
// collects and measures eight at a time.
TEST(SliceWriter, CountMatchesWriteAtEveryDensity)
{
    SeededRandom random(1443);
    std::vector<int16_t> values(32 * 128);
    std::vector<uint8_t> out(UINT16_MAX, 0);
    for (const int density : {5, 60, 95, 100}) {
        for (int16_t& v : values) {
            const int level = random() % 50 == 0 ? 300 + int(random() % 3000) : 1 + int(random() % 20);
            v = int(random() % 100) < density ? int16_t(level << 1 | int(random() % 2)) : int16_t(0);
        }
        for (const int32_t stride : {64, 128}) {
            for (int32_t blocks = 1; blocks <= 32; blocks *= 2) {
                ComponentStatistics counted, written;
                int64_t bits = 0;
                countComponentBits(counted, values.data(), stride, blocks, kProResProgressiveScan, bits);
                SliceBitWriter writer;
                initSliceBitWriter(writer, out.data(), int32_t(out.size()));
                writeComponent(written, values.data(), stride, blocks, kProResProgressiveScan, writer);
                const std::string where = std::to_string(density) + "% non-zero, " + std::to_string(blocks) +
                                          " blocks " + std::to_string(stride) + " apart";
                EXPECT_EQ(bits / 8, writer.position - writer.start) << where;
                EXPECT_EQ(written.acBits, counted.acBits) << where;
                EXPECT_EQ(written.runBits, counted.runBits) << where;
                EXPECT_EQ(written.dcBits, counted.dcBits) << where;
                // The scalar walk gives the same bits and statistics.
                setProResScalarOnly(true);
                ComponentStatistics scalar;
                int64_t scalarBits = 0;
                countComponentBits(scalar, values.data(), stride, blocks, kProResProgressiveScan, scalarBits);
                setProResScalarOnly(false);
                EXPECT_EQ(scalarBits, bits) << where;
                EXPECT_EQ(scalar.runBits, counted.runBits) << where;
                EXPECT_EQ(scalar.dcChanges, counted.dcChanges) << where;
                for (int k = 0; k < 8; ++k) {
                    EXPECT_EQ(scalar.levelHistogram[k], counted.levelHistogram[k]) << where << ", entry " << k;
                    EXPECT_EQ(scalar.levelHistogram[k], written.levelHistogram[k]) << where << ", entry " << k;
                }
            }
        }
    }
}

// The AVX2 codewords of runs and levels are the scalar ones, and so are the counter's sums of
// their lengths, in every codebook, for runs and levels from the smallest to the longest a
// component holds, at every count around a vector's.
TEST(SliceWriter, AcCodewordsTwin)
{
    if (!proResAvx2Available())
        GTEST_SKIP() << "no AVX2";
    SeededRandom random(1444);
    constexpr int32_t kSymbols = 63 * 32;
    std::vector<uint16_t> runs(1 + kSymbols + 8), levels(1 + kSymbols + 8);
    const int longRuns[] = {15, 16, 127, 128, 2015};
    const int largeLevels[] = {2, 3, 4, 5, 9, 10, 40, 511, 512, 513, 4000, 16383, 32767};
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i] = uint16_t(random() % 4 == 0 ? longRuns[random() % std::size(longRuns)] : random() % 20);
        const int level = random() % 4 == 0 ? largeLevels[random() % std::size(largeLevels)] : 1 + int(random() % 12);
        levels[i] = uint16_t(level << 1 | int(random() % 2));
    }
    std::vector<uint32_t> scalarCodes(kSymbols + 8), vectorCodes(kSymbols + 8);
    std::vector<uint8_t> scalarLengths(kSymbols + 8), vectorLengths(kSymbols + 8);
    for (const int32_t count : {0, 1, 7, 8, 9, 100, kSymbols}) {
        const int32_t scalarRunBits =
            acCodewords(runs.data() + 1, levels.data() + 1, count, scalarCodes.data(), scalarLengths.data());
        const int32_t vectorRunBits =
            acCodewordsAvx2(runs.data() + 1, levels.data() + 1, count, vectorCodes.data(), vectorLengths.data());
        EXPECT_EQ(scalarRunBits, vectorRunBits) << count << " symbols";
        int32_t scalarSumRunBits = 0, vectorSumRunBits = 0;
        const int32_t bits = acSymbolBits(runs.data() + 1, levels.data() + 1, count, &scalarSumRunBits);
        EXPECT_EQ(bits, acSymbolBitsAvx2(runs.data() + 1, levels.data() + 1, count, &vectorSumRunBits)) << count;
        EXPECT_EQ(scalarRunBits, scalarSumRunBits) << count << " symbols";
        EXPECT_EQ(scalarRunBits, vectorSumRunBits) << count << " symbols";
        EXPECT_EQ(std::accumulate(scalarLengths.begin(), scalarLengths.begin() + count, 0), bits) << count;
        for (int32_t i = 0; i < count; ++i) {
            ASSERT_EQ(scalarLengths[size_t(i)], vectorLengths[size_t(i)]) << "symbol " << i << " of " << count;
            if (scalarLengths[size_t(i)] <= 32) {
                ASSERT_EQ(scalarCodes[size_t(i)], vectorCodes[size_t(i)]) << "symbol " << i << " of " << count;
            }
        }
    }
}

// The SSE4.1 symbols of a component are the scalar ones, the entries before the first and after
// the last included, for the level count of every block count, from no non-zero level to all.
TEST(SliceWriter, GatherAcSymbolsTwins)
{
    if (!proResSimdAvailable())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom random(1445);
    std::vector<int16_t> levels(63 * 32 + 16);
    auto scalar = std::make_unique<AcSymbols>(), simd = std::make_unique<AcSymbols>();
    for (const int32_t blocks : {1, 2, 4, 8, 16, 32}) {
        const int32_t count = 63 * blocks;
        for (const int density : {0, 3, 50, 97, 100}) {
            fillAtDensity(levels, density, random);
            std::fill(levels.begin() + count, levels.end(), int16_t(0)); // as the layout leaves them
            gatherAcSymbols(*scalar, levels.data(), count);
            gatherAcSymbolsSse41(*simd, levels.data(), count);
            ASSERT_EQ(scalar->count, simd->count) << blocks << " blocks, " << density << "% non-zero";
            for (int32_t i = 0; i < scalar->count + 17; ++i) {
                ASSERT_EQ(scalar->runs[i], simd->runs[i]) << blocks << " blocks, " << density << "%, symbol " << i;
                ASSERT_EQ(scalar->levels[i], simd->levels[i]) << blocks << " blocks, " << density << "%, symbol " << i;
            }
        }
    }
}
