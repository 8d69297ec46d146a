#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/VdcpFrameReceiver.h"

#include "../support/LogCapture.h"
#include "DeckReplyBytes.h"
#include "VdcpFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

const VdcpBytes kPlayFrame = {0x02, 0x02, 0x10, 0x01, 0xEF};
const VdcpBytes kOpenPlayPort1 = {0x02, 0x04, 0x30, 0x01, 0x01, 0x00, 0xCE};
const VdcpBytes kOpenedReply = {0x02, 0x03, 0x30, 0x81, 0x01, 0x4E};
const VdcpBytes kSelectPlayPort1 = {0x02, 0x03, 0x20, 0x22, 0x01, 0xBD};

struct VdcpFramingCase {
    const char* name;
    VdcpBytes received;
    VdcpBytes answered;
    bool result;
    const char* logged; // a text the port logs, or empty
};

std::vector<VdcpFramingCase> vdcpFramingCases()
{
    const VdcpBytes statusRequest = vdcpFrame({0x30, 0x05, 0x1F});
    const VdcpBytes freshStatus = vdcpFrame({0x30, 0x85, 0x1F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00});
    const VdcpBytes readStatus = vdcpFrame({0x30, 0x85, 0x1F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    return {
        {"play", kPlayFrame, kVdcpAck, true, ""},
        {"open port", kOpenPlayPort1, kOpenedReply, true, "VDCPCommPort: Open port 1 in unlocked mode"},
        {"open then select", vdcpJoined({kOpenPlayPort1, kSelectPlayPort1}), vdcpJoined({kOpenedReply, kVdcpAck}),
         true, "VDCPCommPort: Selected port 1"},
        // The reply keeps CMD1 as it came, extended flag and low nibble included.
        {"open with every bit of CMD1", vdcpFrame({0xBF, 0x01, 0x01, 0x00}), vdcpFrame({0xBF, 0x81, 0x01}), true, ""},
        {"bad checksum", {0x02, 0x02, 0x10, 0x01, 0xEE}, kVdcpChecksumNak, true,
         "VDCPCommPort: runCmdProcSM: Invalid checksum 0xEE, should be 0xEF"},
        {"truncated frame", {0x02, 0x04, 0x30, 0x01}, {}, true, ""},
        {"count below two", vdcpJoined({{0x02, 0x01}, kPlayFrame}), kVdcpAck, true, ""},
        {"noise before a frame", vdcpJoined({{0xFF, 0x00, 0x13, 0x04}, kPlayFrame}), kVdcpAck, true, ""},
        // The rejected frame's body is searched again: the PLAY frame inside it is found.
        {"frame inside a rejected frame", {0x02, 0x06, 0xAA, 0x02, 0x02, 0x10, 0x01, 0xEF, 0x00},
         vdcpJoined({kVdcpChecksumNak, kVdcpAck}), true,
         "Invalid checksum 0x00, should be 0x52"},
        {"command type 4", {0x02, 0x02, 0x40, 0x01, 0xBF}, kVdcpNak, false, "VDCPCommPort: Invalid cmd 40.01"},
        // A request this port cannot reply to is refused, and the connection stays.
        {"named request without handler", {0x02, 0x02, 0x30, 0x08, 0xC8}, kVdcpNak, true,
         "VDCPCommPort: Unsupported VDCP cmd 30.08 (3X_08_DEVICE_TYPE_REQUEST)"},
        {"system status request", vdcpFrame({0x30, 0x10}), kVdcpNak, true, "(3X_10_SYSTEM_STATUS_REQUEST)"},
        {"refused request shows in the status", vdcpJoined({vdcpFrame({0x30, 0x10}), vdcpFrame({0x30, 0x05, 0x04})}),
         vdcpJoined({kVdcpNak, vdcpFrame({0x30, 0x85, 0x04, 0x80, 0x00, 0x80})}), true, ""},
        {"named command without handler", vdcpFrame({0x10, 0x03}), kVdcpAck, true, "(1X_03_FREEZE)"},
        // The result is the last frame's.
        {"refused then accepted", vdcpJoined({vdcpFrame({0x40, 0x01}), kPlayFrame}), vdcpJoined({kVdcpNak, kVdcpAck}),
         true, ""},
        {"accepted then refused", vdcpJoined({kPlayFrame, vdcpFrame({0x40, 0x01})}), vdcpJoined({kVdcpAck, kVdcpNak}),
         false, ""},
        // No byte of a chunk longer than the ring is lost, the first frame's included.
        {"chunk longer than the ring", vdcpJoined({kPlayFrame, VdcpBytes(300, 0xFF), kPlayFrame}),
         vdcpJoined({kVdcpAck, kVdcpAck}), true, ""},
        {"fresh status", statusRequest, freshStatus, true, ""},
        // Reading the error bytes clears them; the unsupported command sets its bit again.
        {"status read twice", vdcpJoined({statusRequest, statusRequest}), vdcpJoined({freshStatus, readStatus}), true,
         ""},
        {"status without data", vdcpFrame({0x30, 0x05}), vdcpFrame({0x30, 0x85}), true,
         "VDCPCommPort: ERROR: Port status request has no data"},
        {"unsupported command shows in the status", vdcpJoined({vdcpFrame({0x10, 0x09}), vdcpFrame({0x30, 0x05, 0x04})}),
         vdcpJoined({kVdcpAck, vdcpFrame({0x30, 0x85, 0x04, 0x80, 0x00, 0x80})}), true, ""},
    };
}

TEST(VdcpFramingTest, AnswersEachFrameOfTheStream)
{
    for (const VdcpFramingCase& row : vdcpFramingCases()) {
        SCOPED_TRACE(row.name);
        FakeVdcpPortMgr portMgr;
        WireVdcpCommPort port(&portMgr, nullptr);
        LogCapture log;
        EXPECT_EQ(port.exchange(row.received), row.answered);
        EXPECT_EQ(port.lastResult, row.result);
        EXPECT_NE(log.text().find(row.logged), std::string::npos) << row.logged;
    }
}

TEST(VdcpFramingTest, AFrameSplitAcrossReadsIsAnsweredOnceWhole)
{
    FakeVdcpPortMgr portMgr;
    WireVdcpCommPort port(&portMgr, nullptr);
    VdcpBytes answered;
    for (size_t i = 0; i < kOpenPlayPort1.size(); ++i) {
        EXPECT_TRUE(answered.empty()) << i;
        answered = port.exchange({kOpenPlayPort1[i]});
        EXPECT_TRUE(port.exchange({}).empty()); // an empty read changes nothing
    }
    EXPECT_EQ(answered, kOpenedReply);
}

// A receiver on a clock the test moves, noting the frames it dispatches and the NAKs it sends.
struct TimedReceiver {
    std::chrono::steady_clock::time_point now{};
    std::vector<VdcpBytes> frames;
    std::vector<uint8_t> refusals;
    VdcpFrameReceiver receiver{[this](const uint8_t* body, unsigned count) {
                                   frames.emplace_back(body, body + count);
                                   return true;
                               },
                               [this](uint8_t error) { refusals.push_back(error); }, [this] { return now; }};

    void receive(const VdcpBytes& bytes) { receiver.receive(bytes.data(), bytes.size()); }
};

// A frame announcing more bytes than come is dropped once the line has been quiet: the frame
// sent after the pause is dispatched, not swallowed as the rest of the cut one.
TEST(VdcpFramingTest, AQuietLineDropsACutFrame)
{
    TimedReceiver line;
    LogCapture log;
    line.receive({0x02, 0xFF, 0x10, 0x01});
    line.now += VdcpFrameReceiver::kInterByteTimeout * 2;
    line.receive(kPlayFrame);
    EXPECT_EQ(line.frames, (std::vector<VdcpBytes>{{0x10, 0x01}}));
    EXPECT_TRUE(line.refusals.empty());
    EXPECT_NE(log.text().find("went quiet in the middle of a frame of 255 bytes"), std::string::npos);
}

// Noise gets NAKs with the checksum-error bit, but one log line per burst, however long.
TEST(VdcpFramingTest, NoiseIsRefusedAndLoggedOncePerBurst)
{
    TimedReceiver line;
    LogCapture log;
    uint32_t noise = 2024;
    for (int burst = 0; burst < 2; ++burst) {
        line.receive(noiseBytes(65536, noise));
        line.now += VdcpFrameReceiver::kInterByteTimeout * 2;
    }
    line.receive(kPlayFrame);
    EXPECT_EQ(line.frames.back(), (VdcpBytes{0x10, 0x01}));
    EXPECT_FALSE(line.refusals.empty());
    const std::string text = log.text();
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

TEST(VdcpFramingTest, AFailedWriteIsReportedAndTheHandlerDoesNotRun)
{
    FakeVdcpPortMgr portMgr;
    WireVdcpCommPort port(&portMgr, nullptr);
    port.failWrites = true;
    LogCapture log;
    port.exchange(kOpenPlayPort1);
    EXPECT_FALSE(port.lastResult);
    EXPECT_NE(log.text().find("VDCPCommPort: write failed"), std::string::npos);
    port.exchange(kSelectPlayPort1); // the ACK fails: nothing is selected
    EXPECT_FALSE(port.lastResult);
    EXPECT_TRUE(portMgr.port(1).calls.empty());
    port.exchange(vdcpFrame({0x10, 0x03}));
    EXPECT_FALSE(port.lastResult);
}

} // namespace
