#include "../support/SeededRandom.h"
#include "prores/InverseTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

struct Kernel {
    const char* name;
    int width, height;
    InverseTransform scalar;
    InverseTransform simd; // null where the kernel has no SIMD twin
};

const Kernel kKernels[] = {
    {"8x8", 8, 8, idct8x8, idct8x8Sse41}, {"8x4", 8, 4, idct8x4, idct8x4Sse41}, {"4x8", 4, 8, idct4x8, idct4x8Sse41},
    {"4x4", 4, 4, idct4x4, idct4x4Sse41}, {"4x2", 4, 2, idct4x2, nullptr},       {"2x4", 2, 4, idct2x4, nullptr},
    {"2x2", 2, 2, idct2x2, nullptr},      {"2x1", 2, 1, idct2x1, nullptr},       {"1x2", 1, 2, idct1x2, nullptr},
    {"1x1", 1, 1, idct1x1, nullptr},
};

struct InverseBlock {
    alignas(16) int16_t coefficients[64] = {};
    alignas(16) int16_t matrix[64] = {};
    alignas(16) int16_t samples[64] = {};
};

void fillMatrix(InverseBlock& block, int16_t value)
{
    for (int16_t& m : block.matrix)
        m = value;
}

bool cpuHasSse41() { return __builtin_cpu_supports("sse4.1"); }

} // namespace

// Random blocks, including the extremes where products wrap and sums saturate, and blocks
// whose last rows are empty.
TEST(InverseTransform, SimdTwinsMatchTheScalarReferencesBitForBit)
{
    if (!cpuHasSse41())
        GTEST_SKIP() << "no SSE4.1 on this processor";
    SeededRandom random(2024);
    for (const Kernel& kernel : kKernels) {
        if (!kernel.simd)
            continue;
        for (int precision : {8, 10, 12, 13}) {
            for (int trial = 0; trial < 3000; ++trial) {
                InverseBlock block;
                // Small values as real streams have them, and the full range now and then.
                const int range = trial % 4 == 0 ? 32767 : trial % 4 == 1 ? 2047 : 255;
                std::uniform_int_distribution<int> coefficient(-range - (range == 32767), range);
                std::uniform_int_distribution<int> weight(trial % 8 == 0 ? -32768 : 1, trial % 8 == 0 ? 32767 : 128);
                // Every third block keeps only its first rows, as pictures with little detail
                // do, from one row to all eight.
                const int rows = trial % 3 == 2 ? 1 + trial / 3 % 8 : 8;
                for (int i = 0; i < 64; ++i) {
                    block.coefficients[i] = i < rows * 8 ? int16_t(coefficient(random)) : int16_t(0);
                    block.matrix[i] = int16_t(weight(random));
                }
                alignas(16) int16_t expected[64] = {};
                kernel.scalar(block.coefficients, expected, precision, block.matrix);
                kernel.simd(block.coefficients, block.samples, precision, block.matrix);
                ASSERT_EQ(0, std::memcmp(expected, block.samples, sizeof expected))
                    << kernel.name << " precision " << precision << " trial " << trial;
            }
        }
    }
}

// Blocks with only a DC coefficient take a shortcut in the vector kernel: every DC value
// through weights that keep, wrap and halve it, at every output precision.
TEST(InverseTransform, DcOnlyBlocksOfTheSimdTwinMatchTheScalarReference)
{
    if (!cpuHasSse41())
        GTEST_SKIP() << "no SSE4.1 on this processor";
    for (int precision : {8, 10, 12, 13}) {
        for (int16_t weight : {1, 2, 4, 7, 128, -3, 32767}) {
            InverseBlock block;
            fillMatrix(block, 5);
            block.matrix[0] = weight;
            for (int dc = -32768; dc <= 32767; dc += weight == 1 ? 1 : 13) {
                block.coefficients[0] = int16_t(dc);
                alignas(16) int16_t expected[64] = {};
                idct8x8(block.coefficients, expected, precision, block.matrix);
                idct8x8Sse41(block.coefficients, block.samples, precision, block.matrix);
                ASSERT_EQ(0, std::memcmp(expected, block.samples, sizeof expected))
                    << "precision " << precision << " weight " << weight << " dc " << dc;
            }
        }
    }
}

// A block with only a DC coefficient gives D * 2^(p-15) (D = coefficient x weight) in every
// sample, within one: exact halves round by the checkerboard in the 8-tall kernels, and the row
// rounders of rows 1 and 2 (above 2^14) add one to rows of the 8-tall and 4-tall kernels.
TEST(InverseTransform, DcOnlyBlocksGiveTheScaledDcEverywhere)
{
    for (const Kernel& kernel : kKernels) {
        for (int precision : {8, 10, 13}) {
            for (int dc : {0, 1, 5, -7, 100, -333, 1000, 2047, -2048}) {
                InverseBlock block;
                fillMatrix(block, 4);
                block.coefficients[0] = int16_t(dc);
                kernel.scalar(block.coefficients, block.samples, precision, block.matrix);
                const double exact = dc * 4 * std::ldexp(1.0, precision - 15);
                for (int i = 0; i < kernel.width * kernel.height; ++i) {
                    EXPECT_NEAR(block.samples[i], exact, 1.0)
                        << kernel.name << " p " << precision << " dc " << dc << " sample " << i;
                }
            }
        }
    }
}

// Worked values: a DC of 100 with weight 4 is 100 at 13 bits. In the 8x8 kernel rows 1 and 2
// of zeros leave the row pass as 1 (their rounders exceed 2^14); the column pass turns that into
// one more in the first output row and one less (before the checkerboard rounding) in rows 3, 4.
TEST(InverseTransform, WorkedDcValues)
{
    InverseBlock block;
    fillMatrix(block, 4);
    block.coefficients[0] = 100;
    const int16_t expected[64] = {
        101, 101, 101, 101, 101, 101, 101, 101, 100, 100, 100, 100, 100, 100, 100, 100,
        100, 100, 100, 100, 100, 100, 100, 100, 99,  100, 99,  100, 99,  100, 99,  100,
        100, 99,  100, 99,  100, 99,  100, 99,  100, 100, 100, 100, 100, 100, 100, 100,
        100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    };
    for (InverseTransform kernel : {idct8x8, idct8x8Sse41}) {
        if (kernel == idct8x8Sse41 && !cpuHasSse41())
            continue;
        kernel(block.coefficients, block.samples, 13, block.matrix);
        EXPECT_EQ(0, std::memcmp(expected, block.samples, sizeof expected));
    }
    idct2x2(block.coefficients, block.samples, 13, block.matrix);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(100, block.samples[i]);
    idct1x1(block.coefficients, block.samples, 13, block.matrix);
    EXPECT_EQ(100, block.samples[0]);
    idct2x1(block.coefficients, block.samples, 13, block.matrix);
    EXPECT_EQ(100, block.samples[0]);
    EXPECT_EQ(100, block.samples[1]);
    // 8 bits: 400 / 128 = 3.125 rounds to 3.
    idct1x1(block.coefficients, block.samples, 8, block.matrix);
    EXPECT_EQ(3, block.samples[0]);
}

// The float kernels round exact halves to even, whatever the caller's rounding mode.
TEST(InverseTransform, FloatKernelsRoundHalvesToEven)
{
    InverseBlock block;
    fillMatrix(block, 2);
    // x0 = (c * 2) >> 1 = c; sample = c * 2^(p-14) at p = 13 is c / 2.
    for (auto [coefficient, expected] : {std::pair{1, 0}, {3, 2}, {5, 2}, {-1, 0}, {-3, -2}}) {
        block.coefficients[0] = int16_t(coefficient);
        idct1x1(block.coefficients, block.samples, 13, block.matrix);
        EXPECT_EQ(expected, block.samples[0]) << coefficient;
    }
}

// A reduced kernel reads only its W x H corner: whatever lies beyond changes nothing.
TEST(InverseTransform, ReducedKernelsIgnoreCoefficientsOutsideTheirCorner)
{
    SeededRandom random(7);
    std::uniform_int_distribution<int> value(-500, 500);
    for (const Kernel& kernel : kKernels) {
        if (kernel.width == 8 && kernel.height == 8)
            continue;
        InverseBlock a, b;
        fillMatrix(a, 5);
        fillMatrix(b, 5);
        const int used = kernel.width * kernel.height;
        for (int i = 0; i < 64; ++i) {
            a.coefficients[i] = int16_t(value(random));
            b.coefficients[i] = i < used ? a.coefficients[i] : int16_t(value(random));
        }
        // Weights outside the W x H corner of the raster differ too.
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (r >= kernel.height || c >= kernel.width)
                    b.matrix[r * 8 + c] = 77;
            }
        }
        kernel.scalar(a.coefficients, a.samples, 10, a.matrix);
        kernel.scalar(b.coefficients, b.samples, 10, b.matrix);
        EXPECT_EQ(0, std::memcmp(a.samples, b.samples, size_t(used) * 2)) << kernel.name;
    }
}

// Products beyond int16 wrap in the integer kernels (16-bit dequantisation) but not in the
// floating-point ones; column sums saturate instead of wrapping.
TEST(InverseTransform, IntegerDequantisationWrapsFloatDoesNot)
{
    InverseBlock block;
    fillMatrix(block, 4);
    block.coefficients[0] = 16384; // x 4 = 65536: 0 in 16 bits
    idct2x2(block.coefficients, block.samples, 13, block.matrix);
    EXPECT_EQ(0, block.samples[0]);
    idct1x1(block.coefficients, block.samples, 13, block.matrix);
    EXPECT_EQ(16384, block.samples[0]);
}

TEST(InverseTransform, ColumnSumsSaturate)
{
    InverseBlock block;
    fillMatrix(block, 2);
    // Frequencies (0,0) and (4,0) at the top of the range: their column sum leaves int16 and
    // must stop at 32767 instead of wrapping to negative samples.
    block.coefficients[0] = 16383;
    block.coefficients[32] = 16383;
    for (InverseTransform kernel : {idct8x8, idct8x8Sse41}) {
        if (kernel == idct8x8Sse41 && !cpuHasSse41())
            continue;
        kernel(block.coefficients, block.samples, 13, block.matrix);
        EXPECT_EQ(16383, block.samples[0]);
        for (int i = 0; i < 64; ++i)
            EXPECT_GE(block.samples[i], 0) << i;
    }
}

TEST(InverseTransform, SelectionCoversTheTenScales)
{
    const std::pair<int, int> scales[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2},
                                          {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}};
    for (auto [h, v] : scales)
        EXPECT_NE(nullptr, selectInverseTransform(h, v)) << h << "," << v;
    EXPECT_EQ(nullptr, selectInverseTransform(0, 2));
    EXPECT_EQ(nullptr, selectInverseTransform(3, 0));
}
