// What the deck-control master sends and how it reads answers: its message builders and answer
// readers, the speed byte of the jog, shuttle and var commands, and its serial line, which takes
// exactly one well-formed answer frame per exchange and never loops on a line that takes no
// bytes.
#include "deckctrl/TessarayDeckCtrlMasterCmdParser.h"

#include "DeckReplyBytes.h"
#include "PtyPair.h"
#include "deckctrl/TessarayAmpStatusBytes.h"
#include "deckctrl/TessarayDeckCtrlMaster.h"
#include "deckctrl/TessarayDeckCtrlRS422Master.h"
#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using MasterParser = TessarayDeckCtrlMasterCmdParser;

// Gives a timecode as one string, so that a single comparison covers all four numbers and the
// drop-frame flag, which shows as ';' before the frames.
std::string masterTimeText(const TessarayTimecodeValue& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", value.hours, value.minutes, value.seconds,
                  value.dropFrame ? ';' : ':', value.frames);
    return text;
}

TEST(DeckCtrlMasterMessagesTest, BuildersWriteTheKeyAndTheData)
{
    // The stray 0xFF shows that a builder replaces what the message held. The same message is then
    // reused for each builder below.
    Bytes message = {0xFF};
    MasterParser::buildCmd(message, 0x2001);
    EXPECT_EQ(message, (Bytes{0x20, 0x01}));
    MasterParser::buildCmd(message, 0x4330, 0x34, 0xFF, 0x03);
    EXPECT_EQ(message, (Bytes{0x43, 0x30, 0x34, 0xFF, 0x03}));
    // Timecodes travel frames first, so five seconds land in the second data byte: 00 05 00 00.
    TessarayTimecodeValue preroll;
    preroll.seconds = 5;
    MasterParser::buildTimecodeCmd(message, 0x4431, preroll);
    EXPECT_EQ(message, (Bytes{0x44, 0x31, 0x00, 0x05, 0x00, 0x00}));
    MasterParser::buildCurrentTimeSense(message);
    EXPECT_EQ(message, (Bytes{0x61, 0x0C, 0x33}));
    MasterParser::buildStatusSense(message);
    EXPECT_EQ(message, (Bytes{0x61, 0x20, 0x0E}));
}

// The answer's timecode keeps only the bits in use: a deck's stray high bits change nothing.
TEST(DeckCtrlMasterMessagesTest, AnswerTimecodesMaskTheUnusedBits)
{
    struct Row {
        Bytes answer;
        const char* time; // nullptr: not read
    };
    // In the second row 0x65 is 0x25 plus the drop-frame bit 0x40. The third row sets bits beyond
    // the digits: 0xA5 is read as 0x25, 0xD9 as 0x59 and 0xE3 as 0x23, giving the same time as the
    // first. The last row is one byte short.
    const Row rows[] = {
        {{0x74, 0x04, 0x25, 0x59, 0x59, 0x23}, "23:59:59:25"},
        {{0x74, 0x04, 0x65, 0x59, 0x59, 0x23}, "23:59:59;25"},
        {{0x74, 0x04, 0xA5, 0xD9, 0xD9, 0xE3}, "23:59:59:25"},
        {{0x74, 0x04, 0x25, 0x59, 0x59}, nullptr},
    };
    for (const Row& row : rows) {
        TessarayTimecodeValue value;
        value.milliseconds = 7;
        // The count covers the four timecode bytes only, not the two key bytes in front of them.
        const size_t used = MasterParser::parseMessageTimecode(row.answer, value);
        EXPECT_EQ(used, row.time ? 4u : 0u);
        if (row.time) {
            EXPECT_EQ(masterTimeText(value), row.time);
            EXPECT_EQ(value.milliseconds, 0) << "every other field is cleared";
        }
    }
    TessarayTimecodeValue in;
    // The answer must carry the very key that was asked for: the same bytes are read for 0x7410
    // and refused for 0x7411.
    EXPECT_TRUE(MasterParser::parseTimecodeResponse(0x7410, {0x74, 0x10, 0x00, 0x00, 0x00, 0x01}, in));
    EXPECT_FALSE(MasterParser::parseTimecodeResponse(0x7411, {0x74, 0x10, 0x00, 0x00, 0x00, 0x01}, in));
}

TEST(DeckCtrlMasterMessagesTest, TimeDataAnswersGiveTheirKindTimecodeAndUserBits)
{
    const Bytes tc = {0x25, 0x59, 0x59, 0x23};
    const Bytes ub = {0x12, 0x34, 0x56, 0x78};
    // Joins a key and its data blocks into one answer. The head is taken by value, so it can be
    // extended and returned.
    const auto answer = [](Bytes head, std::initializer_list<Bytes> parts) {
        for (const Bytes& part : parts)
            head.insert(head.end(), part.begin(), part.end());
        return head;
    };
    struct Row {
        Bytes answer;
        bool read;
        uint8_t kind;
        bool timecode;
        bool userBits;
    };
    // In the kinds expected here the low nibble stands for a timecode and the high nibble for user
    // bits, so an answer with both combines them: 0x01 and 0x10 give 0x11, 0x02 and 0x20 give
    // 0x22. 70.0D is read successfully although it brings neither, which is why its kind is 0.
    const Row rows[] = {
        {{0x70, 0x0D}, true, 0x00, false, false},
        {answer({0x74, 0x00}, {tc}), true, 0x04, true, false},
        {answer({0x74, 0x04}, {tc}), true, 0x01, true, false},
        {answer({0x74, 0x05}, {ub}), true, 0x10, false, true},
        {answer({0x74, 0x06}, {tc}), true, 0x02, true, false},
        {answer({0x74, 0x16}, {tc}), true, 0x02, true, false},
        {answer({0x74, 0x07}, {ub}), true, 0x20, false, true},
        {answer({0x78, 0x04}, {tc, ub}), true, 0x11, true, true},
        {answer({0x78, 0x14}, {tc, ub}), true, 0x11, true, true},
        {answer({0x78, 0x06}, {tc, ub}), true, 0x22, true, true},
        {answer({0x78, 0x16}, {tc, ub}), true, 0x22, true, true},
        {answer({0x78, 0x04}, {tc}), false, 0, false, false},   // the user bits are missing
        {answer({0x74, 0x04}, {{0x25, 0x59}}), false, 0, false, false},
        {{0x10, 0x01}, false, 0, false, false},
        {{0x74}, false, 0xEE, false, false},                     // too short to have a key
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.answer));
        // Kind, hours and user bits start with recognisable values, so an output the parser should
        // leave alone can be told from one it wrote.
        uint8_t kind = 0xEE;
        TessarayTimecodeValue value;
        value.hours = 9;
        uint32_t userBits = 0xCAFE;
        EXPECT_EQ(MasterParser::parseTimeData(row.answer, kind, value, userBits), row.read);
        // For a refused answer the kind is checked only when the answer is too short to have a
        // key, where it must stay 0xEE. The other refused rows leave it open.
        if (row.read || row.kind == 0xEE) {
            EXPECT_EQ(kind, row.kind);
        }
        EXPECT_EQ(masterTimeText(value), row.timecode ? "23:59:59:25" : "09:00:00:00");
        // User bits are joined with the first byte highest: 12 34 56 78 becomes 0x12345678.
        EXPECT_EQ(userBits, row.userBits ? 0x12345678u : 0xCAFEu);
    }
}

TEST(DeckCtrlMasterMessagesTest, StatusDataFillsTheBytesItCarries)
{
    struct Row {
        Bytes answer;
        bool read;
        int filled; // bytes from S[0] that take the answer's data
    };
    // The nibble F in 0x7F announces fifteen data bytes, here 0xA0 to 0xAE, so every status byte
    // gets a value of its own.
    Bytes full = {0x7F, 0x20};
    for (int i = 0; i < 15; ++i)
        full.push_back(uint8_t(0xA0 + i));
    const Row rows[] = {
        {full, true, 15},
        {{0x73, 0x20, 0xA0, 0xA1, 0xA2}, true, 3},
        {{0x11, 0x12, 0xA0}, true, 1}, // the key is not checked: a NAK's error byte lands in S[0]
        {{0x73, 0x20, 0xA0, 0xA1}, false, 0},
        {{0x7F}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.answer));
        TessarayAmpStatusBytes status;
        // The last byte is preset so that a short or refused answer can be seen to leave it
        // standing. Only the full answer overwrites it, with 0xAE.
        status.setBits(14, 0xFF, true);
        EXPECT_EQ(MasterParser::parseStatusData(row.answer, status), row.read);
        for (int i = 0; i < 15; ++i) {
            // Byte 1 of a fresh status is expected to be 0x80, not zero, so it needs its own case
            // beside the preset byte 14.
            const uint8_t untouched = i == 1 ? 0x80 : i == 14 ? 0xFF : 0x00;
            EXPECT_EQ(status.byte(i), i < row.filled ? uint8_t(0xA0 + i) : untouched) << i;
        }
    }
}

TEST(DeckCtrlMasterMessagesTest, ResponsesMatchTheirKeyAndLength)
{
    // The length must fit the count nibble exactly: 0x72 means two key bytes and two data bytes.
    // One more or one fewer is refused, and so is a lone byte that cannot form a key.
    EXPECT_TRUE(MasterParser::isResponse(0x7230, {0x72, 0x30, 0x01, 0x02}));
    EXPECT_FALSE(MasterParser::isResponse(0x7230, {0x72, 0x30, 0x01, 0x02, 0x03}));
    EXPECT_FALSE(MasterParser::isResponse(0x7230, {0x72, 0x30, 0x01}));
    EXPECT_FALSE(MasterParser::isResponse(0x7230, {0x72}));
    EXPECT_TRUE(MasterParser::isAck({0x10, 0x01}));
    EXPECT_FALSE(MasterParser::isAck(kNak));
    EXPECT_FALSE(MasterParser::isAck({0x10}));
}

TEST(DeckCtrlMasterMessagesTest, SpeedsBecomeTheFirstStepAtLeastAsFast)
{
    // The scale has 32 steps for each factor of ten: 1.0 is 0x40, 10.0 is 0x60 and 100.0 is 0x80.
    // For 2.0, nine steps above 0x40 give about 1.91, too slow, and ten give about 2.05, hence
    // 0x4A. The sign does not enter the byte, and speeds beyond 100 stay at 0x80.
    const std::pair<float, uint8_t> rows[] = {
        {0.0f, 0x00}, {0.012f, 0x02}, {0.5f, 0x37}, {1.0f, 0x40}, {2.0f, 0x4A}, {-2.0f, 0x4A},
        {10.0f, 0x60}, {99.0f, 0x80}, {100.0f, 0x80}, {150.0f, 0x80}, {-150.0f, 0x80},
    };
    for (const auto& [speed, byte] : rows)
        EXPECT_EQ(TessarayDeckCtrlMaster::speedByte(speed), byte) << speed;
}

// The line with a validating parser, opened on a pseudo-terminal whose other end the test plays.
// Answers the test writes before the exchange are already there when the master reads.
struct MasterLine {
    MasterLine()
    {
        // A constructor cannot use the fatal test assertions, so a failed open throws and ends the
        // test before it uses a closed line.
        if (port.open(&parser) != 0)
            throw std::runtime_error("cannot open the master's line");
    }
    ~MasterLine() { port.close(); }
    std::optional<Bytes> exchange(const Bytes& command)
    {
        // The answer starts filled, so the check below proves that a failed exchange empties it.
        Bytes answer = {0xEE};
        if (!port.sendCmd(command, answer)) {
            EXPECT_TRUE(answer.empty()) << "a failed exchange leaves no answer";
            return std::nullopt;
        }
        return answer;
    }

    // The order of the members matters: the port needs the path of the line when it is built, and
    // it goes before the parser it was opened with and the line.
    PtyPair line;
    TessarayDeckCtrlMasterCmdParser parser;
    TessarayDeckCtrlRS422Master port{line.path()};
};

TEST(DeckCtrlMasterMessagesTest, AnExchangeTakesExactlyOneGoodAnswerFrame)
{
    MasterLine rig;
    ASSERT_TRUE(rig.line.send({0x10, 0x01, 0x11}));
    EXPECT_EQ(rig.exchange({0x20, 0x01}), kAck);
    EXPECT_EQ(rig.line.receive(3), (Bytes{0x20, 0x01, 0x21})) << "the command went out with its checksum";

    struct Row {
        const char* what;
        Bytes answer;
    };
    // Apart from the first and the empty row, the bytes are plausible: 20 01 21 has a correct
    // checksum but its key is no answer, and 0x74 announces four data bytes, so a whole frame
    // would be seven bytes and only three come.
    const Row refused[] = {
        {"wrong checksum", {0x10, 0x01, 0x12}},
        {"two frames at once", {0x10, 0x01, 0x11, 0x10, 0x01, 0x11}},
        {"a key that is no answer", {0x20, 0x01, 0x21}},
        {"no answer", {}},
        {"a frame cut short", {0x74, 0x04, 0x00}},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(rig.line.send(row.answer));
        EXPECT_EQ(rig.exchange({0x61, 0x0C, 0x33}), std::nullopt);
        // Takes the three command bytes and their checksum off the deck's end, so they do not pile
        // up for later reads.
        rig.line.receive(4);
        // What a refused answer left in the line goes before the next case.
        Bytes rest;
        rig.port.readRespBytes(rest);
    }
    // A frame that comes in two pieces is whole once its length is in.
    ASSERT_TRUE(rig.line.send({0x74, 0x04}));
    // The second piece comes from another thread, so the read gets a longer limit. Two bytes are
    // there already and five follow: four of data and the checksum 0x79, which the returned answer
    // no longer contains.
    rig.port.setReadTimeoutMs(kMustSucceedMs);
    std::thread deck([&] { rig.line.send({0x00, 0x00, 0x00, 0x01, 0x79}); });
    EXPECT_EQ(rig.exchange({0x61, 0x0C, 0x33}), (Bytes{0x74, 0x04, 0x00, 0x00, 0x00, 0x01}));
    deck.join();
}

// A line that keeps taking no bytes fails the exchange after a few tries instead of holding
// the command thread for ever; a line that takes a little at a time gets every byte in order.
TEST(DeckCtrlMasterMessagesTest, WritesGoOnFromTheFirstByteNotWrittenAndGiveUpOnALineThatTakesNothing)
{
    MasterLine rig;
    std::vector<Bytes> calls;
    // Makes a line writer that logs the bytes each call is offered and accepts as many as the
    // script says for that call, never more than offered. Past the end of the script it accepts
    // none. The script is copied into the writer because the parameter is gone once this returns,
    // and the call counter persists between calls.
    const auto writer = [&calls](std::vector<size_t> takes) {
        return [&calls, takes, call = size_t(0)](const uint8_t* bytes, size_t count) mutable {
            calls.emplace_back(bytes, bytes + count);
            SerialIoResult result;
            result.bytes = std::min(count, call < takes.size() ? takes[call] : 0);
            ++call;
            return result;
        };
    };
    rig.port.setLineWriter(writer({}));
    Bytes answer;
    EXPECT_FALSE(rig.port.sendCmd({0x20, 0x01}, answer));
    EXPECT_EQ(calls.size(), size_t(TessarayDeckCtrlRS422Master::kMaxEmptyWrites));

    calls.clear();
    // The command and its checksum 0x7A are five bytes. The first call takes one, the next three
    // are offered the remaining four and take 0, 0 and 1, two are offered three and take 0 and 1,
    // and the last takes the final two. Each retry must start at the first byte not yet taken.
    rig.port.setLineWriter(writer({1, 0, 0, 1, 0, 1, 2}));
    EXPECT_TRUE(rig.port.writeCmdBytes({0x44, 0x31, 0x00, 0x05}));
    const std::vector<Bytes> expected = {
        {0x44, 0x31, 0x00, 0x05, 0x7A}, {0x31, 0x00, 0x05, 0x7A}, {0x31, 0x00, 0x05, 0x7A},
        {0x31, 0x00, 0x05, 0x7A},       {0x00, 0x05, 0x7A},       {0x00, 0x05, 0x7A},
        {0x05, 0x7A},
    };
    EXPECT_EQ(calls, expected) << "empty writes between progress are tolerated";

    // Here the writer reports an error number rather than merely taking nothing, and the write
    // must fail as well.
    rig.port.setLineWriter([](const uint8_t*, size_t) {
        SerialIoResult result;
        result.error = EIO;
        return result;
    });
    EXPECT_FALSE(rig.port.writeCmdBytes({0x20, 0x01}));
}

TEST(DeckCtrlMasterMessagesTest, OpeningALineThatIsNotThereFails)
{
    TessarayDeckCtrlMasterCmdParser parser;
    TessarayDeckCtrlRS422Master port("/dev/no-such-line");
    // The code is written as an unsigned literal and needs the cast to compare with the signed
    // result.
    EXPECT_EQ(port.open(&parser), int32_t(0xE0008000));
    EXPECT_FALSE(port.isOpen());
}

} // namespace
