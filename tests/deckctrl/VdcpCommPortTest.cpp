#include "deckctrl/TessarayVdcpSlaveCommPort.h"

#include "../support/LogCapture.h"
#include "VdcpFakes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {


VdcpBytes vdcpOpenFrame(uint8_t port, uint8_t lock = 0x00) { return vdcpFrame({0x30, 0x01, port, lock}); }
VdcpBytes vdcpSelectFrame(uint8_t port) { return vdcpFrame({0x20, 0x22, port}); }
VdcpBytes vdcpCloseFrame(uint8_t port) { return vdcpFrame({0x20, 0x21, port}); }
VdcpBytes vdcpOpenReply(uint8_t result) { return vdcpFrame({0x30, 0x81, result}); }

// A body of CMD1, CMD2, the bytes and then more bytes.
VdcpBytes vdcpBody(VdcpBytes head, const VdcpBytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The command as the tests compare it: key, then each field the flags say it carries.
std::string describeVdcpCmd(const VdcpPortCmd& command)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X", unsigned(command.key));
    std::string describeVdcpCmdd = text;
    if (command.flags & VdcpPortCmd::kIdSet)
        describeVdcpCmdd += " id " + command.id;
    if (command.flags & VdcpPortCmd::kStartTcSet)
        describeVdcpCmdd += " start " + command.startTc.toString();
    if (command.flags & VdcpPortCmd::kDurationTcSet)
        describeVdcpCmdd += " dur " + command.durationTc.toString();
    if (command.flags & VdcpPortCmd::kJogFramesSet)
        describeVdcpCmdd += " jog " + std::to_string(command.jogFrames);
    if (command.flags & VdcpPortCmd::kSpeedSet) {
        std::snprintf(text, sizeof text, " speed %g", double(command.speed));
        describeVdcpCmdd += text;
    }
    return describeVdcpCmdd;
}

class VdcpCommPortTest : public ::testing::Test {
protected:
    // Group 0 (state byte, port byte) and the error bytes, which the read clears.
    VdcpBytes statusBytes()
    {
        const VdcpBytes reply = port.exchange(vdcpFrame({0x30, 0x05, 0x05}));
        return VdcpBytes(reply.begin() + 5, reply.end() - 1);
    }
    void openAndSelectPlayPort()
    {
        port.exchange(vdcpOpenFrame(0x01));
        port.exchange(vdcpSelectFrame(0x01));
        statusBytes();
    }
    std::vector<std::string> postedToPlayPort()
    {
        std::vector<std::string> posted;
        for (const VdcpPortCmd& command : portMgr.port(1).posted)
            posted.push_back(describeVdcpCmd(command));
        return posted;
    }

    FakeVdcpPortMgr portMgr;
    WireVdcpCommPort port{&portMgr, nullptr};
};

struct VdcpPortCase {
    const char* name;
    std::vector<VdcpBytes> frames;
    VdcpBytes answered;
    std::vector<std::string> managerCalls;
    std::vector<std::string> playPortCalls; // port 1
    std::vector<std::string> otherPortCalls; // port 2
    uint8_t error0;
};

TEST_F(VdcpCommPortTest, OpensSelectsAndClosesSignalPorts)
{
    const VdcpPortCase cases[] = {
        {"open the first channel's record port", {vdcpOpenFrame(0x81)}, vdcpOpenReply(0x01), {"open -1 unlocked"}, {}, {}, 0},
        {"open twice", {vdcpOpenFrame(0x81), vdcpOpenFrame(0x81)}, vdcpJoined({vdcpOpenReply(0x01), vdcpOpenReply(0x00)}),
         {"open -1 unlocked"}, {}, {}, 0},
        {"open locked", {vdcpOpenFrame(0x01, 0x01)}, vdcpOpenReply(0x01), {"open 1 locked"}, {}, {}, 0},
        // A failed open sets no status bit.
        {"open a port the manager refuses", {vdcpOpenFrame(0x05)}, vdcpOpenReply(0x00), {"open 5 unlocked"}, {}, {}, 0},
        {"open with one data byte", {vdcpFrame({0x30, 0x01, 0x01})}, vdcpFrame({0x30, 0x81}), {}, {}, {}, 0x02},
        {"open port 0", {vdcpOpenFrame(0x00)}, vdcpFrame({0x30, 0x81}), {}, {}, {}, 0x02},
        {"select a port not opened", {vdcpSelectFrame(0x01)}, kVdcpAck, {}, {}, {}, 0x04},
        {"select without data", {vdcpFrame({0x20, 0x22})}, kVdcpAck, {}, {}, {}, 0x04},
        {"select the selected port again", {vdcpOpenFrame(0x01), vdcpSelectFrame(0x01), vdcpSelectFrame(0x01)},
         vdcpJoined({vdcpOpenReply(0x01), kVdcpAck, kVdcpAck}), {"open 1 unlocked"}, {"select 0"}, {}, 0},
        {"select another port", {vdcpOpenFrame(0x01), vdcpOpenFrame(0x02), vdcpSelectFrame(0x01), vdcpSelectFrame(0x02)},
         vdcpJoined({vdcpOpenReply(0x01), vdcpOpenReply(0x01), kVdcpAck, kVdcpAck}), {"open 1 unlocked", "open 2 unlocked"},
         {"select 0", "unselect 0"}, {"select 1"}, 0},
        {"close the selected port", {vdcpOpenFrame(0x01), vdcpSelectFrame(0x01), vdcpCloseFrame(0x01)},
         vdcpJoined({vdcpOpenReply(0x01), kVdcpAck, kVdcpAck}), {"open 1 unlocked", "close 1 0"},
         {"select 0", "unselect 0"}, {}, 0},
        {"close a port not selected", {vdcpOpenFrame(0x01), vdcpCloseFrame(0x01)}, vdcpJoined({vdcpOpenReply(0x01), kVdcpAck}),
         {"open 1 unlocked", "close 1 0"}, {}, {}, 0},
        {"close a port not opened", {vdcpCloseFrame(0x01)}, kVdcpAck, {}, {}, {}, 0x04},
        {"reopen a closed port", {vdcpOpenFrame(0x01), vdcpCloseFrame(0x01), vdcpOpenFrame(0x01)},
         vdcpJoined({vdcpOpenReply(0x01), kVdcpAck, vdcpOpenReply(0x01)}),
         {"open 1 unlocked", "close 1 0", "open 1 unlocked"}, {}, {}, 0},
        {"play before any select", {vdcpFrame({0x10, 0x01})}, kVdcpAck, {}, {}, {}, 0x04},
        {"position request before any select", {vdcpFrame({0x30, 0x06, 0x02})}, vdcpFrame({0x30, 0x86}), {}, {}, {},
         0x04},
    };
    for (const VdcpPortCase& row : cases) {
        SCOPED_TRACE(row.name);
        FakeVdcpPortMgr manager;
        WireVdcpCommPort connection(&manager, nullptr);
        connection.exchange(vdcpFrame({0x30, 0x05, 0x04})); // clears the error bytes
        VdcpBytes answered;
        for (const VdcpBytes& frame : row.frames) {
            const VdcpBytes answer = connection.exchange(frame);
            answered.insert(answered.end(), answer.begin(), answer.end());
        }
        EXPECT_EQ(answered, row.answered);
        EXPECT_EQ(manager.calls, row.managerCalls);
        EXPECT_EQ(manager.port(1).calls, row.playPortCalls);
        EXPECT_EQ(manager.port(2).calls, row.otherPortCalls);
        EXPECT_EQ(connection.exchange(vdcpFrame({0x30, 0x05, 0x04})), vdcpFrame({0x30, 0x85, 0x04, row.error0, 0, 0}));
    }
}

TEST_F(VdcpCommPortTest, TheSelectedPortWritesIntoThisConnectionsStatus)
{
    openAndSelectPlayPort();
    TessarayVdcpPortStatus* status = portMgr.port(1).selectedStatus;
    ASSERT_NE(status, nullptr);
    status->setBits(TessarayVdcpPortStatus::kStateGroup, 0, 0x04, true);
    EXPECT_EQ(statusBytes(), (VdcpBytes{0x05, 0x00, 0x00, 0x00, 0x00}));
}

struct VdcpPostCase {
    const char* name;
    VdcpBytes body;
    std::vector<std::string> posted;
    VdcpBytes status; // state byte, port byte, the three error bytes
};

TEST_F(VdcpCommPortTest, PostsTransportAndCueCommandsToTheSelectedPort)
{
    const std::string clip = "X:\\clips\\take1.mov";
    const VdcpBytes untouched = {0x01, 0x00, 0x00, 0x00, 0x00};
    const VdcpBytes cueing = {0x03, 0x00, 0x00, 0x00, 0x00};
    const VdcpBytes badData = {0x01, 0x00, 0x02, 0x00, 0x00};
    const VdcpBytes idNotRead = {0x01, 0x00, 0x00, 0x01, 0x00};
    const VdcpPostCase cases[] = {
        {"play", {0x10, 0x01}, {"1001"}, untouched},
        // Bit 7 and the low nibble of CMD1 are not part of the key.
        {"play with every bit of CMD1", {0x9F, 0x01}, {"1001"}, untouched},
        {"stop", {0x10, 0x00}, {"1000"}, untouched},
        {"record", {0x10, 0x02}, {"1002"}, untouched},
        {"still", {0x10, 0x04}, {"1004"}, untouched},
        {"step", {0x10, 0x05}, {"1005"}, untouched},
        {"continue", {0x10, 0x06}, {"1006"}, untouched},
        {"jog by a signed byte", {0x10, 0x07, 0xFD}, {"1007 jog -3"}, untouched},
        {"jog by four bytes", {0x10, 0x07, 0xFF, 0xFF, 0xFF, 0x00}, {"1007 jog -256"}, untouched},
        {"jog by two bytes", {0x10, 0x07, 0x01, 0x02}, {}, badData},
        {"jog without data", {0x10, 0x07}, {}, badData},
        {"vari play whole", {0x10, 0x08, 0x02}, {"1008 speed 2"}, untouched},
        {"vari play reverse half", {0x10, 0x08, 0xFF, 0x80, 0x00}, {"1008 speed -0.5"}, untouched},
        {"vari play without data", {0x10, 0x08}, {}, badData},
        {"play cue", vdcpBody({0xA0, 0x24}, vdcpExtendedId("ABC")), {"2024 id ABC"}, cueing},
        {"play cue with a standard ID", {0x20, 0x24, ' ', ' ', ' ', ' ', 'C', 'L', 'I', 'P'}, {"2024 id CLIP"}, cueing},
        {"play cue whose ID is cut short", {0xA0, 0x24, 0x05, 'A', 'B', 'C'}, {}, idNotRead},
        {"play cue without data", {0xA0, 0x24}, {}, idNotRead},
        {"cue with data", vdcpBody({0xA0, 0x25, 0x01, 'X'}, {0x00, 0x10, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00}),
         {"2025 id X start 00:00:10:00 dur 00:00:05:00"}, cueing},
        {"cue with a start only", vdcpBody({0xA0, 0x25, 0x01, 'X'}, {0x00, 0x10, 0x00, 0x00, 0x00}),
         {"2025 id X start 00:00:10:00"}, cueing},
        {"record init", vdcpBody(vdcpBody({0xA0, 0x23}, vdcpExtendedId(clip)), {0x00, 0x00, 0x01, 0x00}),
         {"2023 id " + clip + " start 00:01:00:00"}, untouched},
        {"record init without a duration", vdcpBody({0xA0, 0x23}, vdcpExtendedId(clip)), {"2023 id " + clip}, untouched},
        {"record init without an ID", {0x20, 0x23, 'A'}, {}, idNotRead},
        {"disk preroll", {0x20, 0x43, 0x00}, {}, untouched},
    };
    for (const VdcpPostCase& row : cases) {
        SCOPED_TRACE(row.name);
        portMgr.port(1).posted.clear();
        openAndSelectPlayPort();
        LogCapture log;
        EXPECT_EQ(port.exchange(vdcpFrame(row.body)), kVdcpAck);
        EXPECT_EQ(postedToPlayPort(), row.posted);
        EXPECT_EQ(statusBytes(), row.status);
        // Cue bits stay until the play port carries the cue out: clear them for the next row.
        if (TessarayVdcpPortStatus* status = portMgr.port(1).selectedStatus)
            status->setBits(TessarayVdcpPortStatus::kStateGroup, 0, TessarayVdcpPortStatus::kCueInProgress, false);
    }
    for (const std::string& call : portMgr.port(1).calls)
        EXPECT_TRUE(call == "select 0" || call == "post 0") << call;
}

struct VdcpRequestCase {
    const char* name;
    VdcpBytes body;
    VdcpBytes reply; // the reply frame's body
};

TEST_F(VdcpCommPortTest, AnswersPositionAndActiveIdFromTheSelectedPort)
{
    portMgr.port(1).activeId = "AB";
    const VdcpRequestCase cases[] = {
        {"remaining", {0x30, 0x06, 0x00}, {0x30, 0x86, 0x00, 0x02, 0x01, 0x00, 0x00}},
        {"elapsed", {0x30, 0x06, 0x01}, {0x30, 0x86, 0x01, 0x04, 0x03, 0x00, 0x00}},
        {"current", {0x30, 0x06, 0x02}, {0x30, 0x86, 0x02, 0x05, 0x30, 0x20, 0x10}},
        {"unknown time type", {0x30, 0x06, 0x07}, {0x30, 0x86, 0x07, 0x00, 0x00, 0x00, 0x00}},
        {"no time type", {0x30, 0x06}, {0x30, 0x86, 0x00, 0x02, 0x01, 0x00, 0x00}},
        {"active ID", {0x30, 0x07}, {0x30, 0x87, 0x01, ' ', ' ', ' ', ' ', ' ', ' ', 'A', 'B'}},
        {"active extended ID", {0xB0, 0x07}, {0xB0, 0x87, 0x01, 0x02, 'A', 'B'}},
    };
    openAndSelectPlayPort();
    for (const VdcpRequestCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(port.exchange(vdcpFrame(row.body)), vdcpFrame(row.reply));
    }
    EXPECT_TRUE(portMgr.port(1).posted.empty());
}

} // namespace
