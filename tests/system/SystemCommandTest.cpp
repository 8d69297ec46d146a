/*
 * Runs external commands, and the power and screen-saver operations built on them, under a
 * prefs.ini whose system_dry_run key decides whether a command is really started. The fixture
 * writes that file into a temporary working folder before each test body. Most checks read the
 * captured log; the one test that turns the dry run off compares results and looks for a file that
 * touch has made.
 */
#include "system/MachinePower.h"
#include "system/SystemCommand.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SystemCommandTest : public ::testing::Test {
protected:
    SystemCommandTest() : scope(work.path())
    {
        ensureQtApplication();
        // On before any test body runs: shutdownPC and rebootPC would otherwise act on the machine
        // running the tests.
        dryRun(true);
    }
    void dryRun(bool on)
    {
        std::ofstream(work / "prefs.ini") << "[prefs]\nsystem_dry_run=" << (on ? "true" : "false") << "\n";
    }

    // Must stay declared before scope, whose initialiser calls work.path(): members are built in
    // order of declaration.
    TempFolder work;
    WorkingFolderScope scope;
};

TEST_F(SystemCommandTest, ADryRunLogsTheCommandAndRunsNothing)
{
    const std::string file = work / "made";
    LogCapture log;
    EXPECT_TRUE(runSystemCommand("touch", {QString::fromStdString(file)}));
    EXPECT_NE(log.text().find("Dry run, not started: touch " + file), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// An argument reaches the program as it is: no shell reads it.
TEST_F(SystemCommandTest, OutsideADryRunTheExitDecides)
{
    dryRun(false);
    // A shell would split this name at the space and the semicolon and expand $(x), so a file of
    // exactly this name shows that the argument arrived whole.
    const std::string file = work / "a;b $(x)";
    const struct {
        const char* program;
        QStringList arguments;
        bool succeeded;
    } cases[] = {
        {"true", {}, true},
        {"false", {}, false},
        {"/nonexistent/tool", {}, false},
        {"touch", {QString::fromStdString(file)}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runSystemCommand(c.program, c.arguments), c.succeeded) << c.program;
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SystemCommandTest, PowerAndScreenSaverCommandsAndOnlyAShutdownEndsTheProgram)
{
    const struct {
        bool (*operation)();
        const char* command;
        bool exits;
    } cases[] = {
        {shutdownPC, "systemctl poweroff", true},
        {rebootPC, "systemctl reboot", true},
        {suspendPC, "systemctl hibernate", false},
        {disableScreenSaver, "xset s off", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.operation()) << c.command;
        const std::string text = log.text();
        EXPECT_NE(text.find(std::string("Dry run, not started: ") + c.command), std::string::npos);
        EXPECT_EQ(text.find("NORMAL EXIT") != std::string::npos, c.exits) << c.command;
    }
}

} // namespace
