// The deck-command handler's control commands: the bytes of a command in, the reply and the
// deck operations out; refusals of data that does not fit; the jog rate; the command log.
#include "AmpHandlerBench.h"

#include "../support/LogCapture.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandRow {
    const char* what;
    Bytes command;
    Bytes reply;
    Calls calls;
    const char* logged = nullptr; // a line the command always logs
};

void expectRows(const std::vector<CommandRow>& rows)
{
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.what);
        AmpHandlerBench bench;
        bench.device.currentTime = TessarayTimecode(10, 20, 30, 12, false, 30);
        bench.device.remoteInPoint = TessarayTimecode(1, 2, 3, 4, false, 30);
        bench.device.remoteOutPoint = TessarayTimecode(5, 6, 7, 8, true, 30);
        LogCapture log;
        EXPECT_EQ(bench.send(row.command), row.reply);
        EXPECT_EQ(bench.device.calls, row.calls);
        EXPECT_EQ(bench.device.received, 1);
        const std::string text = log.text();
        if (row.logged) {
            EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        }
    }
}

TEST(AmpCmdHandler, ControlCommandsCallTheDeckAndAreAcknowledged)
{
    expectRows({
        {"PLAY", {0x20, 0x01}, kAck, {"play"}},
        {"STOP", {0x20, 0x00}, kAck, {"stop"}},
        {"RECORD", {0x20, 0x02}, kAck, {"record"}},
        {"STANDBY OFF", {0x20, 0x04}, kAck, {"setStandby(false)"}},
        {"STANDBY ON", {0x20, 0x05}, kAck, {"setStandby(true)"}},
        {"pause record", {0x20, 0x06}, kAck, {"pauseRecord"}},
        {"EJECT", {0x20, 0x0F}, kAck, {"eject"}},
        {"FAST FORWARD", {0x20, 0x10}, kAck, {"fastForward"}},
        {"REWIND", {0x20, 0x20}, kAck, {"rewind"}},
        {"PREROLL", {0x20, 0x30}, kAck, {"preroll"}},
        {"AUTO EDIT", {0x20, 0x42}, kAck, {"autoEdit"}, "[AMP cmd handler] Cmd = 20_42_AUTO_EDIT"},
        {"EDIT OFF", {0x20, 0x64}, kAck, {"editOff"}},
        {"EDIT ON", {0x20, 0x65}, kAck, {"editOn"}},
        {"VARIABLE FORWARD, one speed byte", {0x21, 0x12, 0x40}, kAck, {"variableForward(64, 0)"}},
        {"VARIABLE FORWARD, two", {0x22, 0x12, 0x40, 0x11}, kAck, {"variableForward(64, 17)"}},
        {"SHUTTLE FORWARD", {0x21, 0x13, 0x30}, kAck, {"shuttleForward(48, 0)"}},
        {"VARIABLE REVERSE", {0x22, 0x22, 0x40, 0x11}, kAck, {"variableReverse(64, 17)"}},
        {"SHUTTLE REVERSE", {0x22, 0x23, 0x01, 0x02}, kAck, {"shuttleReverse(1, 2)"}},
        {"JOG FORWARD steps", {0x24, 0x11, 0x00, 0x01, 0x00, 0x02}, kAck, {"jogForwardSteps(65538)"}},
        {"FRAME STEP FORWARD", {0x20, 0x14}, kAck, {"frameStep(forward)"}},
        {"FRAME STEP REVERSE", {0x20, 0x24}, kAck, {"frameStep(reverse)"}},
        {"JOG REVERSE steps", {0x24, 0x21, 0x00, 0x00, 0x00, 0x05}, kAck, {"jogReverseSteps(5)"}},
        {"STOP at", {0x24, 0x00, 0x57, 0x56, 0x34, 0x12}, kAck, {"stopAtTimecode(12:34:56:17 drop)"}},
        {"PLAY at", {0x24, 0x01, 0x05, 0x04, 0x03, 0x02}, kAck, {"playAtTimecode(02:03:04:05)"}},
        {"RECORD at", {0x24, 0x02, 0x05, 0x04, 0x03, 0x02}, kAck, {"recordAtTimecode(02:03:04:05)"}},
        {"CUE UP WITH DATA", {0x24, 0x31, 0x05, 0x04, 0x03, 0x02}, kAck, {"cueUpWithData(02:03:04:05)"}},
        {"CUE UP WITH DATA, no position", {0x24, 0x31, 0xFF, 0xFF, 0xFF, 0xFF}, kAck, {"clearInOutPoints"}},
        {"CUE UP WITH DATA, one FF", {0x24, 0x31, 0x00, 0x00, 0xFF, 0x00}, kAck, {"clearInOutPoints"}},
        {"IN ENTRY", {0x40, 0x10}, kAck, {"getTimecode(0)", "inPreset(10:20:30:12)"}},
        {"OUT ENTRY", {0x40, 0x11}, kAck, {"getTimecode(0)", "outPreset(10:20:30:12)"}},
        {"IN FLAG RESET", {0x40, 0x20}, kAck, {"inFlagReset"}},
        {"OUT FLAG RESET", {0x40, 0x21}, kAck, {"outFlagReset"}},
        {"IN FLAG RECALL", {0x40, 0x24}, kAck, {"clearStatusBits(3, 1)"}},
        {"AUDIO IN FLAG RECALL", {0x40, 0x26}, kAck, {"clearStatusBits(3, 1)"}},
        {"OUT FLAG RECALL", {0x40, 0x25}, kAck, {"clearStatusBits(3, 2)"}},
        {"AUDIO OUT FLAG RECALL", {0x40, 0x27}, kAck, {"clearStatusBits(3, 2)"}},
        {"AUTO MODE OFF", {0x40, 0x40}, kAck, {"setAutoMode(false)"}},
        {"AUTO MODE ON", {0x40, 0x41}, kAck, {"setAutoMode(true)"}},
        {"EDIT PRESET, one byte", {0x41, 0x30, 0x11}, kAck, {"editPreset(17)"}},
        {"EDIT PRESET, three", {0x43, 0x30, 0x11, 0x00, 0x33}, kAck, {"editPreset(17, 0, 51)"}},
        {"SET LOOP PLAY MODE", {0x41, 0x42, 0x02}, kAck, {"setLoopPlayMode(2)"}},
        {"IN PRESET", {0x44, 0x14, 0x05, 0x04, 0x03, 0x02}, kAck, {"inPreset(02:03:04:05)"},
         "[AMP cmd handler] Cmd = 44_14_IN_PRESET, tc=02:03:04:05"},
        {"OUT PRESET", {0x44, 0x15, 0x45, 0x04, 0x03, 0x02}, kAck, {"outPreset(02:03:04:05 drop)"},
         "[AMP cmd handler] Cmd = 44_15_OUT_PRESET, tc=02:03:04;05"},
        {"PREROLL TIME PRESET", {0x44, 0x31, 0x00, 0x10, 0x00, 0x00}, kAck, {"prerollTimePreset(00:00:10:00)"},
         "AMPCMD_44_31_PREROLL_TIME_PRESET: preroll value = 00:00:10:00"},
        {"remote IN preset", {0x80, 0x10, 0x05, 0x04, 0x03, 0x02}, kAck, {"setRemoteInPreset(02:03:04:05)"},
         "AMPCMD_80_10_SET_REMOTE_IN_PRESET: value = 02:03:04:05"},
        {"remote OUT preset", {0x80, 0x11, 0x05, 0x04, 0x03, 0x02}, kAck, {"setRemoteOutPreset(02:03:04:05)"},
         "AMPCMD_80_11_SET_REMOTE_OUT_PRESET: value = 02:03:04:05"},
        {"remote IN flag reset", {0x80, 0x12}, kAck, {"remoteInFlagReset"}},
        {"remote OUT flag reset", {0x80, 0x13}, kAck, {"remoteOutFlagReset"}},
        {"remote auto status off", {0x80, 0x16}, kAck, {"clearRemoteAutoStatus"}},
        {"remote auto status on", {0x80, 0x17}, kAck, {"setRemoteAutoStatus"}},
        {"GET STILL IMAGE", {0xA2, 0x10}, kAck, {"getStillImage"}},
    });
}

TEST(AmpCmdHandler, DataRepliesComeFromTheDeck)
{
    expectRows({
        {"DEVICE TYPE REQUEST", {0x00, 0x11}, {0x12, 0x11, 0x20, 0xA1}, {}},
        {"remote IN point", {0x80, 0x14}, {0x74, 0x15, 0x04, 0x03, 0x02, 0x01}, {}},
        {"remote OUT point", {0x80, 0x15}, {0x74, 0x16, 0x48, 0x07, 0x06, 0x05}, {}},
    });
}

// Every key without an effect, named or not, is acknowledged and leaves the deck alone.
TEST(AmpCmdHandler, OtherKeysAreOnlyAcknowledged)
{
    expectRows({
        {"LOCAL DISABLE", {0x00, 0x0C}, kAck, {}},
        {"PREVIEW", {0x20, 0x40}, kAck, {}},
        {"TENSION RELEASE", {0x20, 0x52}, kAck, {}},
        {"TIMECODE MODE PRESET", {0x41, 0x36, 0x01}, kAck, {}},
        {"USER BITS PRESET", {0x44, 0x05, 0x01, 0x02, 0x03, 0x04}, kAck, {}},
        {"AUDIO IN PRESET", {0x44, 0x16, 0x05, 0x04, 0x03, 0x02}, kAck, {}},
        {"VITC BYPASS", {0x41, 0x60, 0x00}, kAck, {}},
        {"STATE CHANGE LATENCY REQUEST", {0x60, 0x0B}, kAck, {}},
        {"RECORD CUE UP WITH DATA", {0xA0, 0x02}, kAck, {}},
        {"LIST NEXT ID", {0xA0, 0x15}, kAck, {}},
        {"a key no table knows", {0x20, 0x99}, kAck, {}},
        {"another", {0x7E, 0x7E, 0x01, 0x02}, kAck, {}},
    });
}

// A command nothing carries out is refused with a log line: the cue forms without a timecode,
// and what the deck keeps no record of.
TEST(AmpCmdHandler, CommandsNothingCarriesOutAreRefused)
{
    expectRows({
        {"ERASE ID", {0xA8, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}, kNak, {},
         "Amp cmd handler: [a8.10] not carried out: the deck keeps no such record"},
        {"ID STATUS REQUEST", {0xAA, 0x18, 0x00, 0x00}, kNak, {}, "Amp cmd handler: [aa.18] not carried out"},
        {"TOTAL AVAILABLE STORAGE REQUEST", {0xA0, 0x1C}, kNak, {}, "Amp cmd handler: [a0.1c] not carried out"},
        {"DEVICE ID REQUEST", {0xA0, 0x21}, kNak, {}, "Amp cmd handler: [a0.21] not carried out"},
        {"CUE UP WITH DATA without a timecode", {0x20, 0x31}, kNak, {},
         "Amp cmd handler: [20.31] not carried out: the cue carries no four-byte timecode"},
        {"CUE UP WITH DATA, eight bytes", {0x28, 0x31, 0, 0, 0, 1, 0, 0, 0, 0}, kNak, {},
         "Amp cmd handler: [28.31] not carried out"},
        {"CUE UP WITH DATA, twelve bytes", {0x2C, 0x31, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, kNak, {},
         "Amp cmd handler: [2c.31] not carried out"},
    });
}

// A command whose data does not fit is refused before the deck hears of it.
TEST(AmpCmdHandler, DataOfTheWrongCountIsRefused)
{
    expectRows({
        {"STOP at, three bytes", {0x24, 0x00, 0x05, 0x04, 0x03}, kNak, {},
         "Amp cmd handler: [24.00] cannot parse timecode"},
        {"PLAY at, none", {0x24, 0x01}, kNak, {}, "Amp cmd handler: [24.01] cannot parse timecode"},
        {"RECORD at, five", {0x24, 0x02, 1, 2, 3, 4, 5}, kNak, {}, "Amp cmd handler: [24.02] cannot parse timecode"},
        {"IN PRESET, five", {0x44, 0x14, 1, 2, 3, 4, 5}, kNak, {}, "Amp cmd handler: [44.14] cannot parse timecode"},
        {"OUT PRESET, two", {0x44, 0x15, 1, 2}, kNak, {}, "Amp cmd handler: [44.15] cannot parse timecode"},
        {"PREROLL TIME PRESET, one", {0x44, 0x31, 1}, kNak, {}, "Amp cmd handler: [44.31] cannot parse timecode"},
        {"remote IN preset, three", {0x80, 0x10, 0x05, 0x04, 0x03}, kNak, {},
         "Amp cmd handler: [80.10] cannot parse timecode"},
        {"remote OUT preset, six", {0x80, 0x11, 1, 2, 3, 4, 5, 6}, kNak, {},
         "Amp cmd handler: [80.11] cannot parse timecode"},
        {"CUE UP WITH DATA, two FF", {0x24, 0x31, 0xFF, 0xFF}, kNak, {},
         "Amp cmd handler: [24.31] cannot parse timecode"},
        {"SET LOOP PLAY MODE, none", {0x41, 0x42}, kNak, {}},
        {"SET LOOP PLAY MODE, two", {0x41, 0x42, 0x01, 0x02}, kNak, {}},
        {"JOG FORWARD steps, three", {0x24, 0x11, 0x00, 0x01, 0x00}, kNak, {}},
        {"JOG REVERSE steps, five", {0x24, 0x21, 0, 0, 0, 1, 0}, kNak, {}},
    });
}

// A transport command the deck refuses at once, as it cannot act in the channel's state, gets
// the NAK, never the ACK.
TEST(AmpCmdHandler, CommandsTheDeckRefusesGetTheNak)
{
    const struct {
        const char* what;
        Bytes command;
    } rows[] = {
        {"PLAY", {0x20, 0x01}},
        {"CUE UP WITH DATA", {0x24, 0x31, 0x00, 0x00, 0x00, 0x01}},
        {"FAST FORWARD", {0x20, 0x10}},
        {"REWIND", {0x20, 0x20}},
        {"JOG FORWARD", {0x21, 0x11, 0x40}},
        {"SHUTTLE REVERSE", {0x21, 0x23, 0x40}},
        {"VARIABLE FORWARD", {0x22, 0x12, 0x40, 0x10}},
        {"JOG FORWARD steps", {0x24, 0x11, 0, 0, 0, 5}},
        {"FRAME STEP", {0x20, 0x14}},
        {"PLAY at", {0x24, 0x01, 0, 0, 0, 1}},
    };
    for (const auto& row : rows) {
        AmpHandlerBench bench;
        bench.now += 10000; // past the jog rate
        bench.device.callResult = -9;
        EXPECT_EQ(bench.send(row.command), kNak) << row.what;
        EXPECT_EQ(bench.device.calls.size(), 1u) << row.what;
    }
}

// Jogs go to the deck at most the channel's jog sensitivity a second: one that comes within
// 1000 / sensitivity ms of the last one the deck took is acknowledged and dropped. Both
// directions share the count. The first jog of a handler, and one after a jog the deck refused,
// go to the deck, so that a jog it cannot carry out is answered with the NAK.
TEST(AmpCmdHandler, JogsAreThinnedToTheJogSensitivity)
{
    struct Jog {
        uint32_t at;
        Bytes command;
        bool sent;
        bool refused = false;
    };
    const struct {
        const char* what;
        int sensitivity;
        uint32_t start;
        std::vector<Jog> jogs;
    } rows[] = {
        {"25 a second: more than 40 ms apart", 25, 1000,
         {{1030, {0x21, 0x11, 0x01}, true},
          {1060, {0x21, 0x11, 0x01}, false},
          {1071, {0x21, 0x11, 0x01}, true},
          {1111, {0x21, 0x21, 0x01}, false},
          {1112, {0x21, 0x21, 0x01}, true}}},
        {"the clock wraps at 32 bits: 200 ms apart", 5, 0xFFFFFFF0u,
         {{0xFFFFFFF0u, {0x21, 0x11, 0x01}, true},
          {0x000000B8u, {0x21, 0x11, 0x01}, false},
          {0x000000B9u, {0x21, 0x11, 0x01}, true}}},
        {"a refused jog thins nothing", 25, 1000,
         {{1000, {0x21, 0x11, 0x01}, true, true},
          {1010, {0x21, 0x11, 0x01}, true, true},
          {1020, {0x21, 0x11, 0x01}, true},
          {1030, {0x21, 0x11, 0x01}, false}}},
        {"a sensitivity of 0 sets no rate", 0, 1000,
         {{1000, {0x21, 0x11, 0x01}, true}, {1000, {0x21, 0x21, 0x01}, true}}},
        {"nor does a negative one", -3, 1000, {{1000, {0x21, 0x11, 0x01}, true}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AmpHandlerBench bench;
        bench.now = row.start;
        TessarayAmpCmdHandlerImpl handler(bench.device, [&] { return bench.now; });
        bench.device.jogSensitivity = row.sensitivity;
        for (const Jog& jog : row.jogs) {
            bench.now = jog.at;
            bench.device.calls.clear();
            bench.device.callResult = jog.refused ? -9 : 0;
            Bytes reply;
            const Bytes data(jog.command.begin() + 2, jog.command.end());
            handler.handleCommand(jog.command[0] << 8 | jog.command[1], data.size(), data.data(), reply);
            EXPECT_EQ(reply, jog.refused ? kNak : kAck) << jog.at;
            EXPECT_EQ(bench.device.calls.size(), jog.sent ? 1u : 0u) << jog.at;
        }
    }
}

TEST(AmpCmdHandler, JogSpeedsAreTheFirstByteAndTheSecondOfTwo)
{
    AmpHandlerBench bench;
    bench.device.jogSensitivity = 0;
    EXPECT_EQ(bench.send({0x21, 0x11, 0x05}), kAck);
    EXPECT_EQ(bench.send({0x22, 0x11, 0x05, 0x07}), kAck);
    EXPECT_EQ(bench.send({0x22, 0x21, 0x09, 0x03}), kAck);
    EXPECT_EQ(bench.send({0x21, 0x21, 0x02}), kAck);
    EXPECT_EQ(bench.device.calls,
              (Calls{"jogForward(5, 0)", "jogForward(5, 7)", "jogReverse(9, 3)", "jogReverse(2, 0)"}));
}

// The text between the logger's prefix and the end of the first line holding `start`.
std::string lineFrom(const std::string& text, const std::string& start)
{
    const size_t at = text.find(start);
    if (at == std::string::npos)
        return {};
    return text.substr(at, text.find('\n', at) - at);
}

TEST(AmpCmdHandler, TheLogShowsTheCommandItsNameAndDataAndTheReply)
{
    AmpHandlerBench bench;
    prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, true);
    bench.device.channel = 2;
    const struct {
        Bytes command;
        const char* commandLine;
        const char* replyLine;
    } rows[] = {
        {{0x20, 0x01}, "DECKCTRL[2]: CMD=20.01 [PLAY] \n", "DECKCTRL[2]: RESP=0x1001\n"},
        {{0x44, 0x14, 0x05, 0x04, 0x03, 0x02}, "DECKCTRL[2]: CMD=44.14 [IN_PRESET]  DATA=0x05040302\n",
         "DECKCTRL[2]: RESP=0x1001\n"},
        {{0x20, 0x99}, "DECKCTRL[2]: CMD=20.99 [UNKNOWN CMD] \n", "DECKCTRL[2]: RESP=0x1001\n"},
        {{0x20, 0x06}, "DECKCTRL[2]: CMD=20.06 [UNKNOWN CMD] \n", "DECKCTRL[2]: RESP=0x1001\n"},
        {{0x24, 0x00, 0x01}, "DECKCTRL[2]: CMD=24.00 [STOP]  DATA=0x01\n", "DECKCTRL[2]: RESP=0x111201\n"},
        {{0x61, 0x20, 0x01}, "DECKCTRL[2]: CMD=61.20 [STATUS_SENSE]  DATA=0x01\n", "DECKCTRL[2]: RESP=0x712000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.commandLine);
        LogCapture log;
        bench.send(row.command);
        const std::string text = log.text();
        EXPECT_NE(text.find(row.commandLine), std::string::npos) << text;
        EXPECT_NE(text.find(row.replyLine), std::string::npos) << text;
    }
}

TEST(AmpCmdHandler, TheReplyLineIsCutTo100Characters)
{
    AmpHandlerBench bench;
    prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, true);
    bench.device.loadedName = std::string(300, 'x');
    LogCapture log;
    EXPECT_EQ(bench.send({0xA0, 0x16}).size(), 306u);
    const std::string line = lineFrom(log.text(), "DECKCTRL[0]: RESP=0x");
    EXPECT_EQ(line.size(), 100u);
    EXPECT_EQ(line.substr(0, 40), "DECKCTRL[0]: RESP=0x8216012e012c78787878");
}

// "deckctrl_log2" logs control commands but thumbnails, read at every command; "deckctrl_log"
// logs everything. Both off, nothing is logged.
TEST(AmpCmdHandler, TheSecondSwitchLogsControlCommandsButThumbnails)
{
    AmpHandlerBench bench;
    const struct {
        Bytes command;
        bool log2;
        bool logged;
    } rows[] = {
        {{0x20, 0x01}, true, true},
        {{0xA2, 0x09}, true, false},
        {{0x61, 0x20, 0x01}, true, false},
        {{0x60, 0x3E}, true, false},
        {{0x20, 0x01}, false, false},
        {{0x61, 0x20, 0x01}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.command[0] << 8 | row.command[1]));
        writePrefsInt("deckctrl_log2", row.log2 ? 1 : 0);
        LogCapture log;
        bench.send(row.command);
        EXPECT_EQ(log.text().find("DECKCTRL[0]: CMD=") != std::string::npos, row.logged);
    }
}

} // namespace
