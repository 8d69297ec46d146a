// The RS-422 switch box against a scripted box on a pseudo-terminal pair: the identification
// finds a box that answers its version, however the answer is cut, and leaves closed one that is
// absent, silent or hangs up; an answer that is not the version leaves the box open. Pinout
// commands go out as the port and role say and succeed only on their own echo.
#include "deckctrl/TessarayRS422MasterSlaveSelect.h"

#include "SwitchBoxPeer.h"
#include "../support/LogCapture.h"

#include "base/TessarayResult.h"
#include "deckctrl/RS422SwitchBoxReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

bool logged(const std::string& log, const std::string& line)
{
    return log.find(line) != std::string::npos;
}

// The number of the box's log lines.
size_t boxLines(const std::string& log)
{
    size_t lines = 0;
    for (size_t at = log.find("RS422Select: "); at != std::string::npos; at = log.find("RS422Select: ", at + 1))
        ++lines;
    return lines;
}

TEST(SwitchBoxTest, TheIdentificationFindsTheBoxOnlyWhenItAnswersItsVersion)
{
    struct Row {
        const char* name;
        SwitchBoxAnswer answer;
        int result;
        bool staysOpen;
        std::string log;
    };
    const Row rows[] = {
        {"one answer", {{"\r\n>VER:1.2;"}}, TSY_OK, true,
         "RS422Select: RS422 switcher found, version string = 1.2;\n"},
        {"cut after the line end", {{"\r\n", ">VER:1.2;"}}, TSY_OK, true,
         "RS422Select: RS422 switcher found, version string = 1.2;\n"},
        {"an error text", {{"\r\n>ERR;"}}, TSY_E_FAIL, true, "RS422Select: bad response \r\n>ERR; to VER?; command"},
        {"bytes of no text", {{std::string("\0\xFF>VER:9;", 9)}}, TSY_E_FAIL, true, "RS422Select: bad response "},
        // Collected up to its length limit, not until the box falls silent.
        {"an answer that never ends", {{std::string(300, 'x')}}, TSY_E_FAIL, true, "RS422Select: bad response xxx"},
        {"silence", {}, TSY_E_FAIL, false, "RS422Select: RS422 switcher not found, closing port"},
        {"a hang-up", {{}, true}, TSY_E_FAIL, false, "RS422Select: RS422 switcher not found, closing port"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SwitchBoxPeer peer([&row](const std::string&) { return row.answer; });
        TessarayRS422MasterSlaveSelect box(peer.path());
        LogCapture log;
        EXPECT_EQ(box.open(), row.result);
        EXPECT_EQ(box.isOpen(), row.staysOpen);
        const std::string text = log.text();
        EXPECT_TRUE(logged(text, "RS422Select: Opened serial port " + peer.path() + " with 9600,n,8,1")) << text;
        EXPECT_TRUE(logged(text, row.log)) << text;
        EXPECT_EQ(peer.received(1), Strings{"VER?;"});
    }
}

TEST(SwitchBoxTest, AnAbsentBoxIsReportedOnceAndGetsNoPinoutCommand)
{
    TessarayRS422MasterSlaveSelect box("/dev/no-such-switch-box");
    LogCapture log;
    EXPECT_EQ(box.open(), TSY_E_FAIL);
    EXPECT_FALSE(box.isOpen());
    EXPECT_FALSE(box.setPinout(1, true));
    box.close();
    const std::string text = log.text();
    EXPECT_TRUE(logged(text, "RS422Select: Failed to open serial port /dev/no-such-switch-box, error = 0x00000002\n"))
        << text;
    EXPECT_EQ(boxLines(text), 1u) << text;
}

// After a good identification, each command goes out in turn and the box's answer decides.
TEST(SwitchBoxTest, APinoutSucceedsOnlyOnTheEchoOfItsCommand)
{
    struct Row {
        unsigned port;
        bool slave;
        SwitchBoxAnswer answer;
        bool result;
        std::string log;
    };
    const Row rows[] = {
        {1, true, {{"\r\n>SW1,1;"}}, true, ""},
        {4, false, {{"\r\n>SW4", ",2;"}}, true, ""},
        {1, true, {{"\r\n>SW1,2;"}}, false, "RS422Select: response SW1,2; doesn't match command SW1,1;"},
        {2, false, {{"SW2,2;"}}, false, "RS422Select: bad response SW2,2;"},
        // An answer without its ";" is taken once it is longer than an echo can be.
        {3, true, {{"\r\n>SW3,1-garbage"}}, false, "RS422Select: response SW3,1-garbage doesn't match"},
        {3, false, {}, false, "RS422Select: read failed"},
    };
    for (const Row& row : rows) {
        const std::string command = rs422switch::pinoutCommand(row.port, row.slave);
        SCOPED_TRACE(command);
        SwitchBoxPeer peer([&row](const std::string& sent) {
            return sent == "VER?;" ? SwitchBoxAnswer{{"\r\n>VER:1.2;"}} : row.answer;
        });
        TessarayRS422MasterSlaveSelect box(peer.path());
        ASSERT_EQ(box.open(), TSY_OK);
        LogCapture log;
        EXPECT_EQ(box.setPinout(row.port, row.slave), row.result);
        const std::string text = log.text();
        EXPECT_TRUE(row.log.empty() ? boxLines(text) == 0 : logged(text, row.log)) << text;
        EXPECT_EQ(peer.received(2), (Strings{"VER?;", command}));
    }
}

TEST(SwitchBoxTest, PortsOutsideOneToFourAreRefusedAndNothingIsSent)
{
    SwitchBoxPeer peer(SwitchBoxPeer::answering("1.2;"));
    TessarayRS422MasterSlaveSelect box(peer.path());
    ASSERT_EQ(box.open(), TSY_OK);
    for (const unsigned port : {0u, 5u}) {
        LogCapture log;
        EXPECT_FALSE(box.setPinout(port, true));
        const std::string text = log.text();
        EXPECT_TRUE(logged(text, "RS422Select: invalid port " + std::to_string(port) + " specified to set pinout\n"))
            << text;
        EXPECT_EQ(boxLines(text), 1u) << text;
    }
    EXPECT_TRUE(box.setPinout(2, false));
    EXPECT_EQ(peer.received(2), (Strings{"VER?;", "SW2,2;"}));
}

// A box whose identification answer was wrong still takes pinout commands; a closed one none.
TEST(SwitchBoxTest, ABoxThatAnsweredWrongStillTakesPinoutsUntilItIsClosed)
{
    SwitchBoxPeer peer([](const std::string& command) {
        return SwitchBoxAnswer{{command == "VER?;" ? "\r\n>?;" : "\r\n>SW1,1;"}};
    });
    TessarayRS422MasterSlaveSelect box(peer.path());
    EXPECT_EQ(box.open(), TSY_E_FAIL);
    EXPECT_TRUE(box.setPinout(1, true));
    LogCapture log;
    box.close();
    EXPECT_FALSE(box.isOpen());
    EXPECT_FALSE(box.setPinout(1, true));
    const std::string text = log.text();
    EXPECT_TRUE(logged(text, "RS422Select: Closing serial port " + peer.path() + "\n")) << text;
    EXPECT_EQ(boxLines(text), 1u) << text;
    EXPECT_EQ(peer.received(2), (Strings{"VER?;", "SW1,1;"}));
}

} // namespace
