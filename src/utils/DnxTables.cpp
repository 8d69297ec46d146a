/*
 * Answers DNx questions by scanning constant tables. A quality, resolution and rate lead to a
 * compression ID through the table that the pixel format selects, with sets of resolutions and
 * rates held as bit masks. The way back tries the qualities in turn through that same lookup, so
 * no second table has to be kept in step. Frame sizes come from a fixed table or, for the IDs that
 * code any raster, from a calculation on the raster.
 */
#include "utils/CodecTables.h"

#include "utils/MediaCodes.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace {

constexpr int k720p = TsyResolution::HD720p, k1080i = TsyResolution::HD1080i, k1080p = TsyResolution::HD1080p;
constexpr int k2K = TsyResolution::DCI2K, k4K = TsyResolution::DCI4K, kUHD = TsyResolution::UHD;

constexpr uint32_t bit(int n) { return 1u << n; }
constexpr uint32_t kAnyRate = 0xFFFFFFFFu;
constexpr uint32_t kLarge = bit(k2K) | bit(k4K) | bit(kUHD);

// One row: a quality gives `id` for the resolutions in `resolutions` at the rates in `rates`.
struct DnxRow {
    int quality;
    int id;
    uint32_t resolutions;
    uint32_t rates;
};

// rates({3, 4}) gives 0x18, bits 3 and 4. Codes must lie in 0 to 31, the width of the mask.
constexpr uint32_t rates(std::initializer_list<int> codes)
{
    uint32_t mask = 0;
    for (int c : codes)
        mask |= bit(c);
    return mask;
}

// A quality can have a row for each of several resolutions: 1008 gives 1237 for 1080p at rate 3,
// 1242 for 1080i at rate 6 and 1252 for 720p at rate 6.
constexpr DnxRow k8Bit[] = {
    {1000, 1253, bit(k1080i), rates({5})},       {1000, 1253, bit(k1080p), rates({0, 1, 2})},
    {1001, 1253, bit(k1080i), rates({6})},       {1001, 1253, bit(k1080p), rates({3, 4})},
    {1002, 1252, bit(k720p), rates({0, 2})},     {1003, 1252, bit(k720p), rates({3, 4})},
    {1003, 1259, bit(k1080p), rates({5})},       {1004, 1252, bit(k720p), rates({0, 2})},
    {1006, 1237, bit(k1080p), rates({0, 1})},    {1006, 1252, bit(k720p), rates({5})},
    {1007, 1237, bit(k1080p), rates({2})},       {1007, 1242, bit(k1080i), rates({5})},
    {1008, 1237, bit(k1080p), rates({3, 4})},    {1008, 1242, bit(k1080i), rates({6})},
    {1008, 1252, bit(k720p), rates({6, 7})},     {1009, 1238, bit(k1080p), rates({0, 1})},
    {1009, 1251, bit(k720p), rates({5})},        {1010, 1238, bit(k1080p), rates({2})},
    {1010, 1243, bit(k1080i), rates({5})},       {1011, 1238, bit(k1080p), rates({3, 4})},
    {1011, 1243, bit(k1080i), rates({6})},       {1011, 1251, bit(k720p), rates({6, 7})},
    {1012, 1237, bit(k1080p), rates({5})},       {1013, 1237, bit(k1080p), rates({6, 7})},
    {1023, 1274, kLarge, kAnyRate},              {1024, 1273, kLarge, kAnyRate},
    {1025, 1272, kLarge, kAnyRate},
};

constexpr DnxRow k10Bit[] = {
    {1001, 1253, bit(k1080i), rates({6})},    {1001, 1253, bit(k1080p), rates({3, 4})},
    {1014, 1250, bit(k720p), rates({0, 2})},  {1015, 1250, bit(k720p), rates({3})},
    {1016, 1235, bit(k1080p), rates({0, 1})}, {1016, 1250, bit(k720p), rates({5})},
    {1017, 1235, bit(k1080p), rates({2})},    {1017, 1241, bit(k1080i), rates({5})},
    {1018, 1235, bit(k1080p), rates({3, 4})}, {1018, 1241, bit(k1080i), rates({6})},
    {1018, 1250, bit(k720p), rates({6, 7})},  {1019, 1235, bit(k1080p), rates({5})},
    {1020, 1253, bit(k1080i), rates({5})},    {1020, 1253, bit(k1080p), rates({0, 1, 2})},
    {1026, 1271, kLarge, kAnyRate},
};

constexpr DnxRow kRgb[] = {
    {1022, 1256, bit(k1080p), rates({0, 1, 2, 3, 4})},
    {1022, 1270, kLarge, kAnyRate},
};

bool inMask(uint32_t mask, int code)
{
    // This comes before the range check, so a row for any rate also accepts codes outside 0 to 31.
    if (mask == kAnyRate)
        return true;
    // The range is tested before bit() shifts, since shifting a 32-bit value by a negative count
    // or by 32 and more is undefined.
    return code >= 0 && code < 32 && (mask & bit(code)) != 0;
}

// When no row matches, `id` is left as the caller set it.
bool lookUp(std::span<const DnxRow> table, int& id, int quality, int resolution, int rate)
{
    for (const DnxRow& row : table) {
        if (row.quality == quality && inMask(row.resolutions, resolution) && inMask(row.rates, rate)) {
            id = row.id;
            return true;
        }
    }
    return false;
}

constexpr int kFirstDnxQuality = 1000, kLastDnxQuality = 1026;

struct FrameSize {
    int id;
    int bytes;
};
// The DNxHD IDs code one raster each, every frame the same size.
constexpr FrameSize kFrameSizes[] = {
    {1235, 0xE0000}, {1237, 0x94000}, {1238, 0xE0000}, {1241, 0xE0000},  {1242, 0x94000}, {1243, 0xE0000},
    {1250, 0x70000}, {1251, 0x70000}, {1252, 0x4A000}, {1253, 0x2E000}, {1256, 0x1C0000}, {1259, 0x66000},
};
constexpr int kDefaultFrameSize = 0x94000;

// The DNxHR IDs code any raster: each 16 x 16 macroblock gets `share` / 255 bytes, and the frame
// is rounded to the nearest whole 4096-byte block, never below two blocks (as libavcodec sizes
// its frames, which decoders expect).
struct HrShare {
    int id;
    int64_t share;
};
constexpr HrShare kHrShares[] = {{1270, 57344}, {1271, 28672}, {1272, 28672}, {1273, 18944}, {1274, 5888}};
constexpr int64_t kHrBlock = 4096;
constexpr int64_t kSmallestHrFrame = 2 * kHrBlock;

// The raster must be positive. ID 1273 at 3840 x 2160: 240 x 135 = 32400 macroblocks, times 18944
// / 255 makes 2407002 bytes, which rounds to 588 blocks or 2408448 bytes. A 16 x 16 raster at
// share 5888 makes 23 bytes, which rounds to 0 blocks and is raised to 8192 bytes.
int hrFrameSize(int64_t share, int width, int height)
{
    const int64_t macroblocks = int64_t((width + 15) / 16) * int64_t((height + 15) / 16);
    // Multiplying before dividing keeps the precision, and the product needs 64 bits for large
    // rasters: 138240 macroblocks (8192 x 4320) times 57344 is about 7.9 billion.
    const int64_t bytes = macroblocks * share / 255;
    return int(std::max((bytes + kHrBlock / 2) / kHrBlock * kHrBlock, kSmallestHrFrame));
}

} // namespace

bool getDNx8BitCompressionId(int& compressionId, int quality, int resolution, int rate)
{
    return lookUp(k8Bit, compressionId, quality, resolution, rate);
}

bool getDNx10BitCompressionId(int& compressionId, int quality, int resolution, int rate)
{
    return lookUp(k10Bit, compressionId, quality, resolution, rate);
}

bool getDNxCompressionId(int& compressionId, int quality, int resolution, int rate, int pixelFormat)
{
    switch (pixelFormat) {
    case 1:
        return getDNx8BitCompressionId(compressionId, quality, resolution, rate);
    case 2:
        return getDNx10BitCompressionId(compressionId, quality, resolution, rate);
    case 3:
        return lookUp(kRgb, compressionId, quality, resolution, rate);
    default:
        return false;
    }
}

// Qualities can share an ID, so the result need not be the quality the ID was first derived from:
// in 8-bit 720p at rate 0 both 1002 and 1004 give 1252, and this returns 1002. `quality` is
// untouched on false.
bool getDNxQualityForCompressionId(int& quality, int compressionId, int resolution, int rate, int pixelFormat)
{
    for (int q = kFirstDnxQuality; q <= kLastDnxQuality; ++q) {
        int id = 0;
        if (getDNxCompressionId(id, q, resolution, rate, pixelFormat) && id == compressionId) {
            quality = q;
            return true;
        }
    }
    return false;
}

int getDNxFrameSize(int compressionId, int width, int height)
{
    for (const HrShare& row : kHrShares) {
        if (row.id == compressionId)
            return width > 0 && height > 0 ? hrFrameSize(row.share, width, height) : 0;
    }
    // These sizes ignore width and height, so 1252 gives 0x4A000 (303104) bytes even for an empty
    // raster.
    for (const FrameSize& row : kFrameSizes) {
        if (row.id == compressionId)
            return row.bytes;
    }
    return kDefaultFrameSize;
}
