#include "deckctrl/TessarayDeckCtrlRS422Listener.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "PtyPair.h"
#include "FakeAmpCmdHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes withChecksum(Bytes bytes)
{
    bytes.push_back(uint8_t(std::accumulate(bytes.begin(), bytes.end(), 0u)));
    return bytes;
}

const Bytes kAckReply = {0x10, 0x01};

// A listener on one end of a pseudo-terminal pair, whose handler answers every command with
// `reply`. The deck is a dummy address the listener only hands to the factory.
struct ListenerOnLine {
    explicit ListenerOnLine(Bytes reply = kAckReply)
        : handled(std::move(reply))
        , listener(deck(), line.path(), handled.factory())
    {
    }
    static TessarayAmpDevice* deck()
    {
        static int dummy = 0;
        return reinterpret_cast<TessarayAmpDevice*>(&dummy);
    }

    PtyPair line;
    FakeAmpCommandLog handled;
    TessarayDeckCtrlRS422Listener listener;
};

struct LineCase {
    const char* name;
    Bytes sent;
    Bytes reply; // what the handler answers
    Bytes answered; // what comes back on the line
    std::vector<FakeAmpCommand> calls;
};

TEST(RS422ListenerTest, AnswersCommandsOnTheLine)
{
    const Bytes play = {0x20, 0x01, 0x21};
    const LineCase cases[] = {
        {"play", play, kAckReply, {0x10, 0x01, 0x11}, {{0x2001, 0, {}}}},
        {"reply of the handler", withChecksum({0x00, 0x11}), {0x12, 0x11, 0x20, 0x00}, {0x12, 0x11, 0x20, 0x00, 0x43},
         {{0x0011, 0, {}}}},
        {"bad checksum", {0x20, 0x01, 0x22}, kAckReply, {0x11, 0x12, 0x04, 0x27}, {}},
        {"two-byte count", withChecksum({0xAA, 0x06, 0x00, 0x03, 'A', 'B', 'C'}), kAckReply, {0x10, 0x01, 0x11},
         {{0xAA06, 3, {'A', 'B', 'C'}}}},
        {"garbage before a command", {0xFF, 0xFF, 0x00, 0x20, 0x01, 0x21}, kAckReply, {0x10, 0x01, 0x11},
         {{0x2001, 0, {}}}},
        // A key the handler serves over TCP but the serial line does not take: no answer.
        {"key outside the table", {0x80, 0x10, 0x20, 0x01, 0x21}, kAckReply, {0x10, 0x01, 0x11}, {{0x2001, 0, {}}}},
    };
    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.name);
        ListenerOnLine on(row.reply);
        ASSERT_EQ(on.listener.start(), TSY_OK);
        ASSERT_TRUE(on.line.send(row.sent));
        EXPECT_EQ(on.line.receive(row.answered.size()), row.answered);
        EXPECT_TRUE(on.line.quiet());
        std::vector<FakeAmpCommand> expected = row.calls;
        for (FakeAmpCommand& call : expected)
            call.device = ListenerOnLine::deck();
        EXPECT_EQ(on.handled.commands(), expected);
        EXPECT_EQ(on.handled.handlersMadeFor(), std::vector<TessarayAmpDevice*>{ListenerOnLine::deck()});
        on.listener.stop(true);
    }
}

// Input the line cannot take is answered once, logged once, and costs the controller nothing
// more: the next good command gets its answer. A frame the line leaves unfinished gets the
// NAK with the time-out bit once the line goes quiet; a run of bytes that are no command (each
// FF starts a frame anew and the last is left unfinished), written at once, is one burst.
TEST(RS422ListenerTest, BadInputIsAnsweredOnceAndTheNextCommandNormally)
{
    struct Row {
        const char* name;
        Bytes sent;
        Bytes answered;
    };
    const Row rows[] = {
        {"cut after CMD1", {0x61}, {0x11, 0x12, 0x80, 0xA3}},
        {"cut in the data", {0x24, 0x31, 0x00, 0x00}, {0x11, 0x12, 0x80, 0xA3}},
        {"cut in a two-byte count", {0xAA, 0x06, 0x00}, {0x11, 0x12, 0x80, 0xA3}},
        {"cut in the data of a two-byte count", {0xAA, 0x06, 0x00, 0x05, 'A', 'B'}, {0x11, 0x12, 0x80, 0xA3}},
        {"bad checksum", {0x20, 0x01, 0x22}, {0x11, 0x12, 0x04, 0x27}},
        {"a burst of bytes that are no command", Bytes(1000, 0xFF), {0x11, 0x12, 0x80, 0xA3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListenerOnLine on;
        ASSERT_EQ(on.listener.start(), TSY_OK);
        LogCapture log;
        ASSERT_TRUE(on.line.send(row.sent));
        EXPECT_EQ(on.line.receive(row.answered.size()), row.answered);
        EXPECT_TRUE(on.line.quiet());
        ASSERT_TRUE(on.line.send({0x20, 0x01, 0x21}));
        EXPECT_EQ(on.line.receive(3), (Bytes{0x10, 0x01, 0x11}));
        EXPECT_TRUE(on.line.quiet());
        on.listener.stop(true);
        EXPECT_EQ(on.handled.commands().size(), 1u);
        const std::string text = log.text();
        size_t complaints = 0;
        for (size_t at = text.find("runCmdProcSM"); at != std::string::npos; at = text.find("runCmdProcSM", at + 1))
            ++complaints;
        EXPECT_EQ(complaints, 1u) << text;
    }
}

TEST(RS422ListenerTest, StartSetsUpTheLineAndLogsIt)
{
    ListenerOnLine on;
    LogCapture log;
    ASSERT_EQ(on.listener.start(), TSY_OK);
    on.listener.stop(true);
    const std::string text = log.text();
    for (const std::string& line : {"TessarayDeckCtrlRS422Listener: Opened serial port " + on.line.path(),
                                    "TessarayDeckCtrlRS422Listener: " + on.line.path() +
                                        " set to 38400,odd,1, byte size = 8",
                                    std::string("TessarayDeckCtrlRS422Listener: Started listener thread"),
                                    "TessarayDeckCtrlRS422Listener: Closing serial port " + on.line.path()})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
}

// A reply whose bytes with the checksum do not fit one write's 16-bit length goes out as the
// NAK, never cut short.
TEST(RS422ListenerTest, RepliesTooLongForTheLineAreRefused)
{
    struct Row {
        size_t replySize;
        bool refused;
    };
    for (const Row row : {Row{65534, false}, Row{65535, true}, Row{70000, true}}) {
        SCOPED_TRACE(row.replySize);
        Bytes reply(row.replySize);
        for (size_t i = 0; i < reply.size(); ++i)
            reply[i] = uint8_t(i * 13 + 1);
        const Bytes answered = row.refused ? Bytes{0x11, 0x12, 0x01, 0x24} : withChecksum(reply);
        ListenerOnLine on(reply);
        ASSERT_EQ(on.listener.start(), TSY_OK);
        LogCapture log;
        ASSERT_TRUE(on.line.send({0x20, 0x01, 0x21}));
        EXPECT_EQ(on.line.receive(answered.size()), answered);
        EXPECT_TRUE(on.line.quiet());
        on.listener.stop(true);
        EXPECT_EQ(log.text().find("is too long for the line, sending NAK") != std::string::npos, row.refused);
    }
}

TEST(RS422ListenerTest, StartFailsWithoutALineAndStopSaysSo)
{
    TempFolder folder;
    writeFileBytes(folder / "plain", {0x00});
    struct Row {
        std::string path;
        const char* logged;
    };
    const Row rows[] = {
        {folder / "missing", "TessarayDeckCtrlRS422Listener: Failed to open serial port, error = 0x00000002"},
        {folder / "plain", "TessarayDeckCtrlRS422Listener: Failed to open serial port, error = 0x00000019"},
    };
    FakeAmpCommandLog unused;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        TessarayDeckCtrlRS422Listener listener(ListenerOnLine::deck(), row.path, unused.factory());
        LogCapture log;
        EXPECT_EQ(listener.start(), TSY_E_FAIL);
        listener.stop(true);
        const std::string text = log.text();
        EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        EXPECT_EQ(text.find("Started listener thread"), std::string::npos);
        EXPECT_NE(text.find("TessarayDeckCtrlRS422Listener: Failed to close serial port, error = 0x00000009"),
                  std::string::npos)
            << text;
    }
}

// Stop ends the reader however it waits: on a quiet line, on a hung-up line, or in a reply
// that the peer never takes. The listener then starts again on the same line.
TEST(RS422ListenerTest, StopEndsTheReaderWhereverItWaits)
{
    {
        ListenerOnLine on;
        ASSERT_EQ(on.listener.start(), TSY_OK);
        EXPECT_EQ(on.listener.start(), TSY_E_FAIL); // running already
        on.listener.stop(true);
        ASSERT_EQ(on.listener.start(), TSY_OK);
        ASSERT_TRUE(on.line.send({0x20, 0x01, 0x21}));
        EXPECT_EQ(on.line.receive(3), (Bytes{0x10, 0x01, 0x11}));
        on.listener.stop(true);
    }
    {
        ListenerOnLine on;
        ASSERT_EQ(on.listener.start(), TSY_OK);
        on.line.closePeer();
        on.listener.stop(true);
    }
    {
        ListenerOnLine on(Bytes(60000, 0x55));
        ASSERT_EQ(on.listener.start(), TSY_OK);
        ASSERT_TRUE(on.line.send({0x20, 0x01, 0x21}));
        on.listener.stop(true);
    }
}

} // namespace
