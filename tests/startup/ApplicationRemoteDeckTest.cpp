// The whole program driving a tape deck: the first channel is the RS-422 master of a deck
// written apart from the program, in Python's standard library, on the other end of its serial
// line (a pseudo-terminal). The peer plays the deck and checks the window's face of it: the
// deck-status lamps against the status bits it reports, the IN point reached ahead of IN, the
// cues of a two-range edit list, and an insert from the strip into the newest take (the frames it
// replaces, read back by FFmpeg) with a stop during its preroll.

#include "../support/TempFolder.h"
#include "helpers/PeerRun.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

TEST(Application, TheFirstChannelDrivesATapeDeckOverItsSerialLine)
{
    TempFolder folder;
    // One input on a clock the probe advances: each frame is one poll of the deck, so the deck's
    // timecode moves a frame at a time however slow the machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const PeerResult run = runPeer(TSY_PYTHON3, TSY_REMOTE_DECK_CHECK, TSY_APPLICATION_PROBE, folder.path());
    EXPECT_TRUE(run.passed) << run.said;
}
