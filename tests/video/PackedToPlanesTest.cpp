// Packed 4:2:2 lines split into Y, Cb and Cr planes: at every vector level each plane sample is
// the packed line's own, whatever the top bits of the v210 words, and nothing past the width is
// written. The widths leave blocks, groups and pairs over.

#include "VideoTestUtil.h"
#include "video/PackedToPlanes.h"
#include "video/VideoSimd.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

constexpr int kWidths[] = {2, 6, 24, 26, 34, 48, 72, 1280, 1440, 1920, 2048, 4096};
constexpr uint16_t kUntouched = 0xA5A5;

template <typename Sample>
struct Planes {
    explicit Planes(int width) : luma(size_t(width) + 1, Sample(kUntouched)), cb(size_t(width) / 2 + 1, Sample(kUntouched)), cr(cb) {}
    std::vector<Sample> luma, cb, cr;
};

// The packed sample s (Cb Y Cr Y order) of each plane sample, and the untouched sample past the
// width.
template <typename Sample, typename Get>
void expectPlanes(const Planes<Sample>& planes, int width, Get get, const std::string& what)
{
    for (int x = 0; x < width; ++x) {
        ASSERT_EQ(planes.luma[size_t(x)], get(2 * x + 1)) << what << " luma " << x;
        if (x % 2 == 0) {
            ASSERT_EQ(planes.cb[size_t(x / 2)], get(2 * x)) << what << " Cb " << x;
            ASSERT_EQ(planes.cr[size_t(x / 2)], get(2 * x + 2)) << what << " Cr " << x;
        }
    }
    EXPECT_EQ(planes.luma[size_t(width)], Sample(kUntouched)) << what;
    EXPECT_EQ(planes.cb[size_t(width / 2)], Sample(kUntouched)) << what;
    EXPECT_EQ(planes.cr[size_t(width / 2)], Sample(kUntouched)) << what;
}

} // namespace

TEST(PackedToPlanes, EverySampleGoesToItsPlaneAtEveryLevel)
{
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse41, SimdLevel::Avx2}) {
        if (level > videoSimdBest())
            continue;
        setVideoSimdLevel(level);
        for (int width : kWidths) {
            const std::string what = "level " + std::to_string(int(level)) + " width " + std::to_string(width);
            const std::vector<uint8_t> uyvy = randomBytes(size_t(width) * 2, uint32_t(width));
            Planes<uint8_t> bytes(width);
            uyvyLineToPlanes(uyvy.data(), bytes.luma.data(), bytes.cb.data(), bytes.cr.data(), width);
            expectPlanes(bytes, width, [&](int s) { return uyvy[size_t(s)]; }, "UYVY " + what);

            const std::vector<uint8_t> v210 = randomBytes(size_t(v210Pitch(width)), uint32_t(width) + 1);
            Planes<uint16_t> words(width);
            v210LineToPlanes(v210.data(), words.luma.data(), words.cb.data(), words.cr.data(), width);
            expectPlanes(words, width, [&](int s) { return uint16_t(v210Get(v210.data(), s)); }, "v210 " + what);
        }
    }
    setVideoSimdLevel(videoSimdBest());
}
