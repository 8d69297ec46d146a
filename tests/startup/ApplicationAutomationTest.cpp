// The whole program driven by an automation system: a client written apart from the program, in
// Python's standard library, speaks VDCP on the first channel's serial line (a pseudo-terminal)
// and on its TCP port, records a take and plays it back by its ID, switches the channel between
// its remote-control roles, and plays the RS-422 switch box whose pinouts follow those roles. It
// checks the replies, the take's frames and that each role leaves only its own reader threads.

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

TEST(Application, AnAutomationSystemRecordsAndPlaysOverVdcpOnTheLineAndTcp)
{
    TempFolder folder;
    // One input on a clock the probe advances, so that the take keeps every frame however slow
    // the machine. The client runs the program offscreen: it needs no picture.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const int status = runChildProgram({TSY_PYTHON3, TSY_AUTOMATION_CLIENT, "--probe", TSY_APPLICATION_PROBE,
                                        "--folder", folder.path()},
                                       folder / "client-stderr.txt");
    const std::string said = readFileText(folder / "client-stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
}
