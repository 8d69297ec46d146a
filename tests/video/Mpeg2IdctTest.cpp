// The SSE4.1 and AVX2 twins of the MPEG-2 inverse DCT (those the processor has) give the same
// values as the scalar form, at the
// plain output scale and at the four-times scale of the 10-bit DV planes: on random blocks of
// every density, on the coefficient range of real streams, on the whole 16-bit range that
// damaged streams can reach, on rows whose only coefficient is their first, and on both sides of
// the point where the twin hands out-of-range blocks to the scalar form.

#include "../support/SeededRandom.h"
#include "video/Mpeg2Idct.h"
#include "video/Mpeg2IdctTransform.h"
#include "video/Mpeg2Kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Block = std::array<int16_t, 64>;

void expectTwinsAgree(const Block& block, const char* what)
{
    for (SimdLevel level : {SimdLevel::Sse41, SimdLevel::Avx2}) {
        if (level > videoSimdBest())
            continue;
        for (int extraBits : {0, 2}) {
            Block scalar = block, vector = block;
            idct8x8Scalar(scalar.data(), extraBits);
            mpeg2PixelKernels(level).idct(vector.data(), extraBits);
            ASSERT_EQ(scalar, vector) << what << ", level " << int(level) << ", extra bits " << extraBits;
        }
    }
}

int16_t pick(SeededRandom& random, const std::vector<int16_t>& values)
{
    return values[random() % values.size()];
}

TEST(Mpeg2Idct, VectorTwinAgreesOnRandomBlocks)
{
    SeededRandom random(6121);
    // Magnitude limits: a small residual, the dequantiser's range, the twin's lane limit and
    // just past it, and the whole 16-bit range.
    for (int limit : {32, 1024, 1200, 2048, 4096, 4097, 32768})
        for (int density : {1, 4, 16, 64})
            for (int round = 0; round < 300; ++round) {
                Block block{};
                for (int i = 0; i < density; ++i)
                    block[random() % 64] = int16_t(int(random() % uint32_t(2 * limit)) - limit);
                SCOPED_TRACE("limit " + std::to_string(limit) + " density " + std::to_string(density));
                expectTwinsAgree(block, "random block");
            }
}

TEST(Mpeg2Idct, VectorTwinAgreesOnExtremeValues)
{
    SeededRandom random(6124);
    const std::vector<int16_t> extremes = {-32768, 32767, -4097, -4096, 4096, 4097, -2048, 2047, -1, 0, 1};
    for (int16_t value : extremes) {
        Block flat;
        flat.fill(value);
        expectTwinsAgree(flat, "flat block");
        Block dc{};
        dc[0] = value;
        expectTwinsAgree(dc, "DC only");
    }
    for (int round = 0; round < 2000; ++round) {
        Block block;
        for (int16_t& c : block)
            c = pick(random, extremes);
        expectTwinsAgree(block, "extreme values");
    }
    // Rows whose only coefficient is their first, which take it x 8 without products: on both
    // sides of the lane bound, and past the point where that differs from the product's rounding.
    const int16_t atBound = int16_t(mpeg2idct::kRowResultSafe / mpeg2idct::kFirstOnlyRowScale);
    for (int16_t first : {int16_t(1025), int16_t(-1025), atBound, int16_t(atBound + 1), int16_t(-atBound - 1)}) {
        Block rows{};
        rows[0] = 3;
        for (int y = 1; y < 8; ++y)
            rows[size_t(8 * y)] = int16_t(y % 2 ? first : -first);
        expectTwinsAgree(rows, "first-only rows");
    }
    // Each sign pattern of one basis row and column: the largest sums the transform can make.
    for (int16_t magnitude : {int16_t(4096), int16_t(32767)})
        for (int n = 0; n < 8; ++n)
            for (int m = 0; m < 8; ++m) {
                Block block;
                for (int i = 0; i < 64; ++i) {
                    const bool negative = (mpeg2idct::kBasis[size_t(n)][size_t(i / 8)] < 0) !=
                                          (mpeg2idct::kBasis[size_t(m)][size_t(i % 8)] < 0);
                    block[size_t(i)] = int16_t(negative ? -magnitude : magnitude);
                }
                expectTwinsAgree(block, "largest sums");
            }
}

TEST(Mpeg2Idct, TwoExtraBitsGiveFourTimesTheSamples)
{
    SeededRandom random(6131);
    for (int round = 0; round < 500; ++round) {
        Block plain{};
        for (int i = 0; i < 12; ++i)
            plain[random() % 64] = int16_t(int(random() % 2048) - 1024);
        Block larger = plain;
        idct8x8(plain.data());
        idct8x8(larger.data(), 2);
        for (size_t i = 0; i < 64; ++i)
            ASSERT_NEAR(larger[i], 4 * plain[i], 3) << "sample " << i;
    }
}

} // namespace
