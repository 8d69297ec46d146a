#include "prores/ForwardTransform.h"
#include "prores/InverseTransform.h"
#include "prores/ProResSimd.h"
#include "../support/SeededRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

struct alignas(16) Block {
    int16_t v[64] = {};
};

bool haveSse41() { return proResSimdAvailable(); }

Block randomBlock(SeededRandom& random, int range)
{
    std::uniform_int_distribution<int> d(-range, range - 1);
    Block b;
    for (int16_t& x : b.v)
        x = int16_t(d(random));
    return b;
}

} // namespace

// A flat block of 100 gives DC 400 and, through the row-1 rounder above 2^18, a 1 at (1, 0).
TEST(ForwardTransform, ConstantBlockWorkedValue)
{
    Block in, out;
    std::fill(std::begin(in.v), std::end(in.v), int16_t(100));
    for (ForwardTransform fdct : {fdct8x8, fdct8x8Sse41}) {
        if (fdct == fdct8x8Sse41 && !haveSse41())
            continue;
        fdct(in.v, out.v);
        EXPECT_EQ(400, out.v[0]);
        EXPECT_EQ(1, out.v[8]);
        for (int i = 1; i < 64; ++i) {
            if (i != 8) {
                EXPECT_EQ(0, out.v[i]) << i;
            }
        }
    }
}

TEST(ForwardTransform, QuantiserWorkedValues)
{
    Block a, r, q;
    std::fill(std::begin(r.v), std::end(r.v), int16_t(8192));
    a.v[0] = -5;    // r2 16384: q = floor(ceil(5) / 2) = 2, folded 5
    a.v[1] = 5;     // folded 4
    a.v[2] = -1;    // rounds to 0: no sign
    a.v[3] = 3;     // 1.5 rounds down to 1
    a.v[4] = -4000;
    r.v[5] = 20000; // r2 saturates at 32767
    a.v[5] = 100;
    for (BlockQuantiser quantise : {quantizeBlock, quantizeBlockSse41, quantizeBlockAvx2}) {
        const bool missing = (quantise == quantizeBlockSse41 && !haveSse41()) ||
                             (quantise == quantizeBlockAvx2 && !proResAvx2Available());
        if (missing)
            continue;
        quantise(a.v, q.v, r.v);
        EXPECT_EQ(5, q.v[0]);
        EXPECT_EQ(4, q.v[1]);
        EXPECT_EQ(0, q.v[2]);
        EXPECT_EQ(2, q.v[3]);
        EXPECT_EQ(2 * 2000 + 1, q.v[4]);
        EXPECT_EQ(2 * 100, q.v[5]); // 100 x 32767 / 32768 rounds to 100
        EXPECT_EQ(0, q.v[6]);
    }
}

// The twins agree bit for bit over the sample range and beyond it (saturation paths).
TEST(ForwardTransform, SimdTwinsMatchScalar)
{
    if (!haveSse41())
        GTEST_SKIP() << "no SSE4.1";
    SeededRandom random(1401);
    for (int round = 0; round < 2000; ++round) {
        const Block in = randomBlock(random, round % 2 ? 2048 : 32768);
        Block a, b;
        fdct8x8(in.v, a.v);
        fdct8x8Sse41(in.v, b.v);
        ASSERT_EQ(0, std::memcmp(a.v, b.v, sizeof a.v)) << round;
        Block recip = randomBlock(random, 16384);
        for (int16_t& x : recip.v)
            x = int16_t(std::abs(x));
        Block qa, qb;
        quantizeBlock(a.v, qa.v, recip.v);
        quantizeBlockSse41(a.v, qb.v, recip.v);
        ASSERT_EQ(0, std::memcmp(qa.v, qb.v, sizeof qa.v)) << round;
        if (proResAvx2Available()) {
            quantizeBlockAvx2(a.v, qb.v, recip.v);
            ASSERT_EQ(0, std::memcmp(qa.v, qb.v, sizeof qa.v)) << round << " (AVX2)";
        }
    }
    // In place, as the encoder calls it.
    Block in = randomBlock(random, 2048), ref;
    fdct8x8(in.v, ref.v);
    fdct8x8Sse41(in.v, in.v);
    EXPECT_EQ(0, std::memcmp(ref.v, in.v, sizeof in.v));
}

// Forward transform, finest quantisation and the decoder's inverse transform give the samples
// back to within half an 8-bit code.
TEST(ForwardTransform, RoundTripThroughInverseTransform)
{
    SeededRandom random(1402);
    alignas(16) int16_t reciprocals[64], matrix[64];
    std::fill(std::begin(reciprocals), std::end(reciprocals), int16_t(8192)); // weight 4, scale 1
    std::fill(std::begin(matrix), std::end(matrix), int16_t(4));
    int worst = 0;
    int64_t errors = 0;
    for (int round = 0; round < 500; ++round) {
        const Block in = randomBlock(random, 1024);
        Block c, q, levels, out;
        fdct8x8(in.v, c.v);
        quantizeBlock(c.v, q.v, reciprocals);
        for (int i = 0; i < 64; ++i)
            levels.v[i] = int16_t((q.v[i] & 1) ? -(q.v[i] >> 1) : (q.v[i] >> 1));
        idct8x8(levels.v, out.v, 13, matrix); // 13 bits: two units per sample unit
        for (int i = 0; i < 64; ++i) {
            worst = std::max(worst, std::abs(out.v[i] - 2 * in.v[i]));
            errors += std::abs(out.v[i] - 2 * in.v[i]);
        }
    }
    // At 13 bits an 8-bit code is 32 units: no sample is off by half a code, and the mean error
    // is the quantiser's rounding alone.
    EXPECT_LE(worst, 16);
    EXPECT_LT(double(errors) / (500 * 64), 3.0);
}
