/*
 * Checks the codec lookups against fixed rows: DNx compression IDs in both directions, DNx frame
 * sizes, CineForm quality values and target bitrates. Resolution, rate, quality and pixel format
 * are plain integers that work as table keys, and a combination without an entry is answered with
 * false or 0. The second half packs samples into v210 lines and checks that splitV210To8Plus2
 * separates them into a plane of low bits followed by a plane of high bytes.
 */
#include "utils/CodecTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// These are the resolution numbers the lookups take. Rates are indices too, not frames per second:
// in the bitrate rows below, 2 stands for 25 and 6 for 60000/1001.
constexpr int kNtsc = 0, kPal = 1, k720p = 3, k1080i = 4, k1080p = 5, k2K = 6, k4K = 7, kPalp = 8, kUHD = 16;
constexpr int kYuv8 = 1, kYuv10 = 2, kRgb10 = 3;
} // namespace

TEST(DnxTables, CompressionIds)
{
    const struct {
        int quality, resolution, rate, pixelFormat;
        int id; // 0: no ID
    } rows[] = {
        {1001, k1080p, 3, kYuv8, 1253},  {1001, k1080p, 3, kYuv10, 1253}, {1000, k1080i, 5, kYuv8, 1253},
        {1003, k1080p, 5, kYuv8, 1259},  {1008, k720p, 7, kYuv8, 1252},   {1011, k1080i, 6, kYuv8, 1243},
        {1023, kUHD, 42, kYuv8, 1274},   {1025, k2K, 0, kYuv8, 1272},     {1020, k1080p, 2, kYuv10, 1253},
        {1018, k720p, 6, kYuv10, 1250},  {1026, k4K, 7, kYuv10, 1271},    {1022, k1080p, 4, kRgb10, 1256},
        {1022, k2K, 5, kRgb10, 1270},    {1022, k1080p, 5, kRgb10, 0},    {1016, k1080p, 0, kYuv8, 0},
        {1001, k1080p, 3, 5, 0},         {1000, k1080p, 5, kYuv8, 0},     {1023, k1080p, 0, kYuv8, 0},
    };
    for (const auto& row : rows) {
        // The return value tells whether there is an ID; for rows expected to fail, what is left
        // in id is not checked.
        int id = 0;
        EXPECT_EQ(getDNxCompressionId(id, row.quality, row.resolution, row.rate, row.pixelFormat), row.id != 0)
            << row.quality << " " << row.resolution << " " << row.rate;
        if (row.id) {
            EXPECT_EQ(id, row.id) << row.quality;
        }
    }
}

TEST(DnxTables, Dnx110HasNoEightBitFormat)
{
    for (int resolution : {kNtsc, kPal, k720p, k1080i, k1080p, k2K, k4K, kUHD})
        for (int rate = 0; rate < 8; ++rate) {
            int id = 0;
            EXPECT_FALSE(getDNx8BitCompressionId(id, 1005, resolution, rate));
        }
}

TEST(DnxTables, QualityForIdTakesTheFirstInAscendingOrder)
{
    int quality = 0;
    ASSERT_TRUE(getDNxQualityForCompressionId(quality, 1237, k1080p, 0, kYuv8));
    EXPECT_EQ(quality, 1006);
    // One ID serves several qualities: 1253 also belongs to 1000 and 1020 in the rows above, at
    // other resolutions or rates. That is why the way back needs resolution, rate and pixel format
    // as well.
    ASSERT_TRUE(getDNxQualityForCompressionId(quality, 1253, k1080p, 3, kYuv10));
    EXPECT_EQ(quality, 1001);
    EXPECT_FALSE(getDNxQualityForCompressionId(quality, 1235, k1080p, 0, kYuv8));
}

TEST(DnxTables, FrameSizes)
{
    // The DNxHR sizes follow the raster; every size is what libavcodec's encoder gives.
    const struct {
        // A raster of twice the width and height is not exactly four times the bytes: 1272 gives
        // 917504 at 1920x1080 but 3641344, not 3670016, at 3840x2160. The height counts in rows of
        // 16 lines, so 1080 rounds up to 68 rows while 2160 is exactly 135. A width of 0 gives 0.
        int id, width, height, bytes;
    } rows[] = {{1235, 1920, 1080, 917504},  {1251, 1280, 720, 458752},    {1252, 1280, 720, 303104},
                {1253, 1920, 1080, 188416},  {1256, 1920, 1080, 1835008},  {1259, 1440, 1080, 417792},
                {1237, 1920, 1080, 606208},  {9, 1920, 1080, 606208},      {1272, 1920, 1080, 917504},
                {1270, 1920, 1080, 1835008}, {1274, 1920, 1080, 188416},   {1272, 3840, 2160, 3641344},
                {1274, 3840, 2160, 749568},  {1273, 4096, 2160, 2568192},  {1270, 4096, 2160, 7770112},
                {1271, 2048, 1080, 978944},  {1274, 0, 1080, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(getDNxFrameSize(row.id, row.width, row.height), row.bytes) << row.id << " " << row.width;
}

TEST(CineFormQuality, ByQualityCode)
{
    const struct {
        // Neighbouring codes need not give neighbouring values: 1446, 1447 and 1448 give 1, 2 and
        // 5. Code 5 differs from code 6 by one extra high bit over the same low value.
        int quality, value;
    } rows[] = {{0, 1},    {203, 1}, {1401, 1}, {1421, 1}, {1477, 1}, {1, 2},  {1302, 2},         {1447, 2},
                {1446, 1}, {2, 3},   {3, 4},    {4, 5},    {5, 0x4000005}, {6, 5}, {1448, 5}};
    for (const auto& row : rows)
        EXPECT_EQ(getCFHDEncodingQuality(row.quality), row.value) << row.quality;
}

TEST(TargetBitrate, TableFixedRatesAndFrameFormula)
{
    const struct {
        int resolution, rate, quality, codec;
        // Rows without a fixed rate follow frame bytes * 8 * frame rate, truncated to an integer:
        // 1024000 * 8 * 24000 / 1001 gives 196411588 for kUHD at rate 0. The LL keeps the products
        // below in 64 bits, since 2310144 * 8 * 60000 overflows an int. A result of 0 means that
        // no rate is known.
        int64_t bps;
    } rows[] = {
        {k1080p, 3, 102, 3, 147000000},  {k1080p, 3, 102, 16, 147000000}, {kNtsc, 0, 101, 0, 23000000},
        {kPalp, 3, 104, 0, 330000000},   {k1080i, 2, 101, 3, 85000000},   {k720p, 2, 101, 3, 84000000},
        {k1080p, 7, 104, 3, 660000000},  {k1080p, 8, 104, 3, 0},          {kUHD, 0, 100, 3, 196411588},
        {kUHD, 0, 100, 16, 0},           {k2K, 2, 104, 3, 1769472LL * 8 * 25}, {k4K, 6, 101, 3, 2310144LL * 8 * 60000 / 1001},
        {k4K, 8, 101, 3, 0},             {k1080p, 0, 1412, 0, 0},         {k1080p, 0, 1400, 0, 350000},
        {kNtsc, 5, 1302, 0, 100000000},  {k2K, 0, 1467, 1, 7600000},      {k1080p, 0, 1200, 9, 50000000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(getTargetBitrate(row.resolution, row.rate, row.quality, row.codec), row.bps)
            << row.resolution << " " << row.rate << " " << row.quality << " " << row.codec;
}

namespace {

// Packs 10-bit samples into one v210 line of `width` pixels.
std::vector<uint8_t> v210Line(const std::vector<uint16_t>& samples, int width)
{
    // A v210 line takes 128 bytes per 48 pixels, rounded up: 6 pixels still take 128 bytes, and
    // 1280 pixels take 27 * 128 = 3456.
    std::vector<uint8_t> line(static_cast<size_t>((width + 47) / 48 * 128), 0);
    for (size_t s = 0; s < samples.size(); ++s) {
        const size_t word = s / 3;
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(line[word * 4 + b]) << (8 * b);
        // Each 32-bit word holds three samples from the lowest bits up. Sample 4 goes into word 1
        // at bit 10. The word is read and stored byte by byte, so the layout is little-endian on
        // any host.
        value |= static_cast<uint32_t>(samples[s] & 0x3FF) << (10 * (s % 3));
        for (int b = 0; b < 4; ++b)
            line[word * 4 + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    return line;
}

} // namespace

TEST(V210Split, LowBitsFourToAByteHighBitsInSampleOrder)
{
    // Six pixels whose twelve samples carry the low bits 0, 1, 2, 3, ... and distinct high bits.
    std::vector<uint16_t> samples;
    // Sample 5 becomes 15 << 2 | 1 = 61, which must come out as high byte 15 and low bits 1.
    for (int s = 0; s < 12; ++s)
        samples.push_back(static_cast<uint16_t>((s + 10) << 2 | (s % 4)));
    const std::vector<uint8_t> line = v210Line(samples, 6);
    // Twelve samples need 12 / 4 = 3 bytes of low bits and 12 high bytes. The 0xAA filling equals
    // none of the expected values, so a byte left unwritten is noticed.
    std::vector<uint8_t> out(3 + 12, 0xAA);
    splitV210To8Plus2(line.data(), out.data(), 6, 1);
    // Low bits 0, 1, 2, 3 of four samples, the first sample in bits 6-7.
    EXPECT_EQ(out[0], 0x1B);
    // The samples repeat the low bits 0 to 3, so each group packs to 0 << 6 | 1 << 4 | 2 << 2 | 3
    // = 0x1B.
    EXPECT_EQ(out[1], 0x1B);
    EXPECT_EQ(out[2], 0x1B);
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(out[3 + s], s + 10) << s;
}

// 1280 is 213 * 6 + 2, so the last group carries just two pixels, or four samples.
TEST(V210Split, PartialLastGroupAndSeveralLines)
{
    // 1280 pixels end in the middle of a v210 group; two lines check the plane strides.
    const int width = 1280, lines = 2;
    std::vector<uint8_t> source;
    std::vector<uint16_t> samples(2 * width);
    for (int y = 0; y < lines; ++y) {
        for (size_t s = 0; s < samples.size(); ++s)
            samples[s] = static_cast<uint16_t>((s * 7 + y * 3) & 0x3FF);
        const std::vector<uint8_t> line = v210Line(samples, width);
        source.insert(source.end(), line.begin(), line.end());
    }
    // The output has no line padding, unlike the source: each line has 640 bytes of low bits and
    // 2560 high bytes, 6400 for both lines. The high plane starts after the low bits of all lines.
    std::vector<uint8_t> out(width * lines / 2 + 2 * width * lines);
    splitV210To8Plus2(source.data(), out.data(), width, lines);
    const uint8_t* high = out.data() + width * lines / 2;
    for (int y = 0; y < lines; ++y) {
        for (int s = 0; s < 2 * width; ++s) {
            const int value = (s * 7 + y * 3) & 0x3FF;
            ASSERT_EQ(high[y * 2 * width + s], value >> 2) << y << ":" << s;
            ASSERT_EQ((out[y * width / 2 + s / 4] >> (6 - 2 * (s % 4))) & 3, value & 3) << y << ":" << s;
        }
    }
}
