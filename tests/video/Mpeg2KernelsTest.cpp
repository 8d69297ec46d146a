// The SSE4.1 twins of the MPEG-2 prediction copy kernels and block addition give the same bytes
// as the scalar forms, for every kernel and random pictures, vectors and coefficients (the
// whole 16-bit range included).

#include "../support/SeededRandom.h"
#include "video/Mpeg2Kernels.h"
#include "video/x86/Mpeg2KernelsSse41.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Mpeg2Kernels, CopyKernelsAgreeWithTheirScalarTwins)
{
    SeededRandom random(2124);
    constexpr int kStride = 40, kLines = 40;
    std::vector<uint8_t> source(size_t(kStride) * kLines);
    for (uint8_t& b : source)
        b = uint8_t(random());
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
                    const uint8_t* from = source.data() + y * kStride + x;
                    mpeg2CopyBlockScalar(from, kStride, scalar.data() + 3, kStride, width, height, half, average);
                    mpeg2::sse41::copyBlock(from, kStride, vector.data() + 3, kStride, width, height, half, average);
                    ASSERT_EQ(scalar, vector) << "width " << width << " half " << half << " average " << average;
                }
}

TEST(Mpeg2Kernels, BlockAdditionAgreesWithItsScalarTwin)
{
    SeededRandom random(124);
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
        mpeg2::sse41::addBlock(block, vector.data(), 16, intra);
        ASSERT_EQ(scalar, vector) << "round " << round;
    }
}

} // namespace
