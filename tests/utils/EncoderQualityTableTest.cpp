#include "utils/EncoderQualityTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace TsyResolution;
using namespace TsyPixelFormat;
using Qualities = std::vector<int32_t>;

EncoderQualityTable builtTable(bool h264AboveSdOnCpu, bool cudaEncoding)
{
    EncoderQualityTable table;
    table.build(inputParamsDB(), QualityMachineFacts{h264AboveSdOnCpu, cudaEncoding});
    return table;
}

// Every row the table holds for the codec, over all codes a row may name.
size_t rowsOf(const EncoderQualityTable& table, TessarayCodec codec)
{
    size_t rows = 0;
    for (TessarayResolution_t resolution = 0; resolution <= UHD; ++resolution)
        for (TessarayFramerate_t rate = 0; rate <= TsyRate::Fps60; ++rate)
            for (TessarayPixelFormat_t pixelFormat : {YUV8, YUV10, RGB10, RGB12})
                rows += table.qualitiesFor(codec, resolution, rate, pixelFormat).size();
    return rows;
}

const Qualities kH264GpuHd = {1400, 1402, 1417, 1401, 1414, 1415, 1412, 1403, 1410, 1416, 1420, 1418,
                              1413, 1419, 1421, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1411, 1460,
                              1461, 1462, 1463, 1464, 1466, 1467, 1468, 1469, 1470, 1471, 1440, 1441,
                              1442, 1443, 1444, 1445, 1446, 1447, 1448, 1449, 1450, 1451, 1452};
const Qualities kH264CpuHd = {1400, 1402, 1417, 1401, 1414, 1415, 1412, 1403, 1410, 1416, 1420, 1418, 1413,
                              1419, 1421, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1411, 1460, 1461, 1462,
                              1463, 1464, 1466, 1467, 1468, 1440, 1441, 1442, 1443, 1444, 1445, 1446, 1447};

Qualities followedBy(Qualities head, const Qualities& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(EncoderQualityTable, RowCountsByMachineCondition)
{
    const struct {
        bool h264AboveSdOnCpu;
        bool cudaEncoding;
        size_t rows;
    } cases[] = {{false, false, 6785}, {false, true, 6931}, {true, false, 9827}, {true, true, 9973}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "H.264 on the processor " << c.h264AboveSdOnCpu << ", CUDA "
                                        << c.cudaEncoding);
        EXPECT_EQ(builtTable(c.h264AboveSdOnCpu, c.cudaEncoding).size(), c.rows);
    }
    EXPECT_EQ(encoderQualityTable().size(), 6785u);
}

TEST(EncoderQualityTable, RowsOfEachCodec)
{
    const EncoderQualityTable table = builtTable(false, false);
    const struct {
        TessarayCodec codec;
        size_t rows;
    } cases[] = {
        {TsyCodec::CineForm, 792}, {TsyCodec::CineForm3D, 432}, {TsyCodec::ProRes, 715},
        {TsyCodec::ProResSD, 30},  {TsyCodec::Uncompressed, 132}, {TsyCodec::DNxHD, 63},
        {TsyCodec::DNxHR, 80},     {TsyCodec::JFIF, 312},       {TsyCodec::XDCAM, 24},
        {TsyCodec::AVCIntra, 42},  {TsyCodec::XAVC, 32},        {TsyCodec::H264Cpu, 170},
        {TsyCodec::H264Gpu, 3908}, {TsyCodec::DV, 16},          {TsyCodec::DPX, 21},
        {TsyCodec::MpegIMX, 12},   {TsyCodec::J2KGpu, 4},       {TsyCodec::J2K, 0},
        {TsyCodec::ARRIRAW, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowsOf(table, c.codec), c.rows) << "codec " << c.codec;
}

TEST(EncoderQualityTable, QualitiesComeInTheOrderTheyWereAdded)
{
    const Qualities jfif = {200, 201, 202, 205, 206};
    const Qualities j2kHighRates = {1601, 1605, 1606, 1602, 1603, 1604};
    const struct {
        bool h264AboveSdOnCpu;
        bool cudaEncoding;
        TessarayCodec codec;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayPixelFormat_t pixelFormat;
        Qualities expected;
    } cases[] = {
        {false, false, TsyCodec::DNxHD, HD1080p, 0, YUV8, {1000, 1006, 1009}},
        {false, false, TsyCodec::DNxHD, HD1080p, 0, YUV10, {1016, 1020}},
        {false, false, TsyCodec::DNxHD, HD1080p, 0, RGB10, {1022}},
        {false, false, TsyCodec::DNxHD, HD1080p, 0, RGB12, {}},
        {false, false, TsyCodec::DNxHD, HD720p, 6, YUV8, {1008, 1011}},
        {false, false, TsyCodec::DNxHR, UHD, 2, YUV8, {1023, 1024, 1025}},
        {false, false, TsyCodec::DNxHR, UHD, 2, YUV10, {1026}},
        {false, false, TsyCodec::JFIF, HD1080p, 6, YUV8, followedBy(jfif, {204, 207})},
        {false, false, TsyCodec::JFIF, HD1080p, 1, YUV8, {}},
        {false, false, TsyCodec::JFIF, HD1080p, 0, YUV10, {204, 207}},
        {false, false, TsyCodec::XDCAM, HD720p, 5, YUV8, {1143, 1140}},
        {false, false, TsyCodec::ProResSD, HD1080i, 7, YUV8, {100, 101, 102, 103, 104}},
        {false, false, TsyCodec::H264Cpu, HD1080p, 2, YUV8, {}},
        {true, false, TsyCodec::H264Cpu, HD1080p, 2, YUV8, kH264CpuHd},
        {false, false, TsyCodec::H264Gpu, HD1080p, 2, YUV8, followedBy(kH264GpuHd, {1472})},
        {true, true, TsyCodec::H264Gpu, HD1080p, 2, YUV8, followedBy(kH264GpuHd, {1472})},
        {false, false, TsyCodec::H264Gpu, HD1080i, 5, YUV10, followedBy(kH264GpuHd, {1472, 1476})},
        {false, false, TsyCodec::J2KGpu, HD1080p, 5, YUV10, {}},
        {false, true, TsyCodec::J2KGpu, HD1080p, 5, YUV10, j2kHighRates},
        {false, false, TsyCodec::J2KGpu, NTSC, 6, YUV8, {1601}},
        {false, true, TsyCodec::J2KGpu, NTSC, 6, YUV8, {1601}},
        {false, false, TsyCodec::MpegIMX, NTSC, 6, YUV8, {1500, 1501, 1502}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "codec " << c.codec << " at " << c.resolution << "/" << c.rate << " in "
                                        << c.pixelFormat << ", H.264 on the processor " << c.h264AboveSdOnCpu
                                        << ", CUDA " << c.cudaEncoding);
        EXPECT_EQ(builtTable(c.h264AboveSdOnCpu, c.cudaEncoding)
                      .qualitiesFor(c.codec, c.resolution, c.rate, c.pixelFormat),
                  c.expected);
    }
}

TEST(EncoderQualityTable, FirstOfEqualRowsStaysAndRebuildingEmptiesFirst)
{
    EncoderQualityTable table;
    EXPECT_TRUE(table.add({TsyCodec::J2K, 1601, HD1080p, 2, YUV8}));
    EXPECT_TRUE(table.add({TsyCodec::J2K, 1600, HD1080p, 2, YUV8}));
    EXPECT_FALSE(table.add({TsyCodec::J2K, 1601, HD1080p, 2, YUV8}));
    EXPECT_EQ(table.qualitiesFor(TsyCodec::J2K, HD1080p, 2, YUV8), (Qualities{1601, 1600}));

    table.build(inputParamsDB(), QualityMachineFacts{});
    EXPECT_EQ(table.size(), 6785u);
    EXPECT_TRUE(table.qualitiesFor(TsyCodec::J2K, HD1080p, 2, YUV8).empty());
    table.build(inputParamsDB(), QualityMachineFacts{});
    EXPECT_EQ(table.size(), 6785u);
}

// In a child process, so that no earlier test has built the process-wide table.
TEST(EncoderQualityTableDeathTest, StartUpBuildsTheProcessTableOnceWithTheMachineFacts)
{
    EXPECT_EXIT(
        {
            const bool first = buildEncoderTables(QualityMachineFacts{true, false});
            const bool again = buildEncoderTables(QualityMachineFacts{});
            std::exit(first && !again && encoderQualityTable().size() == 9827u ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Initializing InputParamsDB\\.\\.\\.\n.*InputParamsDB initialized");
}
