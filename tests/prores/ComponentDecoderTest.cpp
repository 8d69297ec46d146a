#include "prores/ComponentDecoder.h"
#include "prores/ProResTables.h"
#include "prores/SliceWriter.h"
#include "../support/SeededRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
uint32_t decodeOne(std::vector<uint8_t> bits, uint8_t codebook)
{
    SliceBitReader reader;
    initBitReader(reader, bits.data(), int32_t(bits.size()));
    uint32_t value = 0xDEAD;
    EXPECT_TRUE(readCodeword(reader, codebook, value));
    return value;
}
} // namespace

// Codebook 0x04: Rice order 0, exp-Golomb order 1, no Rice prefix beyond 0 zeros.
// Codebook 0x4D: Rice order 2 for up to one zero, then exp-Golomb order 3.
TEST(ComponentDecoder, Codewords)
{
    EXPECT_EQ(0u, decodeOne({0b10000000}, 0x04));
    EXPECT_EQ(1u, decodeOne({0b01000000}, 0x04));
    EXPECT_EQ(2u, decodeOne({0b01100000}, 0x04));
    EXPECT_EQ(3u, decodeOne({0b00100000}, 0x04));
    EXPECT_EQ(2u, decodeOne({0b11000000}, 0x4D));           // Rice: no zero, then 10
    EXPECT_EQ(7u, decodeOne({0b01110000}, 0x4D));           // Rice: one zero, then 11
    EXPECT_EQ(8u, decodeOne({0b00100000, 0x00}, 0x4D));     // exp-Golomb: 001 000 -> 8
    EXPECT_EQ(5u, decodeOne({0b10010100}, kProResFirstDcCodebook)); // Rice order 5: 1 00101
}

// Two blocks: first DC 3 (codeword 6), a DC difference of -1 (codeword 1 of codebook 0x70),
// then one AC level of -1 at scan position 1 of block 0 (run 0, level 1, sign 1).
TEST(ComponentDecoder, WorkedComponent)
{
    // 1 00110 | 1 001 | 1 | 1 | 1, then zeros: 1001 1010 0111 1000
    const std::vector<uint8_t> data = {0x9A, 0x78, 0x00};
    alignas(16) int16_t coefficients[128] = {};
    SliceBitReader reader;
    initBitReader(reader, data.data(), int32_t(data.size()));
    EXPECT_TRUE(decodeComponent(reader, coefficients, 1, 64, 6, kProResProgressiveScan));
    EXPECT_EQ(3, coefficients[0]);
    EXPECT_EQ(-1, coefficients[kProResProgressiveScan[1]]);
    EXPECT_EQ(2, coefficients[64]);
    int nonZero = 0;
    for (int16_t c : coefficients)
        nonZero += c != 0;
    EXPECT_EQ(3, nonZero);
}

// A reduced decode keeps only its scan positions: with one position per block only the DCs.
TEST(ComponentDecoder, ReducedDecodeIgnoresLaterPositions)
{
    const std::vector<uint8_t> data = {0x9A, 0x78};
    alignas(16) int16_t coefficients[2] = {};
    SliceBitReader reader;
    initBitReader(reader, data.data(), int32_t(data.size()));
    EXPECT_TRUE(decodeComponent(reader, coefficients, 1, 1, 0, proResReducedScan(false, 3)));
    EXPECT_EQ(3, coefficients[0]);
    EXPECT_EQ(2, coefficients[1]);
}

// Damaged data is reported, and what came before the damage is kept. Each case starts with
// the two DCs of the worked component (3 and 2: 1 00110 | 1 001).
TEST(ComponentDecoder, ReportsDamage)
{
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        // The second DC takes the last bits and the zeros after them.
        {"a codeword read past the data", {0x9A}},
        // 000000 1111111: a run of 126 from position 2 of 128.
        {"a run past the end of the blocks", {0x9A, 0x40, 0xFE}},
        // 19 zeros and a one: a run codeword of 39 bits.
        {"an overlong codeword", {0x9A, 0x40, 0x00, 0x07, 0xFF, 0xFF, 0xC0}},
        // The worked AC coefficient, then 35 zero bits and a one.
        {"32 zero bits inside the data", {0x9A, 0x78, 0x00, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& c : cases) {
        alignas(16) int16_t coefficients[128] = {};
        SliceBitReader reader;
        initBitReader(reader, c.data.data(), int32_t(c.data.size()));
        EXPECT_FALSE(decodeComponent(reader, coefficients, 1, 64, 6, kProResProgressiveScan)) << c.what;
        EXPECT_EQ(3, coefficients[0]) << c.what;
    }
}

// No codeword starts within 32 zero bits, and none may be longer than 32 bits.
TEST(ComponentDecoder, RejectsMissingAndOverlongCodewords)
{
    uint32_t value = 0;
    const std::vector<uint8_t> zeros(8, 0);
    SliceBitReader reader;
    initBitReader(reader, zeros.data(), int32_t(zeros.size()));
    EXPECT_FALSE(readCodeword(reader, 0x04, value));
    // 20 zeros and a one: exp-Golomb of order 1 would need 2 x 20 + 1 = 41 bits.
    const std::vector<uint8_t> longCode = {0x00, 0x00, 0x08, 0xFF, 0xFF, 0xFF};
    initBitReader(reader, longCode.data(), int32_t(longCode.size()));
    EXPECT_FALSE(readCodeword(reader, 0x04, value));
}

// Components the encoder's slice writer codes read back exactly, from sparse to dense and from
// small levels to large, so that every state of the decoder's tables meets short and long runs
// and levels; at every block count and block spacing the slice decoder uses.
TEST(ComponentDecoder, WrittenComponentsReadBack)
{
    const struct {
        uint32_t nonZeroIn; // one value in this many is not zero
        uint32_t largest;   // the largest magnitude
    } mixes[] = {{1, 2}, {1, 12}, {2, 40}, {3, 300}, {12, 6}, {40, 3000}};
    const struct {
        int32_t log2Blocks, log2Stride;
    } layouts[] = {{5, 6}, {4, 7}, {5, 7}, {2, 6}, {0, 6}};
    SeededRandom random(2417);
    for (const auto& mix : mixes) {
        for (const auto& layout : layouts) {
            const int32_t blocks = 1 << layout.log2Blocks, stride = 1 << layout.log2Stride;
            std::vector<int16_t> folded(size_t(blocks * stride), 0), decoded(folded.size(), 0);
            for (int32_t b = 0; b < blocks; ++b) {
                for (int32_t i = 0; i < 64; ++i) {
                    if (random() % mix.nonZeroIn == 0)
                        folded[size_t(b * stride + i)] = int16_t((1 + random() % mix.largest) << 1 | random() % 2);
                }
            }
            std::vector<uint8_t> out(40000, 0);
            ComponentStatistics stats;
            SliceBitWriter writer;
            initSliceBitWriter(writer, out.data(), int32_t(out.size()));
            writeComponent(stats, folded.data(), stride, blocks, kProResProgressiveScan, writer);
            SliceBitReader reader;
            initBitReader(reader, out.data(), int32_t(writer.position - writer.start));
            ASSERT_TRUE(decodeComponent(reader, decoded.data(), layout.log2Blocks, 64, layout.log2Stride,
                                        kProResProgressiveScan))
                << mix.nonZeroIn << " " << mix.largest << " " << blocks;
            for (size_t i = 0; i < folded.size(); ++i) {
                const int v = folded[i];
                ASSERT_EQ((v & 1) ? -(v >> 1) : (v >> 1), decoded[i]) << i << " " << mix.largest << " " << blocks;
            }
        }
    }
}
