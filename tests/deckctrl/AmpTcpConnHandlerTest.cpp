// The text frames of one AMP connection: binding to a channel, commands as hexadecimal text and
// their replies, and the refusals that end the connection. Every session is read twice, in one
// chunk and a character at a time, and must give the same replies and commands both ways.
#include "deckctrl/TessarayDeckCtrlTcpConnHandler.h"

#include "DeckReplyBytes.h"
#include "FakeAmpCmdHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


// A command the fake handler is expected to receive. The decks are made anew for each pass, so a
// row can give just an index, which the test turns into a pointer.
struct Command {
    size_t deck;
    int key;
    uint64_t byteCount;
    Bytes data;
};

// What is left of a session once its connection is gone. `ended` means that receive failed; a STOP
// sets `stopRequested` without ending the session by itself.
struct Outcome {
    std::string replies;
    bool ended = false;
    bool stopRequested = false;
    std::vector<FakeAmpCommand> commands;
    // The decks that handlers were made for, in order: one after a successful CRAT, none when the
    // CRAT is refused.
    std::vector<TessarayAmpDevice*> madeFor;
};

// Feeds `text` in chunks of `chunkSize` characters, up to the first failure, as the connection's
// thread does.
Outcome session(const std::string& text, size_t chunkSize, const std::vector<TessarayAmpDevice*>& decks,
                const Bytes& reply)
{
    // Declared before the connection, which uses its factory, so that it outlives it.
    FakeAmpCommandLog log(reply);
    Outcome outcome;
    {
        // The text goes straight into receive and the replies come back in a string, so no socket
        // is opened and -1 is passed.
        TessarayDeckCtrlTcpConnHandler connection(-1, decks, log.factory(), nullptr);
        // `chunkSize` must not be 0, or `at` would never advance. substr shortens the last chunk
        // to what is left of the text.
        for (size_t at = 0; at < text.size() && !outcome.ended; at += chunkSize) {
            const std::string chunk = text.substr(at, chunkSize);
            // The same string is passed for each chunk, so receive has to append its replies: a
            // session cut into single characters must end with the full text.
            outcome.ended = tsyFailed(connection.receive(chunk.data(), chunk.size(), outcome.replies));
        }
        outcome.stopRequested = connection.stopRequested();
    }
    outcome.commands = log.commands();
    outcome.madeFor = log.handlersMadeFor();
    return outcome;
}

// A frame is a word of four letters, a length of four decimal digits, that many characters of data
// and a line end. Here the length is 0001 and the data is "1".
const std::string kBind = "CRAT00011\n";

// The low nibble of a command's first byte counts its data bytes: 21a1ff is key 0x21A1 with one
// byte, 0xFF, while 200121 has none and its 21 is dropped. A2140002ABCD carries its count, 0002,
// after the key. A frame that cannot be read gets 2222 and ends the session, but a command short
// of data gets 111201 and the next frame is still served.
TEST(AmpTcpConnHandler, SessionsGiveTheirRepliesHoweverTheTextIsCut)
{
    const struct {
        const char* name;
        std::string text;
        size_t decks;
        // What the fake handler answers to a command. It is sent as hexadecimal text without a
        // line end, unlike the replies to CRAT and STOP, which have one.
        Bytes reply;
        std::string replies;
        bool ended;
        std::vector<Command> commands;
        // Indexes into the decks, counted from 0, while channels count from 1: "Ch 3" expects
        // index 2.
        std::vector<size_t> madeFor;
    } rows[] = {
        {"CRAT 1 binds channel 1", kBind, 2, kAck, "1001\n", false, {}, {0}},
        {"CRAT without data binds channel 1", "CRAT0000\n", 2, kAck, "1001\n", false, {}, {0}},
        {"CRAT with port Ch 3", "CRAT0007200Ch 3\n", 3, kAck, "1001\n", false, {}, {2}},
        {"Ch 3 with two channels", "CRAT0007200Ch 3\n", 2, kAck, "2222\n", true, {}, {}},
        {"Ch 0", "CRAT0007200Ch 0\n", 2, kAck, "2222\n", true, {}, {}},
        {"port name missing", "CRAT0003200\n", 2, kAck, "2222\n", true, {}, {}},
        {"no deck at all", kBind, 0, kAck, "2222\n", true, {}, {}},
        {"CMDS before CRAT", "CMDS00042001\n", 1, kAck, "2222\n", true, {}, {}},
        {"PLAY, CR CR LF", kBind + "CMDS00042001\r\r\n", 1, kAck, "1001\n1001", false, {{0, 0x2001, 0, {}}}, {0}},
        {"reply in upper-case hex", kBind + "CMDS00042001\n", 1, {0xAB, 0x0C, 0x7F}, "1001\nAB0C7F", false,
         {{0, 0x2001, 0, {}}}, {0}},
        {"lower-case digits, one data byte", kBind + "CMDS000621a1ff\n", 1, kAck, "1001\n1001", false,
         {{0, 0x21A1, 1, {0xFF}}}, {0}},
        {"a checksum after the data is left out", kBind + "CMDS0006200121\n", 1, kAck, "1001\n1001", false,
         {{0, 0x2001, 0, {}}}, {0}},
        {"two-byte count", kBind + "CMDS0012A2140002ABCD\n", 1, kAck, "1001\n1001", false,
         {{0, 0xA214, 2, {0xAB, 0xCD}}}, {0}},
        {"odd digit count", kBind + "CMDS0003200\n", 1, kAck, "1001\n2222\n", true, {}, {0}},
        {"not a digit", kBind + "CMDS000420G1\n", 1, kAck, "1001\n2222\n", true, {}, {0}},
        {"negative length, no reply", kBind + "CMDS-001\n", 1, kAck, "1001\n", true, {}, {0}},
        // Commands whose bytes are not all there are answered with a NAK; the connection goes on.
        {"count beyond the data, then PLAY", kBind + "CMDS00044414\nCMDS00042001\n", 1, kAck, "1001\n1112011001",
         false, {{0, 0x2001, 0, {}}}, {0}},
        {"two-byte count beyond the data", kBind + "CMDS0012A2140003ABCD\n", 1, kAck, "1001\n111201", false, {},
         {0}},
        {"two-byte count missing", kBind + "CMDS0004A214\n", 1, kAck, "1001\n111201", false, {}, {0}},
        {"one byte", kBind + "CMDS000220\n", 1, kAck, "1001\n111201", false, {}, {0}},
        {"no byte", kBind + "CMDS0000\n", 1, kAck, "1001\n111201", false, {}, {0}},
        {"STOP", kBind + "STOP0000\n", 1, kAck, "1001\n1001\n", false, {}, {0}},
        {"CMDS after STOP", kBind + "STOP0000\nCMDS00042001\n", 1, kAck, "1001\n1001\n2222\n", true, {}, {0}},
        {"CRAT again", kBind + kBind, 2, kAck, "1001\n2222\n", true, {}, {0}},
        {"unknown word", kBind + "PING0000\n", 1, kAck, "1001\n2222\n", true, {}, {0}},
    };
    for (const auto& row : rows) {
        for (const size_t chunkSize : {row.text.size(), size_t{1}}) {
            SCOPED_TRACE(std::string(row.name) + (chunkSize == 1 ? ", a character at a time" : ", in one chunk"));
            std::vector<char> storage;
            // Made anew for each pass. Commands and handlers are compared by deck pointer, so the
            // expected lists below must be built from these same decks.
            const auto decks = fakeDecks(storage, row.decks);
            const Outcome outcome = session(row.text, chunkSize, decks, row.reply);
            EXPECT_EQ(outcome.replies, row.replies);
            EXPECT_EQ(outcome.ended, row.ended);
            std::vector<FakeAmpCommand> commands;
            for (const Command& command : row.commands)
                commands.push_back({command.key, command.byteCount, command.data, decks[command.deck]});
            EXPECT_EQ(outcome.commands, commands);
            std::vector<TessarayAmpDevice*> madeFor;
            for (const size_t deck : row.madeFor)
                madeFor.push_back(decks[deck]);
            EXPECT_EQ(outcome.madeFor, madeFor);
            // Holds for the row with a CMDS after STOP too: the refusal ends the session, but the
            // request to stop remains.
            EXPECT_EQ(outcome.stopRequested, row.text.find("STOP") != std::string::npos);
        }
    }
}

} // namespace
