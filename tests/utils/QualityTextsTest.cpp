/*
 * The texts shown for quality numbers, long and short, and the split into proxy and other
 * qualities are checked against fixed lists. The long text also depends on the codec and on the
 * processor count, so the tests that read it set the count before asking.
 */
#include "utils/QualityTexts.h"

#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The H.264 texts depend on the hardware family; each test sets the processor count.
class QualityTexts : public ::testing::Test {
protected:
    // The override outlives the test that made it, so without this the next test would start with
    // the count of the last one.
    void TearDown() override { overrideLogicalProcessorCount(0); }
};

// With this count codec 8 shows plain bit rates, as the first row of the next test also expects.
constexpr int kKjCount = 12;

} // namespace

TEST_F(QualityTexts, SpotRowsOfEveryCodecGroup)
{
    overrideLogicalProcessorCount(kKjCount);
    // Numbers without an entry, such as 7 or 3000, give two empty texts. The two forms are
    // independent: -1 has only a short text, 104 only a long one.
    const struct {
        int32_t quality;
        const char* longText;
        const char* shortText;
    } rows[] = {
        {-1, "", "(NO QUAL)"},
        {0, "Low", "Lo"},
        {6, "", ""},
        {100, "Proxy", "Pxy"},
        {104, "4444", ""},
        {207, "28:1", "28:1"},
        {1020, "DNX36", "36"},
        {1026, "HQX", "HQX"},
        {1140, "HD 50", "HD 50"},
        {1201, "CLASS 100", "CLASS 100"},
        {1302, "100", "100"},
        {1403, "DAX 800\n640x360\n800kbps", "DAX"},
        {1432, "MAIN PROXY\n1/2 res\n3000kbps", "Main Pxy 3000"},
        {1443, "FULL HD\n1080p/720p\n7000kbps", "FHD 7000"},
        {1448, "FULL HD\n1080p/720p\n15000kbps", ""},
        {1451, "FULL HD\n2K/1080p/720p\n30000kbps", ""},
        {1463, "720p proxy\n1280x720\n6000kbps", "720p Pxy 4000"},
        {1470, "720p proxy\n1280x720\n20000kbps", "720p Pxy 20000"},
        {1474, "AVID800\n352x240\n800kbps", ""},
        {1502, "50", "50"},
        {1601, "J2K Lossless\nhigh quality", "LOSSLESS"},
        {1606, "HBO 2997p-5994i\n160mbps", "160mbps"},
        {1652, "UNKNOWN", "UNKNOWN"},
        {2000, "Fixed", ""},
        {7, "", ""},
        {1422, "", ""},
        {1453, "", ""},
        {3000, "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(qualityToString(row.quality, 8), row.longText) << row.quality;
        EXPECT_EQ(qualityToShortString(row.quality), row.shortText) << row.quality;
    }
}

TEST_F(QualityTexts, SoftwareH264ShowsVbrTextsByHardwareFamily)
{
    // VBR replaces the bit rate only when codec, count and quality all fit. Quality 1400 shows it
    // for codec 8 on 32 processors, but not for codec 9 there, nor for codec 8 on 12 or 8. On 8
    // processors 1469 shows it and 1468 does not.
    const struct {
        int processors;
        int32_t quality;
        int32_t codec;
        const char* longText;
    } rows[] = {
        {12, 1400, 8, "IPOD\n320x180\n350kbps"},
        {32, 1400, 8, "IPOD\n320x180\nVBR"},
        {32, 1400, 9, "IPOD\n320x180\n350kbps"},
        {8, 1400, 8, "IPOD\n320x180\n350kbps"},
        {8, 1469, 8, "720p proxy\n1280x720\nVBR"},
        {8, 1471, 8, "720p proxy\n1280x720\nVBR"},
        {8, 1468, 8, "720p proxy\n1280x720\n10000kbps"},
        {2, 1469, 8, "720p proxy\n1280x720\n15000kbps"},
        {24, 1412, 8, "*invalid"},
        {40, 1447, 8, "invalid"},
        {48, 1461, 8, "PIX\n25P from 50P\n1280x720 VBR"},
        {24, 1455, 8, "*DOZE* 25\n1280x720\nVBR"},
        {24, 1435, 8, "MAIN PROXY\n1/2 res\nVBR"},
        {24, 1472, 8, "AVID800\n480x270\n800kbps"},
        {24, 1605, 8, "HBO\n24p-25p\n120mbps"},
        {24, 100, 8, "Proxy"},
    };
    for (const auto& row : rows) {
        // Set again for each row, since the text is chosen at the time of the call.
        overrideLogicalProcessorCount(row.processors);
        EXPECT_EQ(qualityToString(row.quality, row.codec), row.longText)
            << row.quality << " codec " << row.codec << " on " << row.processors << " processors";
    }
}

TEST_F(QualityTexts, ProxyQualitiesAreExactlyTheListedOnes)
{
    // Both ends of a pair belong to the range, so {100, 100} stands for a single quality.
    const std::vector<std::pair<int32_t, int32_t>> proxyRanges = {
        {0, 0},       {100, 100},   {200, 207},   {1000, 1001}, {1020, 1021}, {1400, 1401}, {1403, 1421},
        {1430, 1436}, {1440, 1446}, {1455, 1456}, {1460, 1462}, {1466, 1466}, {1472, 1477}, {2000, 2000},
    };
    // Walking through every number, and a little beyond both ends, also tests the gaps: 1402 lies
    // between two ranges and must not count as proxy.
    for (int32_t quality = -2; quality <= 2100; ++quality) {
        bool listed = false;
        for (const auto& [first, last] : proxyRanges)
            listed = listed || (quality >= first && quality <= last);
        EXPECT_EQ(isProxyQuality(quality), listed) << quality;
    }
}
