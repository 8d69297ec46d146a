// The whole program played from the jog/shuttle keypad's replay file: a peer written apart from
// the program, in Python's standard library, appends the keypad's reports to the file that
// prefs.ini names as the program cues a clip from the window, and the clip's aired frames move
// the way each report says: the shuttle ring forward and back, then the jog wheel right and left.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/AiredFrames.h"
#include "helpers/PeerRun.h"
#include "helpers/PlaybackFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The pictures moved `direction` three times with no move back between (a slow jog airs each
// picture more than once).
bool movesWay(const std::vector<std::string>& frames, int direction)
{
    int moves = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] != frames[i - 1])
            moves = (direction > 0 ? frames[i] > frames[i - 1] : frames[i] < frames[i - 1]) ? moves + 1 : 0;
        if (moves >= 3)
            return true;
    }
    return false;
}

} // namespace

TEST(Application, TheKeypadsReplayFileMovesThePlaybackPositionItsWay)
{
    TempFolder folder;
    preparePlaybackFolder(folder);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::ofstream(folder / "jog.bin", std::ios::binary);
    std::ofstream(folder / "prefs.ini", std::ios::app) << "jog_shuttle_replay=" << (folder / "jog.bin") << "\n";

    const PeerResult run = runPeer(TSY_PYTHON3, TSY_JOG_SHUTTLE_KEYPAD, TSY_APPLICATION_PROBE, folder.path());
    ASSERT_TRUE(run.passed) << run.said;

    // Between one mark and the next, the frames aired move as the reports of that stage say.
    std::vector<std::string> aired;
    for (const AiredFrame& frame : airedFrames(folder / "aired.txt"))
        aired.push_back(frame.timecode);
    std::vector<std::pair<std::string, size_t>> marks;
    std::istringstream lines(readFileText(folder / "marks.txt"));
    for (std::pair<std::string, size_t> mark; lines >> mark.first >> mark.second;)
        marks.push_back(mark);
    // Each mark but the first, and the way the frames aired since the mark before it move.
    const struct {
        const char* mark;
        int direction;
    } expected[] = {{"cued", 0}, {"forward", 1}, {"reverse", -1}, {"jog-forward", 1}, {"jog-reverse", -1}};
    ASSERT_EQ(marks.size(), std::size(expected)) << readFileText(folder / "marks.txt");
    EXPECT_EQ(marks[0].first, "cued");
    for (size_t k = 1; k < marks.size(); ++k) {
        SCOPED_TRACE(marks[k].first);
        EXPECT_EQ(marks[k].first, expected[k].mark);
        ASSERT_LE(marks[k].second, aired.size());
        ASSERT_LE(marks[k - 1].second, marks[k].second);
        const std::vector<std::string> frames(aired.begin() + long(marks[k - 1].second), aired.begin() + long(marks[k].second));
        EXPECT_TRUE(movesWay(frames, expected[k].direction)) << ::testing::PrintToString(frames);
    }
}
