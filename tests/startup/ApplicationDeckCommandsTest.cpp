// The whole program answering every deck-control command: a controller written apart from the
// program, in Python's standard library, sends each command of the 9-pin and AMP command set on
// the first channel's serial line (a pseudo-terminal) and over loopback TCP, and each VDCP
// command over TCP, on the record page and on the play page. It checks every answer's form and
// what the commands do: the status bits, the timecode, the clip list, the takes named by their
// IDs and found by them, the frame the card's output airs after a cue, and the serial line and
// the card still at work once AMP has switched the channel to another project.

#include "../support/TempFolder.h"
#include "helpers/PeerRun.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

TEST(Application, AControllerSendsEveryDeckCommandOnTheRecordAndPlayPages)
{
    TempFolder folder;
    // One input and one output on a clock the probe advances, so that the takes keep their frames
    // and the cues their pictures however slow the machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const PeerResult run = runPeer(TSY_PYTHON3, TSY_EVERY_COMMAND, TSY_APPLICATION_PROBE, folder.path());
    EXPECT_TRUE(run.passed) << run.said;
}
