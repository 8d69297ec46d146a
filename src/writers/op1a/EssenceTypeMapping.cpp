#include "writers/op1a/EssenceTypeMapping.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kNtsc = 0;
constexpr int32_t kPal = 1;
constexpr int32_t k720p = 3;
constexpr int32_t k1080i = 4;
constexpr int32_t k1080p = 5;
constexpr int32_t kRate25 = 2;
constexpr int32_t kRate2997 = 3;
constexpr int32_t kRate50 = 5;
constexpr int32_t kRate5994 = 6;
constexpr int32_t kRate60 = 7;
constexpr int32_t kYuv8 = 1;
constexpr int32_t kYuv10 = 2;
constexpr int32_t kRgb10 = 3;

// Qualities whose type does not depend on the raster.
struct FixedRow {
    int32_t quality;
    int32_t type;
};
constexpr FixedRow kFixed[] = {
    {100, 99},  {101, 100}, {102, 101}, {103, 102}, {104, 103}, {105, 102},  {1000, 34}, {1001, 34},
    {1020, 34}, {1021, 34}, {1012, 22}, {1013, 23}, {1022, 21}, {1023, 35},  {1024, 36}, {1025, 37},
    {1026, 38}, {1140, 3},  {1143, 8},  {1650, 109}, {1651, 109}, {204, 54},  {207, 55},
    {1472, 110}, {1473, 111}, {1474, 115}, {1475, 112}, {1476, 113}, {1477, 114},
};

// JPEG qualities whose type follows the rate family: 25/50, 29.97/59.94, anything else.
struct RateFamilyRow {
    int32_t quality;
    int32_t rate25;
    int32_t rate2997;
};
constexpr RateFamilyRow kByRateFamily[] = {
    {200, 48, 49}, {201, 50, 51}, {202, 44, 45}, {205, 52, 53}, {206, 46, 47},
};
constexpr int32_t kJpegOtherRate = 54;

bool isRate25Family(int32_t frameRate) { return frameRate == kRate25 || frameRate == kRate50; }
bool isRate2997Family(int32_t frameRate) { return frameRate == kRate2997 || frameRate == kRate5994; }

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

// Uncompressed pictures by pixel format, in raster order NTSC, PAL, 720p, 1080i, 1080p.
constexpr int32_t kUncompressedRgb10[] = {83, 82, 78, 77, 76};
constexpr int32_t kUncompressedYuv10[] = {88, 87, 75, 74, 73};
constexpr int32_t kUncompressedOther[] = {83, 82, 79, 80, 81};

int32_t rasterColumn(int32_t resolution)
{
    switch (resolution) {
    case kNtsc: return 0;
    case kPal: return 1;
    case k720p: return 2;
    case k1080i: return 3;
    case k1080p: return 4;
    default: return -1;
    }
}

// 8-bit YUV: standard definition has one type each; 720p and 1080i one per 50, 59.94 and 60
// (others share the PAL type); 1080p one per frame-rate code.
int32_t uncompressedYuv8(int32_t resolution, int32_t frameRate)
{
    switch (resolution) {
    case kNtsc: return 72;
    case kPal: return 71;
    case k720p:
    case k1080i: {
        const int32_t base = resolution == k720p ? 68 : 65;
        return frameRate >= kRate50 && frameRate <= kRate60 ? base + frameRate - kRate50 : 71;
    }
    case k1080p: return frameRate >= 0 && frameRate <= kRate60 ? 57 + frameRate : 0;
    default: return 0;
    }
}

int32_t uncompressedType(int32_t resolution, int32_t frameRate, int32_t pixelFormat)
{
    if (pixelFormat == kYuv8)
        return uncompressedYuv8(resolution, frameRate);
    const int32_t column = rasterColumn(resolution);
    if (column < 0)
        return 0;
    if (pixelFormat == kRgb10)
        return kUncompressedRgb10[column];
    return pixelFormat == kYuv10 ? kUncompressedYuv10[column] : kUncompressedOther[column];
}

// DVCPRO HD: 1080i and 720p at 50 and 59.94 have their own types, the rest follows the JPEG
// rate families.
int32_t dvcproHdType(int32_t resolution, int32_t frameRate)
{
    if ((resolution == k1080i || resolution == k720p) && (frameRate == kRate50 || frameRate == kRate5994))
        return (resolution == k1080i ? 40 : 42) + (frameRate == kRate5994 ? 1 : 0);
    if (isRate25Family(frameRate))
        return 44;
    return isRate2997Family(frameRate) ? 45 : kJpegOtherRate;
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
    if (const auto* row = std::find_if(std::begin(kByRateFamily), std::end(kByRateFamily),
                                       [quality](const RateFamilyRow& r) { return r.quality == quality; });
        row != std::end(kByRateFamily)) {
        if (isRate25Family(frameRate))
            return row->rate25;
        return isRate2997Family(frameRate) ? row->rate2997 : kJpegOtherRate;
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
    case 1302: return dvcproHdType(resolution, frameRate);
    case 2000: return uncompressedType(resolution, frameRate, pixelFormat);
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
