// The whole program driven as a tape deck: a controller written apart from the program, in
// Python's standard library, speaks Sony 9-pin on the first channel's serial line (a
// pseudo-terminal) and AMP over loopback TCP, records a take with an auto edit, plays on the
// channel, and checks the replies, the take's frames and that no connection thread is left.

#include "../support/TempFolder.h"
#include "helpers/PeerRun.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

TEST(Application, AnEditControllerDrivesTheFirstChannelOverItsSerialLineAndTcp)
{
    TempFolder folder;
    // One input on a clock the probe advances, so that no frame of the edit is dropped however
    // slow the machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const PeerResult run = runPeer(TSY_PYTHON3, TSY_EDIT_CONTROLLER, TSY_APPLICATION_PROBE, folder.path());
    EXPECT_TRUE(run.passed) << run.said;
}
