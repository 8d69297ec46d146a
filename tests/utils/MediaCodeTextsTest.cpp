#include "utils/MediaCodeTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using TextOf = std::string (*)(int32_t);

struct TextCase {
    const char* function;
    TextOf text;
    int32_t code;
    std::string expected;
};

const std::string six(6, ' ');

const TextCase kSpotRows[] = {
    {"resolution", resolutionToString, 0, "NTSC"},
    {"resolution", resolutionToString, 3, "720p"},
    {"resolution", resolutionToString, 8, "PALp"},
    {"resolution", resolutionToString, 16, "UHD"},
    {"resolution", resolutionToString, 12, ""},
    {"resolution", resolutionToString, -1, ""},
    {"frameRate", frameRateToString, 0, "23.98"},
    {"frameRate", frameRateToString, 6, "59.94"},
    {"frameRate", frameRateToString, 8, ""},
    {"pixelFormat", pixelFormatToString, 1, "4:2:2 YUV8"},
    {"pixelFormat", pixelFormatToString, 5, "4:2:2 YUV10 unpacked"},
    {"pixelFormat", pixelFormatToString, 4, "INVALID"},
    {"pixelFormat", pixelFormatToString, 0, "INVALID"},
    {"pixelFormatShort", pixelFormatToShortString, 5, "YUV10"},
    {"pixelFormatShort", pixelFormatToShortString, 6, "ARRI"},
    {"pixelFormatShort", pixelFormatToShortString, 4, ""},
    {"codec", codecToString, 0, "UNCOMP"},
    {"codec", codecToString, 8, "H264 cpu"},
    {"codec", codecToString, 18, "XAVC"},
    {"codec", codecToString, 19, ""},
    {"codecShort", codecToShortString, 5, "CF 3D"},
    {"codecShort", codecToShortString, 17, "DNx"},
    {"codecShort", codecToShortString, -1, ""},
    {"wrapper", wrapperToString, 16, "MXF-Interplay"},
    {"wrapper", wrapperToString, 13, "OP1a DPP"},
    {"wrapper", wrapperToString, 0, ""},
    {"wrapperLong", wrapperToLongString, 1, "MOV" + six + "stereo pairs"},
    {"wrapperLong", wrapperToLongString, 4, "opAtom MXF    (Avid Native)"},
    {"wrapperLong", wrapperToLongString, 5, "MXF OP1a" + six + "mono"},
    {"wrapperLong", wrapperToLongString, 15, "MOV\n stereo+5.1"},
    {"wrapperLong", wrapperToLongString, 16, "opAtom MXF" + six + "Interplay"},
    {"wrapperLong", wrapperToLongString, 18, "MXF OP1a" + six + "interleaved"},
    {"extension", wrapperToFileExtension, 10, "mov"},
    {"extension", wrapperToFileExtension, 0, "mov"},
    {"extension", wrapperToFileExtension, 12, ""},
    {"extension", wrapperToFileExtension, 17, "mxf"},
    {"extension", wrapperToFileExtension, 2, "avi"},
    {"audioLayout", audioLayoutToString, 15, "stereo 5.1"},
    {"audioLayout", audioLayoutToString, 10, ""},
    {"audioLayout", audioLayoutToString, 18, "interleaved"},
    {"audioLayout", audioLayoutToString, 99, ""},
    {"mediaFileType", mediaFileTypeToString, 0, "MOV"},
    {"mediaFileType", mediaFileTypeToString, 15, "MOV Stereo + 5.1"},
    {"mediaFileType", mediaFileTypeToString, 20, "MOV MONO DISCRETE"},
    {"mediaFileType", mediaFileTypeToString, 8, ""},
    {"mediaFileType", mediaFileTypeToString, 13, ""},
    {"input", inputToString, 7, "dual link/444"},
    {"input", inputToString, 8, "INVALID"},
    {"genlock", genlockToString, 1, "auto"},
    {"genlock", genlockToString, 0, "INVALID"},
    {"audioInput", audioInputToString, 6, "SDI 16ch"},
    {"audioInput", audioInputToString, 9, "INVALID"},
    {"audioInputShort", audioInputToShortString, 8, "analog"},
    {"audioInputShort", audioInputToShortString, -1, "INVALID"},
    {"audioDevice", audioDeviceTypeToString, 0x8000, "Scarlett 2i2"},
    {"audioDevice", audioDeviceTypeToString, 0x8002, "DMM"},
    {"audioDevice", audioDeviceTypeToString, 0, ""},
    {"driveMode", driveModeToString, 2, "rollover"},
    {"driveMode", driveModeToString, 3, ""},
};

} // namespace

TEST(MediaCodeTexts, SpotRowsOfEveryTable)
{
    for (const TextCase& row : kSpotRows)
        EXPECT_EQ(row.text(row.code), row.expected) << row.function << " " << row.code;
}

// Every code a table lists has a text of its own, distinct from the other codes' texts.
TEST(MediaCodeTexts, EveryListedCodeHasItsOwnText)
{
    const struct {
        const char* function;
        TextOf text;
        std::vector<int32_t> codes;
    } tables[] = {
        {"resolution", resolutionToString, {0, 1, 2, 3, 4, 5, 6, 7, 8, 16}},
        {"frameRate", frameRateToString, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"pixelFormat", pixelFormatToString, {1, 2, 3, 5, 6, 7}},
        {"codec", codecToString, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"wrapperLong", wrapperToLongString, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"mediaFileType", mediaFileTypeToString, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 20}},
        {"input", inputToString, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"genlock", genlockToString, {1, 2, 3, 4}},
        {"audioInput", audioInputToString, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"audioDevice", audioDeviceTypeToString, {0x8000, 0x8001, 0x8002}},
        {"driveMode", driveModeToString, {0, 1, 2}},
    };
    for (const auto& table : tables) {
        std::set<std::string> seen;
        for (int32_t code : table.codes) {
            const std::string text = table.text(code);
            EXPECT_FALSE(text.empty() || text == "INVALID") << table.function << " " << code;
            EXPECT_TRUE(seen.insert(text).second) << table.function << " repeats " << text;
        }
    }
}

TEST(MediaCodeTexts, AudioInputChannelCounts)
{
    const int expected[] = {0, 2, 8, 2, 2, 4, 16, 8, 2};
    for (int32_t code = 0; code < 9; ++code)
        EXPECT_EQ(audioInputChannelCount(code), expected[code]) << code;
    EXPECT_EQ(audioInputChannelCount(9), 0);
    EXPECT_EQ(audioInputChannelCount(-1), 0);
}

TEST(MediaCodeTexts, ScanTextsCarryTheScanLetterOnlyForNtscAndPal)
{
    const struct {
        int32_t resolution;
        int32_t rate;
        const char* expected;
    } rows[] = {
        {1, 5, "50i"}, {0, 6, "59.94i"}, {0, 0, "23.98p"}, {1, 2, "25p"}, {0, 7, "60i"},
        {0, 8, ""},    {4, 5, "50"},     {5, 6, "59.94"}, {16, 0, "23.98"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(frameRateToScanString(row.resolution, row.rate), row.expected) << row.resolution << "/" << row.rate;
}

TEST(MediaCodeTexts, ChannelCounts)
{
    EXPECT_EQ(channelCountToString(0), "off");
    EXPECT_EQ(channelCountToString(8), "8 ch");
    EXPECT_EQ(channelCountToString(16), "16 ch");
}
