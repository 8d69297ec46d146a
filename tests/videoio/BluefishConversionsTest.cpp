/*
 * Checks the lookups that turn resolution, rate, pixel format, channel and sync codes into
 * Bluefish values, and the way back for video modes and memory formats. It also pins the display
 * names and the 64-bit RP188 word. Timecodes are packed against known words, unpacked again, and
 * then read from a word whose gaps between digits are filled with user bits.
 */
#include "../support/LogCapture.h"
#include "utils/TessarayTimecode.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishNames.h"
#include "videoio/BluefishRP188.h"

#include <gtest/gtest.h>


TEST(BluefishConversions, VideoModesOfEveryResolutionAndRate)
{
    struct Row {
        TessarayResolution_t resolution;
        bool psf;
        // Indexed by rate code, 0 to 7. Where a resolution is listed with both psf settings, the
        // flag matters only for 5 and 6 at rates 0 to 4: resolution 5 at rate 0 is mode 6, or mode
        // 4 with psf, while rate 5 is mode 26 either way.
        uint32_t modes[8];
    };
    const Row rows[] = {
        {0, false, {1, 1, 1, 1, 1, 1, 1, 1}},           {2, true, {1, 1, 1, 1, 1, 1, 1, 1}},
        {1, false, {0, 0, 0, 0, 0, 0, 0, 0}},           {8, true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3, false, {17, 18, 29, 30, 31, 16, 2, 3}},     {3, true, {17, 18, 29, 30, 31, 16, 2, 3}},
        {4, false, {44, 44, 44, 44, 44, 8, 9, 10}},     {4, true, {44, 44, 44, 44, 44, 8, 9, 10}},
        {5, false, {6, 7, 11, 12, 13, 26, 27, 28}},     {5, true, {4, 5, 23, 24, 25, 26, 27, 28}},
        {6, false, {21, 22, 36, 37, 38, 39, 40, 41}},   {6, true, {19, 20, 33, 34, 35, 39, 40, 41}},
        {7, false, {44, 44, 44, 44, 44, 44, 44, 44}},   {16, true, {44, 44, 44, 44, 44, 44, 44, 44}},
        {12, false, {44, 44, 44, 44, 44, 44, 44, 44}},  {-1, false, {44, 44, 44, 44, 44, 44, 44, 44}},
    };
    for (const Row& row : rows) {
        for (TessarayFramerate_t rate = 0; rate < 8; ++rate) {
            const uint32_t mode = getBluefishVideoMode(row.resolution, rate, row.psf);
            EXPECT_EQ(mode, row.modes[rate]) << row.resolution << " rate " << rate << " psf " << row.psf;
            // Every mode found reads back as the pair it came from (SD aside: one mode for all rates).
            if (mode != kBluefishNoVideoMode && row.modes[0] != row.modes[7]) {
                // The psf flag is not recovered by the way back: modes 6 and 4 both read as
                // resolution 5 at rate 0.
                EXPECT_EQ(getResolutionFromBluefishVideoMode(mode), row.resolution) << mode;
                EXPECT_EQ(getFramerateFromBluefishVideoMode(mode), rate) << mode;
            }
        }
    }
    // The SD codes ignore even a rate out of range; the others refuse it.
    EXPECT_EQ(getBluefishVideoMode(0, 9, false), 1u);
    // 8 is one past the last rate code and -1 one before the first, so both edges of the range are
    // covered.
    EXPECT_EQ(getBluefishVideoMode(5, 8, false), 44u);
    EXPECT_EQ(getBluefishVideoMode(5, -1, true), 44u);
    EXPECT_EQ(getBluefishVideoMode(-1, -1, false), 44u);
}

TEST(BluefishConversions, VideoModesReadBackAsOurCodes)
{
    struct Row {
        uint32_t mode;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
    };
    // Modes 0 and 1 serve every rate, so they read back with one fixed rate each, 5 and 6. They
    // also serve two resolutions each: 0 and 2 both go out as mode 1, which reads back as 0. A
    // mode without a counterpart gives -1 from both functions, as 44 does.
    const Row rows[] = {
        {0, 1, 5},   {1, 0, 6},  {2, 3, 6},   {4, 5, 0},   {8, 4, 5},   {14, -1, -1}, {15, -1, -1},
        {19, 6, 0},  {25, 5, 4}, {32, -1, -1}, {41, 6, 7}, {42, -1, -1}, {44, -1, -1}, {0xFFFFFFFF, -1, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(getResolutionFromBluefishVideoMode(row.mode), row.resolution) << row.mode;
        EXPECT_EQ(getFramerateFromBluefishVideoMode(row.mode), row.rate) << row.mode;
    }
}

TEST(BluefishConversions, MemoryFormatsBothWays)
{
    // 27 is the value for pixel format 5 and also the fallback for the unknown codes 0 and -1.
    const std::pair<TessarayPixelFormat_t, uint32_t> toCard[] = {{1, 8}, {2, 3}, {3, 5}, {5, 27},
                                                                 {6, 15}, {7, 11}, {0, 27}, {-1, 27}};
    for (const auto& [pixelFormat, memoryFormat] : toCard)
        EXPECT_EQ(getBluefishMemoryFormat(pixelFormat), memoryFormat) << pixelFormat;
    // This is not the exact inverse of the table above. Both 2 and 8 read back as pixel format 1,
    // though 1 goes out only as 8, and 15 and 27 give -1 although pixel formats 6 and 5 go out as
    // them.
    const std::pair<uint32_t, TessarayPixelFormat_t> fromCard[] = {{2, 1}, {8, 1},   {3, 2},  {5, 3},
                                                                   {11, 7}, {15, -1}, {27, -1}, {0, -1}};
    for (const auto& [memoryFormat, pixelFormat] : fromCard)
        EXPECT_EQ(getPixelFormatFromBluefishMemoryFormat(memoryFormat), pixelFormat) << memoryFormat;
}

TEST(BluefishConversions, ChannelIdsOfEachChannel)
{
    using Lookup = uint32_t (*)(int32_t);
    // The lookups share one signature, so a single loop can check them through a function pointer,
    // with ids indexed by channel.
    struct Row {
        const char* name;
        Lookup lookup;
        uint32_t ids[4];
    };
    const Row rows[] = {
        {"input channel", getBluefishInputChannel, {2, 3, 4, 5}},
        {"output channel", getBluefishOutputChannel, {0, 1, 6, 7}},
        {"sdi input", getBluefishSdiInputElement, {5, 6, 7, 8}},
        {"sdi output", getBluefishSdiOutputElement, {9, 10, 11, 12}},
        {"output memory", getBluefishOutputMemElement, {13, 14, 24, 25}},
        {"input memory", getBluefishInputMemElement, {15, 16, 22, 23}},
        {"second input link", getBluefishSecondLinkInputElement, {26, 27, 28, 29}},
        {"second output link", getBluefishSecondLinkOutputElement, {30, 31, 32, 33}},
        {"input connector", getBluefishInputConnector, {202, 203, 303, 304}},
        {"output connector", getBluefishOutputConnector, {200, 201, 205, 206}},
    };
    for (const Row& row : rows) {
        for (int32_t channel = 0; channel < 4; ++channel)
            EXPECT_EQ(row.lookup(channel), row.ids[channel]) << row.name << " " << channel;
        // A channel outside 0 to 3 gets channel 0's id, so the result alone does not show that the
        // channel was out of range.
        for (int32_t outside : {-1, 4, 100})
            EXPECT_EQ(row.lookup(outside), row.ids[0]) << row.name << " " << outside;
    }
    // The ids of the second input links run parallel to those of the SDI inputs: channel 2 has 7
    // and 7 + 21 = 28.
    for (int32_t channel = 0; channel < 4; ++channel)
        EXPECT_EQ(getBluefishSecondLinkInputElement(channel), getBluefishSdiInputElement(channel) + 21);
}

TEST(BluefishConversions, GenlockSources)
{
    const std::pair<TessaraySyncSource, uint32_t> rows[] = {{1, 0}, {2, 0x20000}, {3, 0x10000}, {4, 0x80000}};
    for (const auto& [source, expected] : rows) {
        // A new capture for each source keeps a message logged for one row from being counted
        // against another.
        LogCapture log;
        EXPECT_EQ(getBluefishGenlockSource(source), expected) << source;
        EXPECT_EQ(log.text().find("unknown sync source"), std::string::npos) << source;
    }
    // An unknown source gives 0, the same value as the valid source 1, so the log line is what
    // tells the two apart.
    for (TessaraySyncSource unknown : {0, 5, -1}) {
        LogCapture log;
        EXPECT_EQ(getBluefishGenlockSource(unknown), 0u);
        EXPECT_NE(log.text().find("Bluefish444: unknown sync source: " + std::to_string(unknown)), std::string::npos);
    }
}

TEST(BluefishNames, ModesElementsAndLinks)
{
    EXPECT_EQ(getBluefishVideoModeName(0), "PAL");
    EXPECT_EQ(getBluefishVideoModeName(4), "1920x1080 23.97PsF");
    EXPECT_EQ(getBluefishVideoModeName(33), "2048x1080 25psf");
    EXPECT_EQ(getBluefishVideoModeName(41), "2048x1080 60p");
    EXPECT_EQ(getBluefishVideoModeName(42), "Invalid video mode");
    EXPECT_EQ(getBluefishVideoModeName(44), "Invalid video mode");

    EXPECT_EQ(getBluefishRoutingElementName(1), "EPOCH_SRC_DEST_SCALER_0");
    EXPECT_EQ(getBluefishRoutingElementName(13), "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHA");
    EXPECT_EQ(getBluefishRoutingElementName(25), "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHD");
    // 26, 30 and 33 are ids that the second-link lookups return for a channel, yet they have no
    // name here.
    for (uint32_t unnamed : {0u, 26u, 30u, 33u})
        EXPECT_EQ(getBluefishRoutingElementName(unnamed), "UNKNOWN") << unnamed;

    EXPECT_EQ(getBluefishLinkName(0x3000), "SINGLE_LINK");
    EXPECT_EQ(getBluefishLinkName(0x3001), "DUALLINK_LINK_1");
    EXPECT_EQ(getBluefishLinkName(0x3002), "DUALLINK_LINK_2");
    EXPECT_EQ(getBluefishLinkName(0x3003), "DUALLINK_LINK");
    EXPECT_EQ(getBluefishLinkName(0x3004), "UNKNOWN");
}

// From the top byte down the word holds hours, minutes, seconds and frames, tens before units, one
// digit in the low half of each byte. Drop frame adds 4 to the tens of frames, so frame 4 with
// drop ends in 0x0404. At bases 50 and 60 the frame is halved first: 59 becomes 29 and ends in
// 0x0209.
TEST(BluefishRP188, PacksTheWordsOfTheExamples)
{
    struct Row {
        TessarayTimecode timecode;
        uint64_t word;
    };
    TessarayTimecode irig(26, 100, 1, 2, 3, 500, TsyRate::Fps25, false);
    // The word expected for irig holds frame 12 unhalved, which is right only for a base of 25, so
    // the base is settled before the table is used.
    ASSERT_EQ(irig.tcBase, 25);
    const Row rows[] = {
        {TessarayTimecode(10, 20, 30, 15, false, 30), 0x0100020003000105},
        {TessarayTimecode(1, 2, 3, 4, true, 30), 0x0001000200030404},
        {TessarayTimecode(0, 0, 0, 15, false, 60), 0x7},
        {TessarayTimecode(0, 0, 0, 59, false, 60), 0x209},
        {TessarayTimecode(0, 0, 0, 49, false, 50), 0x204},
        {TessarayTimecode(23, 59, 59, 24, false, 25), 0x0203050905090204},
        {irig, 0x0001000200030102},
    };
    for (const Row& row : rows)
        EXPECT_EQ(packRP188Timecode(row.timecode), row.word) << row.timecode.toString();
}

TEST(BluefishRP188, UnpackReturnsWhatWasPacked)
{
    const TessarayTimecode timecodes[] = {
        TessarayTimecode(10, 20, 30, 15, false, 30), TessarayTimecode(1, 2, 3, 4, true, 30),
        TessarayTimecode(23, 59, 59, 29, true, 30),  TessarayTimecode(12, 34, 56, 59, true, 60),
        TessarayTimecode(0, 0, 0, 0, false, 24),     TessarayTimecode(9, 9, 9, 48, false, 50),
    };
    for (const TessarayTimecode& timecode : timecodes) {
        const RP188Timecode back = unpackRP188Timecode(packRP188Timecode(timecode));
        // Packing at these bases keeps only the number of the frame pair, so the odd frame is
        // lost: 59 comes back as 29 and 48 as 24.
        const bool halved = timecode.tcBase == 50 || timecode.tcBase == 60;
        EXPECT_EQ(back.hours, timecode.hours) << timecode.toString();
        EXPECT_EQ(back.minutes, timecode.minutes) << timecode.toString();
        EXPECT_EQ(back.seconds, timecode.seconds) << timecode.toString();
        EXPECT_EQ(back.frames, halved ? timecode.frames / 2 : timecode.frames) << timecode.toString();
        EXPECT_EQ(back.dropFrame, timecode.dropFrame) << timecode.toString();
        // Packing leaves the high half of each byte zero, and all-zero groups read as no user
        // bits.
        EXPECT_FALSE(back.userBitsPresent);
        EXPECT_EQ(back.userBits, 0u);
    }
}

TEST(BluefishRP188, UserBitGroupsSitBetweenTheDigits)
{
    // Group g (1 to 8) holds the value g in the word's bits 4+8(g-1) to 7+8(g-1).
    uint64_t word = 0x0100020003000105;
    // The digits use only the low half of each byte, so these values can be ORed in without
    // changing the time. The loop counts from 0: its first pass puts 1 in bits 4 to 7, its last
    // puts 8 in bits 60 to 63.
    for (uint64_t group = 0; group < 8; ++group)
        word |= (group + 1) << (4 + 8 * group);
    // The groups are closed up with the lowest one in the lowest four bits, so 1 ends up rightmost
    // and 8 leftmost.
    EXPECT_EQ(unpackRP188UserBits(word), 0x87654321u);
    const RP188Timecode unpacked = unpackRP188Timecode(word);
    EXPECT_TRUE(unpacked.userBitsPresent);
    EXPECT_EQ(unpacked.userBits, 0x87654321u);
    EXPECT_EQ(unpacked.hours, 10);
    EXPECT_EQ(unpacked.minutes, 20);
    EXPECT_EQ(unpacked.seconds, 30);
    EXPECT_EQ(unpacked.frames, 15);
    EXPECT_FALSE(unpacked.dropFrame);
    // The top group alone must reach bits 28 to 31, with nothing lost at the upper end of the
    // word.
    EXPECT_EQ(unpackRP188UserBits(0xF0000000'00000000), 0xF0000000u);
}
