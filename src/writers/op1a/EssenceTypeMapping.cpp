#include "writers/op1a/EssenceTypeMapping.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kNtsc = 0;
constexpr int32_t kPal = 1;
constexpr int32_t k720p = 3;
constexpr int32_t k1080i = 4;
constexpr int32_t k1080p = 5;
constexpr int32_t kRate50 = 5;
constexpr int32_t kYuv10 = 2;

// Qualities whose type does not depend on the raster.
struct FixedRow {
    int32_t quality;
    int32_t type;
};
constexpr FixedRow kFixed[] = {
    {100, 99},  {101, 100}, {102, 101}, {103, 102}, {104, 103}, {105, 102},  {1000, 34}, {1001, 34},
    {1020, 34}, {1021, 34}, {1012, 22}, {1013, 23}, {1022, 21}, {1023, 35},  {1024, 36}, {1025, 37},
    {1026, 38}, {1140, 3},  {1143, 8},  {1650, 109}, {1651, 109},
};

// Qualities whose type follows the raster: 1080p, 1080i, 720p, anything else.
struct RasterRow {
    int32_t quality;
    int32_t progressive1080;
    int32_t interlaced1080;
    int32_t progressive720;
    int32_t other;
};
constexpr RasterRow kByRaster[] = {
    {1006, 30, 31, 32, 22}, {1007, 30, 31, 32, 22}, {1008, 30, 31, 32, 22}, {1009, 24, 25, 26, 22},
    {1010, 24, 25, 26, 22}, {1011, 24, 25, 26, 22}, {1016, 27, 28, 29, 21}, {1017, 27, 28, 29, 21},
    {1018, 27, 28, 29, 21}, {1019, 27, 28, 29, 21},
};

// JPEG 2000: the raster step (NTSC, PAL, 720p, 1080i, 1080p) added to a base.
int32_t j2kRasterStep(int32_t resolution)
{
    switch (resolution) {
    case kNtsc: return 4;
    case kPal: return 3;
    case k720p: return 0;
    case k1080i: return 1;
    case k1080p: return 2;
    default: return -1;
    }
}

} // namespace

int32_t mapQualityToEssenceType(int32_t quality, int32_t resolution, int32_t frameRate, bool interlaced,
                                int32_t pixelFormat)
{
    if (const auto* row = std::find_if(std::begin(kFixed), std::end(kFixed), [quality](const FixedRow& r) { return r.quality == quality; });
        row != std::end(kFixed))
        return row->type;
    if (const auto* row = std::find_if(std::begin(kByRaster), std::end(kByRaster),
                                       [quality](const RasterRow& r) { return r.quality == quality; });
        row != std::end(kByRaster)) {
        if (resolution == k1080p)
            return row->progressive1080;
        if (resolution == k1080i)
            return row->interlaced1080;
        return resolution == k720p ? row->progressive720 : row->other;
    }
    switch (quality) {
    case 1003: return resolution == k1080p && frameRate == kRate50 ? 33 : 0;
    case 1139: return interlaced ? 1 : 2;
    case 1141: return interlaced ? 4 : 5;
    case 1142:
    case 1144: return interlaced ? 6 : 7;
    case 1200: return resolution == k720p ? 20 : interlaced ? 18 : 17;
    case 1201: return resolution == k720p ? 19 : interlaced ? 16 : 15;
    case 1500:
    case 1501:
    case 1502: {
        const int32_t step = (quality - 1500) * 2;
        if (resolution == kPal)
            return 9 + step;
        if (resolution == kNtsc)
            return 10 + step;
        return resolution == k1080p && frameRate == kRate50 ? 33 : 0;
    }
    default: break;
    }
    if (quality >= 1601 && quality <= 1606) {
        const int32_t step = j2kRasterStep(resolution);
        if (step < 0)
            return 0;
        const int32_t lossless = quality == 1601 ? 10 : 0;
        return 79 + lossless + step + (pixelFormat == kYuv10 ? 5 : 0);
    }
    return 0;
}
