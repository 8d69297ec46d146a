// The 9-pin tables and encodings every deck-control part shares: which keys are commands and
// what they are called, the extended counts, the BCD timecodes, the length-prefixed blocks and
// strings (never read past what is there) and the log texts.
#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"

#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TessarayDeckCtrlCmdParserUtils utils;

TEST(DeckCtrlCmdParserUtils, TheKeyKeepsTheCountNibbleAndOnlyTheTableIsAccepted)
{
    // The low nibble of a key's first byte counts the data bytes. 0x2001 is PLAY without data and
    // 0x2401 is PLAY with four data bytes, while 0x2101 would carry one and is not in the table.
    EXPECT_TRUE(utils.isValidCommand(0x2001));
    EXPECT_TRUE(utils.isValidCommand(0x2401));
    EXPECT_EQ(utils.cmdName(0x2001), "PLAY");
    EXPECT_EQ(utils.cmdName(0x2401), "PLAY");
    EXPECT_FALSE(utils.isValidCommand(0x2101));
    EXPECT_EQ(utils.cmdName(0x2101), "UNKNOWN CMD");
    EXPECT_EQ(utils.cmdName(0xA23F), "GET_ACTIVE_SIGNAL");
    // Extended, yet no serial command.
    EXPECT_TRUE(utils.hasExtendedByteCount(0x8010));
    EXPECT_FALSE(utils.isValidCommand(0x8010));
    EXPECT_EQ(utils.cmdName(0x8010), "UNKNOWN CMD");
    EXPECT_FALSE(utils.hasExtendedByteCount(0x2001));
    EXPECT_TRUE(utils.isValidResponse(0x7F20));
    EXPECT_EQ(utils.respName(0x7F20), "7F_20_STATUS_DATA");
    // Commands and answers are looked up separately: 0x2001 has a name as a command and none as an
    // answer.
    EXPECT_EQ(utils.respName(0x2001), "UNKNOWN RESP");
}

TEST(DeckCtrlCmdParserUtils, TheChecksumIsTheLowByteOfTheSum)
{
    const Bytes play = {0x20, 0x01};
    EXPECT_EQ(sony9pin::checksum(play.data(), play.size()), 0x21);
    const Bytes sense = {0x61, 0x20, 0x0F};
    EXPECT_EQ(sony9pin::checksum(sense.data(), sense.size()), 0x90);
    // The sum is 0x201, and dropping the carry leaves 0x01.
    const Bytes carry = {0xFF, 0xFF, 0x03};
    EXPECT_EQ(sony9pin::checksum(carry.data(), carry.size()), 0x01);
}

TEST(DeckCtrlCmdParserUtils, TimecodesArePackedDecimalFramesFirst)
{
    // Each byte holds its tens digit in the high nibble. Frame 17 gives 0x17, and the drop-frame
    // flag 0x40 makes it 0x57. Frame 45 gives 0x45, and the six-bit mask leaves 0x05. At base, 49
    // of 50 becomes 24, hence 0x24, while 49 at 25 is not halved and 0x49 is masked to 0x09.
    const struct {
        TessarayTimecode timecode;
        bool atBase;
        Bytes bytes;
    } rows[] = {
        {TessarayTimecode(12, 34, 56, 17, true, 30), false, {0x57, 0x56, 0x34, 0x12}},
        {TessarayTimecode(0, 0, 0, 45, false, 60), false, {0x05, 0x00, 0x00, 0x00}}, // masked to six bits
        {TessarayTimecode(1, 2, 3, 49, false, 50), true, {0x24, 0x03, 0x02, 0x01}},  // halved at 50
        {TessarayTimecode(1, 2, 3, 49, false, 25), true, {0x09, 0x03, 0x02, 0x01}},  // no range is checked
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.timecode.frames);
        Bytes bytes;
        if (row.atBase)
            TessarayDeckCtrlCmdParserUtils::appendTimecodeAtBase(bytes, row.timecode);
        else
            TessarayDeckCtrlCmdParserUtils::appendTimecode(bytes, row.timecode);
        EXPECT_EQ(bytes, row.bytes);
    }

    // The year is set beforehand so that the last check can tell a cleared field from one that was
    // never written.
    TessarayTimecodeValue read;
    read.year = 26;
    const Bytes wire = {0x57, 0x56, 0x34, 0x12};
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseTimecode(wire.data(), read), 4u);
    EXPECT_EQ(read.hours, 12);
    EXPECT_EQ(read.minutes, 34);
    EXPECT_EQ(read.seconds, 56);
    EXPECT_EQ(read.frames, 17);
    EXPECT_TRUE(read.dropFrame);
    EXPECT_EQ(read.year, 0) << "every other field is cleared";
}

TEST(DeckCtrlCmdParserUtils, BlocksAndStringsTakeOnlyTheBytesThatAreThere)
{
    Bytes block = {0x7E};
    const Bytes three = {0x00, 0x03, 0x41, 0x42, 0x43};
    // The result counts the two length bytes, high byte first, plus the announced three. The
    // output is appended to, so 0x7E stays in front, and it gains the first two data bytes.
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseByteBlock(three.data(), three.size(), block), 5u);
    EXPECT_EQ(block, (Bytes{0x7E, 0x41, 0x42}));
    const Bytes tooLong = {0x00, 0x04, 0x41, 0x42, 0x43};
    const Bytes empty = {0x00, 0x00, 0x41};
    // One block announces four bytes with three present, the other announces none. Both return 0
    // and leave the output alone.
    for (const Bytes* refused : {&tooLong, &empty}) {
        Bytes none;
        EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseByteBlock(refused->data(), refused->size(), none), 0u);
        EXPECT_TRUE(none.empty());
    }
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseByteBlock(three.data(), 1, block), 0u);

    std::string text = "clip ";
    const Bytes name = {0x00, 0x02, 'A', '1', 'x'};
    // The length 2 covers 'A' and '1', so four bytes are used and the 'x' behind them is not read
    // as text. The last argument chooses between appending (true) and replacing (false).
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseString16(name.data(), name.size(), text, true), 4u);
    EXPECT_EQ(text, "clip A1");
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseString16(name.data(), name.size(), text, false), 4u);
    EXPECT_EQ(text, "A1");
    // Even in replacing mode a refused string keeps the old text, which the last check confirms.
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseString16(name.data(), 3, text, false), 0u) << "one byte short";
    EXPECT_EQ(TessarayDeckCtrlCmdParserUtils::parseString16(name.data(), 2, text, false), 0u);
    EXPECT_EQ(text, "A1");
}

TEST(DeckCtrlCmdParserUtils, LogTextsNameTheKeyAndShowEveryByteUpTo1024Characters)
{
    EXPECT_EQ(utils.formatCmdLog({0x20, 0x01}), "CMD=20.01 [PLAY]  DATA=0x2001");
    EXPECT_EQ(utils.formatRespLog({0x10, 0x01}), "RESP=10.01 [10_01_ACK] DATA=0x1001");
    EXPECT_EQ(utils.formatCmdLog({}), "");
    // 600 bytes would need 1200 hex digits, so the text is cut at the limit.
    EXPECT_EQ(utils.formatCmdLog(Bytes(600, 0xAB)).size(), 1024u);
}

} // namespace
