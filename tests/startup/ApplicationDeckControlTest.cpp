// The whole program driven as a tape deck: a controller written apart from the program, in
// Python's standard library, speaks Sony 9-pin on the first channel's serial line (a
// pseudo-terminal) and AMP over loopback TCP, records a take with an auto edit, plays on the
// channel, and checks the replies, the take's frames and that no connection thread is left.

#include "../support/ChildProgram.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The test's environment with the offscreen platform: the controller needs no picture.
std::vector<std::string> offscreenEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("QT_QPA_PLATFORM="))
            environment.push_back(variable);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

} // namespace

TEST(Application, AnEditControllerDrivesTheFirstChannelOverItsSerialLineAndTcp)
{
    TempFolder folder;
    // One input on a clock the probe advances, so that no frame of the edit is dropped however
    // slow the machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const int status = runChildProgram({TSY_PYTHON3, TSY_EDIT_CONTROLLER, "--probe", TSY_APPLICATION_PROBE, "--folder",
                                        folder.path()},
                                       folder / "controller-stderr.txt", offscreenEnvironment());
    const std::string said = readFileText(folder / "controller-stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
}
