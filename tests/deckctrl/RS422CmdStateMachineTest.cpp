#include "deckctrl/RS422CmdStateMachine.h"

#include "../support/LogCapture.h"
#include "DeckReplyBytes.h"
#include "FakeAmpCmdHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {


// The bytes with their checksum appended.
Bytes framed(Bytes bytes)
{
    bytes.push_back(uint8_t(std::accumulate(bytes.begin(), bytes.end(), 0u)));
    return bytes;
}

Bytes joined(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Bytes kPlay = {0x20, 0x01, 0x21};

struct FramingCase {
    const char* name;
    Bytes received;
    std::vector<FakeAmpCommand> calls;
    std::vector<Bytes> replies;
    const char* logged; // a text the framing logs, or empty
};

Bytes countedData(size_t count)
{
    Bytes data(count);
    for (size_t i = 0; i < count; ++i)
        data[i] = uint8_t(i * 7);
    return data;
}

std::vector<FramingCase> framingCases()
{
    const Bytes largest = countedData(RS422CmdStateMachine::kMaxExtendedCount);
    return {
        {"play", kPlay, {{0x2001, 0, {}}}, {kAck}, ""},
        {"bad checksum", {0x20, 0x01, 0x22}, {}, {kChecksumNak}, "Invalid checksum 0x22, should be 0x21"},
        {"short data", framed({0x24, 0x01, 1, 2, 3, 4}), {{0x2401, 4, {1, 2, 3, 4}}}, {kAck}, ""},
        {"two-byte count", framed({0xAA, 0x06, 0x00, 0x03, 'A', 'B', 'C'}), {{0xAA06, 3, {'A', 'B', 'C'}}}, {kAck},
         ""},
        {"two-byte count of 0", framed({0xAA, 0x06, 0x00, 0x00}), {{0xAA06, 0, {}}}, {kAck}, ""},
        {"largest two-byte count", framed(joined({0xAA, 0x06, 0x13, 0x83}, largest)), {{0xAA06, 4995, largest}},
         {kAck}, ""},
        // The count bytes 13 84 (4996) are read again as a command of their own, then the
        // stream finds PLAY.
        {"count above the room", joined({0xAA, 0x06, 0x13, 0x84}, kPlay), {{0x2001, 0, {}}}, {kAck},
         "TessarayDeckCtrlRS422Listener::runCmdProcSM: invalid byte count, restarting cmd SM"},
        // 21 01 is no command: 01 starts the next one, SET_DROP_FRAME with one data byte.
        {"unknown key", {0x21, 0x01, 0x06, 0x00, 0x07}, {{0x0106, 1, {0x00}}}, {kAck},
         "TessarayDeckCtrlRS422Listener::runCmdProcSM: invalid command 0x2101, restarting cmd SM"},
        // Known to the handler over TCP, but not a serial command: never handled nor answered.
        {"handler key outside the table", joined({0x80, 0x10}, kPlay), {{0x2001, 0, {}}}, {kAck},
         "invalid command 0x8010"},
        {"garbage before a command", joined({0xFF, 0xFF, 0x00}, kPlay), {{0x2001, 0, {}}}, {kAck}, ""},
        {"back to back", joined({0x20, 0x00, 0x20}, kPlay), {{0x2000, 0, {}}, {0x2001, 0, {}}}, {kAck, kAck}, ""},
    };
}

// A state machine over a handler that records what it is given, and the replies it sends.
struct Framing {
    FakeAmpCommandLog handled;
    FakeAmpCmdHandler handler{handled, nullptr};
    std::vector<Bytes> replies;
    RS422CmdStateMachine commands{handler, [this](const Bytes& reply) { replies.push_back(reply); }};

    void feed(const Bytes& bytes)
    {
        uint32_t nextReadSize = 0;
        for (uint8_t byte : bytes)
            commands.runCmdProcSM(byte, nextReadSize);
    }
};

TEST(RS422CmdStateMachineTest, CutsCommandsOutOfTheStream)
{
    for (const FramingCase& row : framingCases()) {
        SCOPED_TRACE(row.name);
        Framing framing;
        LogCapture log;
        framing.feed(row.received);
        const std::string text = log.text();
        EXPECT_EQ(framing.handled.commands(), row.calls);
        EXPECT_EQ(framing.replies, row.replies);
        EXPECT_EQ(framing.commands.state(), RS422CmdStateMachine::ReadCmd1);
        if (*row.logged) {
            EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        }
    }
}

// A command cut in half by a quiet line is dropped and answered with the time-out NAK, so the
// next good command is answered; a quiet line between commands answers nothing.
TEST(RS422CmdStateMachineTest, AQuietLineDropsACutCommand)
{
    Framing framing;
    LogCapture log;
    framing.commands.lineIdle();
    framing.feed({0x24, 0x31, 0x00});
    framing.commands.lineIdle();
    framing.commands.lineIdle();
    EXPECT_EQ(framing.commands.state(), RS422CmdStateMachine::ReadCmd1);
    framing.feed(kPlay);
    framing.commands.lineIdle();
    EXPECT_EQ(framing.handled.commands(), (std::vector<FakeAmpCommand>{{0x2001, 0, {}}}));
    EXPECT_EQ(framing.replies, (std::vector<Bytes>{kTimeOutNak, kAck}));
    EXPECT_NE(log.text().find("went quiet in the middle of command 0x24"), std::string::npos);
}

// A burst of bytes that are no commands is logged once, however long; the next burst again.
TEST(RS422CmdStateMachineTest, MalformedInputIsLoggedOncePerBurst)
{
    Framing framing;
    LogCapture log;
    uint32_t noise = 12345;
    for (int burst = 0; burst < 2; ++burst) {
        framing.feed(noiseBytes(20000, noise));
        framing.commands.lineIdle();
    }
    const std::string text = log.text();
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

// After CMD1 the reader may ask for the rest of a short command at once; byte by byte otherwise.
TEST(RS422CmdStateMachineTest, AsksForTheRestOfAShortCommand)
{
    FakeAmpCommandLog handled;
    FakeAmpCmdHandler handler(handled, nullptr);
    RS422CmdStateMachine commands(handler, [](const Bytes&) {});
    uint32_t nextReadSize = 0;
    const std::pair<uint8_t, uint32_t> steps[] = {{0x24, 6}, {0x01, 1}, {0x00, 1}};
    for (const auto& [byte, expected] : steps) {
        commands.runCmdProcSM(byte, nextReadSize);
        EXPECT_EQ(nextReadSize, expected) << int(byte);
    }
}

} // namespace
