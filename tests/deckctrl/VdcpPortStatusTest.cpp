/*
 * Checks the status bytes a port keeps in groups of one to three, read and written by group and
 * index; the first group holds the state byte and the port number. One test follows them from
 * construction through setting, clearing and reset, the other uses indexes outside the groups and
 * expects a log line and unchanged bytes.
 */
#include "deckctrl/TessarayVdcpPortStatus.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(VdcpPortStatusTest, StartsWithItsPortNumberAndTheStateBit)
{
    TessarayVdcpPortStatus status(-1);
    const unsigned sizes[] = {2, 1, 3, 1, 1};
    for (unsigned group = 0; group < TessarayVdcpPortStatus::kGroups; ++group)
        EXPECT_EQ(status.numBytes(group), sizes[group]) << group;
    EXPECT_EQ(status.getByte(0, 0), 0x01);
    // The port number is a magnitude with the top bit as its sign: -1 gives 0x80 | 0x01 = 0x81,
    // not 0xFF.
    EXPECT_EQ(status.getByte(0, 1), 0x81);

    status.setBits(0, 0, TessarayVdcpPortStatus::kCueComplete, true);
    EXPECT_TRUE(status.isCueComplete());
    // One mask clears several bits: 0x81 covers the cue bit 0x80 and the start bit 0x01, so 0x00
    // is left.
    status.setBits(0, 0, 0x81, false);
    EXPECT_FALSE(status.isCueComplete());
    EXPECT_EQ(status.getByte(0, 0), 0x00);
    status.setByte(2, 1, 0x05);
    status.reset();
    EXPECT_EQ(status.getByte(2, 1), 0x00);
    EXPECT_EQ(status.getByte(0, 0), 0x01);
}

TEST(VdcpPortStatusTest, AnIndexOutsideTheGroupsIsLoggedAndChangesNothing)
{
    struct Case {
        unsigned group;
        unsigned index;
    };
    // Group 2 has three bytes, so index 3 is the first outside it; group 1 has only index 0.
    for (const Case& row : {Case{2, 3}, Case{5, 0}, Case{1, 1}}) {
        TessarayVdcpPortStatus status(2);
        LogCapture log;
        status.setBits(row.group, row.index, 0xFF, true);
        status.setByte(row.group, row.index, 0xFF);
        EXPECT_EQ(status.getByte(row.group, row.index), 0);
        const std::string logged = log.text();
        for (const char* operation : {"setBits", "setByte", "getByte"}) {
            const std::string text = std::string("VDCPPortStatus[2]: ") + operation + ": Invalid status index (" +
                                     std::to_string(row.group) + ") or byte index (" + std::to_string(row.index) + ")";
            EXPECT_NE(logged.find(text), std::string::npos) << text;
        }
        for (unsigned group = 0; group < TessarayVdcpPortStatus::kGroups; ++group) {
            for (unsigned index = 0; index < status.numBytes(group); ++index)
                EXPECT_EQ(status.getByte(group, index), group == 0 ? (index == 0 ? 0x01 : 0x02) : 0x00);
        }
    }
    TessarayVdcpPortStatus status;
    LogCapture log;
    EXPECT_EQ(status.numBytes(5), 0u);
    EXPECT_NE(log.text().find("VDCPPortStatus[0]: numBytes: Invalid status index (5"), std::string::npos);
}

} // namespace
