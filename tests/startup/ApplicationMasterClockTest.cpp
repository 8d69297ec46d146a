// The program with the LTC board library on its library path: the simulated board's reader,
// held at 12:34:56:29 drop frame, is the master clock, and a take recorded with the master
// clock as its timecode source starts at that timecode, less the board's one frame of delay,
// as ffprobe reads it.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The board library's environment for the program's run, taken back at the end.
class BoardLibraryOnPath {
public:
    BoardLibraryOnPath()
    {
        setenv("LD_LIBRARY_PATH", TSY_AEC_LIBRARY_DIR, 1);
        setenv("TSY_AEC_BOARDS", "5", 1);
        setenv("TSY_AEC_LTC", "0x12345669", 1);
    }
    ~BoardLibraryOnPath()
    {
        for (const char* name : {"LD_LIBRARY_PATH", "TSY_AEC_BOARDS", "TSY_AEC_LTC"})
            unsetenv(name);
    }
};

// The channel records 1080i59.94, on the 30-frame base of the board's LTC.
TEST(Application, ATakeWithTheMasterClockSourceCarriesTheBoardsTimecode)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const BoardLibraryOnPath library;
    ASSERT_TRUE(ranWell(folder, {"set-up-master-clock", std::to_string(TsyResolution::HD1080i),
                                 std::to_string(TsyRate::Fps59_94), "prores"}));
    ASSERT_TRUE(ranWell(folder, {"record-input", "10"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // The recorder moves the master clock back by the frame the board reads it late.
    const std::string movie = recordedFile(folder / "list.xml");
    const std::string tags =
        runTool("ffprobe -v error -select_streams v:0 -show_entries stream_tags=timecode -of default=nw=1 " + shellQuote(movie));
    EXPECT_EQ(tags, "TAG:timecode=12:34:56;28\n");
}

} // namespace
