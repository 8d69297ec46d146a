#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"
#include "prores/ProResTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ProResPixelFormat;

namespace {
// A frame of a written header followed by a little picture room.
std::vector<uint8_t> writtenFrame(const ProResFrameHeaderFields& fields)
{
    std::vector<uint8_t> frame(kProResFrameHeaderBytes + 64, 0);
    EXPECT_EQ(kProResFrameHeaderBytes, writeProResFrameHeader(frame.data(), fields));
    return frame;
}
} // namespace

TEST(ProResFrameHeader, WrittenHeaderReadsBack)
{
    ProResFrameHeaderFields fields;
    fields.frameSize = 220;
    fields.width = 1916;
    fields.height = 1080;
    fields.chromaFormat = 2;
    fields.interlaceMode = 2;
    fields.matrixCoefficients = 6;
    fields.sourceFormat = kV210;
    fields.matrixIndex = 1;
    const std::vector<uint8_t> frame = writtenFrame(fields);
    EXPECT_EQ(220, frame[3] | frame[2] << 8);
    EXPECT_EQ(0, std::string(frame.begin() + 4, frame.begin() + 8).compare("icpf"));
    EXPECT_EQ(0, std::string(frame.begin() + 12, frame.begin() + 16).compare("aty0"));

    ProResFrameHeaderInfo info;
    ASSERT_TRUE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
    EXPECT_EQ(148, info.headerSize);
    EXPECT_EQ(156, info.pictureOffset);
    EXPECT_EQ(1916, info.width);
    EXPECT_EQ(1080, info.height);
    EXPECT_EQ(2, info.chromaFormat);
    EXPECT_EQ(2, info.interlaceMode);
    EXPECT_EQ(2, info.colourPrimaries);
    EXPECT_EQ(2, info.transferCharacteristic);
    EXPECT_EQ(6, info.matrixCoefficients);
    EXPECT_EQ(kV210, info.sourceFormat);
    EXPECT_EQ(0, info.alphaChannelType);
    EXPECT_TRUE(info.loadLuma);
    EXPECT_TRUE(info.loadChroma);
    EXPECT_TRUE(std::equal(info.lumaMatrix, info.lumaMatrix + 64, proResLumaMatrix(1)));
}

TEST(ProResFrameHeader, ProxyMatricesCarry63ForDroppedWeights)
{
    ProResFrameHeaderFields fields;
    fields.matrixIndex = 3;
    const std::vector<uint8_t> frame = writtenFrame(fields);
    const uint8_t* luma = proResLumaMatrix(3);
    const uint8_t* chroma = proResChromaMatrix(3);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(luma[i] == 255 ? 63 : luma[i], frame[28 + i]) << i;
        EXPECT_EQ(chroma[i] == 255 ? 63 : chroma[i], frame[92 + i]) << i;
    }
    EXPECT_EQ(frame.begin() + 156, std::find(frame.begin() + 28, frame.begin() + 156, 255));
}

TEST(ProResFrameHeader, BitstreamVersionFollowsChromaAndAlpha)
{
    struct Case {
        int32_t chroma, alpha, version;
    };
    for (const Case c : {Case{2, 0, 0}, Case{3, 0, 1}, Case{3, 2, 1}, Case{2, 1, 1}}) {
        ProResFrameHeaderFields fields;
        fields.chromaFormat = c.chroma;
        fields.alphaChannelType = c.alpha;
        EXPECT_EQ(c.version, writtenFrame(fields)[11]) << c.chroma << "/" << c.alpha;
    }
}

TEST(ProResFrameHeader, RejectsDamagedHeaders)
{
    const std::vector<uint8_t> good = writtenFrame(ProResFrameHeaderFields{});
    ProResFrameHeaderInfo info;
    ASSERT_TRUE(parseProResFrameHeader(good.data(), int32_t(good.size()), info));

    std::vector<uint8_t> frame = good;
    frame[9] = 19; // header size 19
    EXPECT_FALSE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
    frame = good;
    frame[11] = 2; // bitstream version 2
    EXPECT_FALSE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
    frame = good;
    frame[8] = 0x10; // a header that runs past the frame
    EXPECT_FALSE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
    // Matrices cut off by the end of the frame.
    EXPECT_FALSE(parseProResFrameHeader(good.data(), 100, info));
}

TEST(ProResFrameHeader, ChromaMatrixAloneFollowsTheFields)
{
    std::vector<uint8_t> frame = writtenFrame(ProResFrameHeaderFields{});
    frame[27] = 1; // chroma matrix only
    for (int i = 0; i < 64; ++i)
        frame[28 + i] = uint8_t(i + 1);
    ProResFrameHeaderInfo info;
    ASSERT_TRUE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
    EXPECT_FALSE(info.loadLuma);
    EXPECT_TRUE(info.loadChroma);
    EXPECT_EQ(1, info.chromaMatrix[0]);
    EXPECT_EQ(64, info.chromaMatrix[63]);
}

TEST(ProResFrameHeader, CompactForm)
{
    struct Case {
        uint8_t scanning;
        int32_t interlace;
    };
    for (const Case c : {Case{0x4E, 2}, Case{0x41, 1}, Case{0x3F, 0}}) {
        std::vector<uint8_t> frame(40, 0);
        frame[4] = 1;
        frame[5] = 18;
        frame[6] = 0x02; // width 720
        frame[7] = 0xD0;
        frame[8] = 0x01; // height 486
        frame[9] = 0xE6;
        frame[16] = c.scanning;
        frame[17] = 0x80; // 4:2:2
        frame[20] = 6;
        ProResFrameHeaderInfo info;
        ASSERT_TRUE(parseProResFrameHeader(frame.data(), int32_t(frame.size()), info));
        EXPECT_EQ(c.interlace, info.interlaceMode) << int(c.scanning);
        EXPECT_EQ(24, info.headerSize);
        EXPECT_EQ(24, info.pictureOffset);
        EXPECT_EQ(720, info.width);
        EXPECT_EQ(486, info.height);
        EXPECT_EQ(2, info.chromaFormat);
        EXPECT_EQ(6, info.matrixCoefficients);
        EXPECT_FALSE(info.loadLuma || info.loadChroma);
    }
}

TEST(ProResFrameHeader, SourceFormatCodes)
{
    const uint32_t formats[16] = {0,     k2vuy, kV210, kV216, kR408, kV408, kR4fl, kArgb,
                                  kBgra, kN302, kB64a, kR10k, kL302, kY408, kY416, kR210};
    for (int32_t code = 0; code < 16; ++code) {
        EXPECT_EQ(formats[code], proResSourceFormat(code));
        EXPECT_EQ(code, proResSourceFormatCode(formats[code]));
    }
    EXPECT_EQ(0, proResSourceFormatCode(kW216));
}

TEST(ProResTables, ReducedScans)
{
    const uint8_t progressiveHalf[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
    const uint8_t interlacedHalf[32] = {0,  4,  1,  5,  8,  12, 9,  13, 2,  6,  3,  7,  10, 14, 11, 15,
                                        16, 20, 17, 18, 21, 24, 28, 25, 22, 19, 23, 26, 29, 30, 27, 31};
    const uint8_t interlacedQuarter[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    EXPECT_TRUE(std::equal(progressiveHalf, progressiveHalf + 16, proResReducedScan(false, 1)));
    EXPECT_TRUE(std::equal(interlacedHalf, interlacedHalf + 32, proResReducedScan(true, 1)));
    EXPECT_TRUE(std::equal(interlacedQuarter, interlacedQuarter + 8, proResReducedScan(true, 2)));
    const uint8_t progressiveQuarter[4] = {0, 1, 2, 3};
    EXPECT_TRUE(std::equal(progressiveQuarter, progressiveQuarter + 4, proResReducedScan(false, 2)));
    EXPECT_EQ(0, proResReducedScan(false, 3)[0]);
    EXPECT_EQ(1, proResReducedScan(true, 3)[1]);
    EXPECT_TRUE(std::equal(kProResProgressiveScan, kProResProgressiveScan + 64, proResReducedScan(false, 0)));
    EXPECT_TRUE(std::equal(kProResInterlacedScan, kProResInterlacedScan + 64, proResReducedScan(true, 0)));
}
