// The SSE4.1 and AVX2 twins (those the processor has) of the MPEG-2 prediction copy kernels,
// block addition, joined inverse DCT and addition, and line interleave give the same bytes as
// the scalar forms, for every kernel and random pictures, vectors and coefficients (the whole
// 16-bit range included); the diagonal half-sample value of every level is the standard's.

#include "../support/SeededRandom.h"
#include "video/Mpeg2Idct.h"
#include "video/Mpeg2Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The vector levels this processor has.
std::vector<SimdLevel> vectorLevels()
{
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::Sse41, SimdLevel::Avx2})
        if (level <= videoSimdBest())
            levels.push_back(level);
    return levels;
}

TEST(Mpeg2Kernels, CopyKernelsAgreeWithTheirScalarTwins)
{
    SeededRandom random(2124);
    constexpr int kStride = 40, kLines = 40;
    std::vector<uint8_t> source(size_t(kStride) * kLines);
    for (uint8_t& b : source)
        b = uint8_t(random());
    for (SimdLevel level : vectorLevels())
        for (int width : {8, 16})
            for (int half = 0; half < 4; ++half)
                for (bool average : {false, true})
                    for (int round = 0; round < 20; ++round) {
                        const int height = (width == 16 ? 16 : 8) >> (random() % 2);
                        const int x = int(random() % uint32_t(kStride - width - 1));
                        const int y = int(random() % uint32_t(kLines - height - 1));
                        std::vector<uint8_t> scalar(size_t(kStride) * kLines), vector;
                        for (uint8_t& b : scalar)
                            b = uint8_t(random());
                        vector = scalar;
                        std::vector<uint8_t> direct = scalar; // the form prediction calls from the table
                        const uint8_t* from = source.data() + y * kStride + x;
                        mpeg2CopyBlockScalar(from, kStride, scalar.data() + 3, kStride, width, height, half,
                                             average);
                        const Mpeg2PixelKernels& kernels = mpeg2PixelKernels(level);
                        kernels.copyBlock(from, kStride, vector.data() + 3, kStride, width, height, half, average);
                        kernels.copyForms[mpeg2CopyFormIndex(width, half, average)](from, kStride, direct.data() + 3,
                                                                                    kStride, height);
                        ASSERT_EQ(scalar, vector)
                            << "level " << int(level) << " width " << width << " half " << half << " average " << average;
                        ASSERT_EQ(scalar, direct) << "table form, level " << int(level) << " width " << width
                                                  << " half " << half << " average " << average;
                    }
}

TEST(Mpeg2Kernels, DiagonalValueIsTheRoundedAverageOfFourSamples)
{
    SeededRandom random(3117);
    constexpr int kStride = 17;
    std::vector<uint8_t> source(size_t(kStride) * 17);
    for (uint8_t& b : source)
        b = uint8_t(random());
    std::vector<SimdLevel> levels = vectorLevels();
    levels.push_back(SimdLevel::Scalar);
    for (SimdLevel level : levels) {
        std::vector<uint8_t> block(16 * 16);
        mpeg2PixelKernels(level).copyBlock(source.data(), kStride, block.data(), 16, 16, 16, 3, false);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* p = source.data() + y * kStride + x;
                ASSERT_EQ(block[size_t(y * 16 + x)], (p[0] + p[1] + p[kStride] + p[kStride + 1] + 2) >> 2)
                    << "level " << int(level) << " at " << x << ", " << y;
            }
    }
}

TEST(Mpeg2Kernels, BlockAdditionAgreesWithItsScalarTwin)
{
    SeededRandom random(124);
    for (SimdLevel level : vectorLevels())
        for (int round = 0; round < 200; ++round) {
            int16_t block[64];
            for (int16_t& c : block)
                c = round % 2 ? int16_t(random()) : int16_t(int(random() % 600) - 300);
            std::vector<uint8_t> scalar(16 * 8), vector;
            for (uint8_t& b : scalar)
                b = uint8_t(random());
            vector = scalar;
            const bool intra = round % 3 == 0;
            mpeg2AddBlockScalar(block, scalar.data(), 16, intra);
            mpeg2PixelKernels(level).addBlock(block, vector.data(), 16, intra);
            ASSERT_EQ(scalar, vector) << "level " << int(level) << " round " << round;
        }
}

TEST(Mpeg2Kernels, JoinedTransformAndAdditionAgreeWithTheScalarSteps)
{
    SeededRandom random(3127);
    // Coefficients of real streams, a DC-only block, and values that leave the vector lanes'
    // range (the scalar transform's share).
    for (SimdLevel level : vectorLevels())
        for (int limit : {0, 300, 2048, 32768})
            for (int round = 0; round < 200; ++round) {
                int16_t block[64] = {};
                if (limit == 0)
                    block[0] = int16_t(int(random() % 4096) - 2048);
                for (int i = 0; limit && i < 1 + int(random() % 40); ++i)
                    block[random() % 64] = int16_t(int(random() % uint32_t(2 * limit)) - limit);
                int16_t scalarBlock[64], vectorBlock[64];
                std::copy(block, block + 64, scalarBlock);
                std::copy(block, block + 64, vectorBlock);
                std::vector<uint8_t> scalar(24 * 8), vector;
                for (uint8_t& b : scalar)
                    b = uint8_t(random());
                vector = scalar;
                const bool intra = round % 2 == 0;
                idct8x8Scalar(scalarBlock);
                mpeg2AddBlockScalar(scalarBlock, scalar.data() + 5, 24, intra);
                mpeg2PixelKernels(level).idctAdd(vectorBlock, vector.data() + 5, 24, intra);
                ASSERT_EQ(scalar, vector) << "level " << int(level) << " limit " << limit << " round " << round;
            }
}

TEST(Mpeg2Kernels, LineInterleaveAgreesWithItsScalarTwin)
{
    SeededRandom random(6125);
    // Whole vectors, leftovers of every size, and the picture widths of the formats.
    for (int pairs : {0, 1, 7, 15, 16, 17, 31, 33, 360, 720, 960}) {
        std::vector<uint8_t> y(size_t(2 * pairs) + 1), cb(size_t(pairs) + 1), cr(size_t(pairs) + 1);
        for (auto* plane : {&y, &cb, &cr})
            for (uint8_t& b : *plane)
                b = uint8_t(random());
        // One byte past the line shows that neither form writes beyond it.
        std::vector<uint8_t> scalar(size_t(4 * pairs) + 1, 0xA5), vector = scalar;
        mpeg2InterleaveLineScalar(y.data(), cb.data(), cr.data(), scalar.data(), pairs);
        mpeg2PixelKernels(SimdLevel::Sse41).interleaveLine(y.data(), cb.data(), cr.data(), vector.data(), pairs);
        ASSERT_EQ(scalar, vector) << pairs << " pairs";
        ASSERT_EQ(scalar.back(), 0xA5);
        if (pairs > 0) {
            ASSERT_EQ((std::vector<uint8_t>(scalar.begin(), scalar.begin() + 4)),
                      (std::vector<uint8_t>{cb[0], y[0], cr[0], y[1]}));
        }
    }
}

} // namespace
