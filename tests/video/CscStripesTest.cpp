// Converting a picture in stripes on the pool gives the bytes of converting it on the calling
// thread, for every stripe count, including more stripes than lines.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"
#include "base/TSYThreadPoolImpl.h"
#include "video/TessarayCSC.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

class CscStripes : public ::testing::Test {
protected:
    void SetUp() override { setVideoThreadPool(&pool); }
    void TearDown() override { setVideoThreadPool(nullptr); }
    TSYThreadPoolImpl pool{4};
};

std::vector<uint8_t> convertInStripes(CscFormat from, CscFormat to, int width, int height,
                                      const std::vector<uint8_t>& source, int sourcePitch, int stripes)
{
    const int pitch = width * 4 + 64; // room for every destination layout used below
    std::vector<uint8_t> destination(size_t(pitch) * height * 2, 0xA5);
    TessarayCSC csc(width, height, false, from, to);
    if (to == Nv12)
        csc.setDestinationPlanes(destination.data(), destination.data() + size_t(pitch) * height, pitch);
    else
        csc.setDestination(destination.data(), pitch);
    csc.convert(source.data(), sourcePitch, stripes);
    return destination;
}

} // namespace

TEST_F(CscStripes, EveryStripeCountGivesTheSamePicture)
{
    const struct {
        CscFormat from, to;
        int sourceBytesPerPixel; // 0: v210
    } rows[] = {{V210, Bgra8, 0}, {Uyvy8, Nv12, 2}, {R210, V210, 4}, {Uyvy16, R210, 4}};
    for (const auto& row : rows)
        for (int height : {1, 7, 66}) {
            const int width = 100;
            const int sourcePitch = row.sourceBytesPerPixel ? width * row.sourceBytesPerPixel : v210Pitch(width);
            const auto source = randomBytes(size_t(sourcePitch) * height, uint32_t(height));
            const auto alone = convertInStripes(row.from, row.to, width, height, source, sourcePitch, 0);
            for (int stripes : {1, 3, 8, 100})
                EXPECT_EQ(convertInStripes(row.from, row.to, width, height, source, sourcePitch, stripes), alone)
                    << row.from << "->" << row.to << ", " << height << " lines in " << stripes << " stripes";
        }
}
