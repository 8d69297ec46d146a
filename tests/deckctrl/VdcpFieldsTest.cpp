#include "deckctrl/VdcpCommandNames.h"
#include "deckctrl/VdcpFields.h"

#include "../support/LogCapture.h"
#include "VdcpFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {



VdcpBytes vdcpText(const std::string& text) { return VdcpBytes(text.begin(), text.end()); }

struct VdcpIdReadCase {
    const char* name;
    VdcpBytes data;
    bool extended;
    size_t consumed;
    std::string id;
    const char* logged;
};

TEST(VdcpFieldsTest, ReadsIdsOfBothFormsWithinTheBytesGiven)
{
    const VdcpIdReadCase cases[] = {
        {"standard, blanks dropped wherever they stand", vdcpText("AB EF   "), false, 8, "ABEF", ""},
        {"standard, every kind of white space", {'\t', 'A', '\n', '\v', '\f', '\r', 'B', ' '}, false, 8, "AB", ""},
        {"standard, more bytes behind", vdcpText("12345678XY"), false, 8, "12345678", ""},
        {"standard, too short", vdcpText("ABCDEFG"), false, 0, "",
         "VDCPCommPort: ERROR: Invalid ID length 7, should be 8"},
        {"extended, blanks kept", {3, 'A', ' ', 'B', 0x99}, true, 4, "A B", ""},
        {"extended, empty with more behind", {0, 0x24}, true, 1, "", ""},
        {"extended, length beyond the bytes", {5, 'A', 'B', 'C'}, true, 0, "",
         "VDCPCommPort: ERROR: Invalid ID length 5, should be <= 3"},
        {"extended, length byte alone", {0}, true, 0, "", "Invalid ID length 0, should be <= 0"},
        {"extended, nothing", {}, true, 0, "", "Invalid ID length 0, should be <= -1"},
    };
    for (const VdcpIdReadCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::string id;
        LogCapture log;
        EXPECT_EQ(vdcp::readId(row.data.data(), row.data.size(), id, row.extended), row.consumed);
        if (row.consumed) {
            EXPECT_EQ(id, row.id);
        }
        EXPECT_NE(log.text().find(row.logged), std::string::npos);
    }
}

TEST(VdcpFieldsTest, WritesIdsRightAlignedOrWithTheirLength)
{
    struct Case {
        std::string id;
        bool extended;
        VdcpBytes written;
    };
    const std::string longId(100, 'L');
    VdcpBytes cut = {96};
    cut.insert(cut.end(), 96, 'L');
    const Case cases[] = {
        {"XYZ", false, vdcpText("     XYZ")},
        {"ABCDEFGHIJ", false, vdcpText("ABCDEFGH")},
        {"", false, vdcpText("        ")},
        {"A B", true, {3, 'A', ' ', 'B'}},
        {"", true, {0}},
        {longId, true, cut},
    };
    for (const Case& row : cases) {
        VdcpBytes written = {0xEE};
        LogCapture log;
        vdcp::writeId(written, row.id, row.extended);
        written.erase(written.begin());
        EXPECT_EQ(written, row.written) << row.id;
        EXPECT_EQ(log.text().find("ID length exceeds 96, truncating...") != std::string::npos, row.id == longId);
    }
}

TEST(VdcpFieldsTest, TimecodesAreFourDecimalBytesFramesFirst)
{
    const VdcpBytes bytes = {0x24, 0x59, 0x59, 0x23, 0x77};
    TessarayTimecode timecode;
    ASSERT_EQ(vdcp::readTimecode(bytes.data(), bytes.size(), timecode), 4u);
    EXPECT_EQ(timecode.toString(), "23:59:59:24");
    VdcpBytes written;
    vdcp::writeTimecode(written, timecode);
    EXPECT_EQ(written, VdcpBytes(bytes.begin(), bytes.begin() + 4));

    // No bit is masked: a nibble above 9 still counts as given.
    const VdcpBytes loose = {0x1F, 0x00, 0x00, 0x00};
    ASSERT_EQ(vdcp::readTimecode(loose.data(), loose.size(), timecode), 4u);
    EXPECT_EQ(timecode.frames, 25);

    LogCapture log;
    EXPECT_EQ(vdcp::readTimecode(bytes.data(), 3, timecode), 0u);
    EXPECT_NE(log.text().find("VDCPCommPort: ERROR: Invalid ID length 3, should be at least 4"), std::string::npos);
}

TEST(VdcpFieldsTest, PortNumbersAreSignAndMagnitude)
{
    const std::pair<int, uint8_t> cases[] = {{1, 0x01}, {-1, 0x81}, {-3, 0x83}, {127, 0x7F}, {0, 0x00}};
    for (const auto& [port, byte] : cases) {
        EXPECT_EQ(vdcp::portByte(port), byte) << port;
        EXPECT_EQ(vdcp::portFromByte(byte), port) << port;
    }
    EXPECT_EQ(vdcp::portFromByte(0x80), 0); // minus zero is no port either
}

TEST(VdcpFieldsTest, EveryNameSpellsItsKey)
{
    const std::map<int, std::string> names = vdcpCommandNames();
    EXPECT_EQ(names.size(), 73u);
    const std::pair<int, const char*> samples[] = {
        {0x000C, "0X_OC_LOCAL_DISABLE"}, {0x1000, "1X_00_STOP"},          {0x2022, "2X_22_SELECT_PORT"},
        {0x2043, "2X_43_DISK_PREROLL"},  {0x3001, "3X_01_OPEN_PORT"},     {0x3025, "3X_25_MULTI_PORT_STATUS_REQUEST"},
        {0x5067, "5X_67_CLOSE_ID_FROM_PLAY"},
    };
    for (const auto& [key, name] : samples)
        EXPECT_EQ(names.at(key), name);
    for (const auto& [key, name] : names) {
        EXPECT_EQ(name[0] - '0', key >> 12) << name;
        EXPECT_EQ(name.substr(1, 2), "X_") << name;
    }
}

} // namespace
