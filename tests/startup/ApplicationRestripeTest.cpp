// The whole program restripes a take's start timecode from the setup page's restripe page,
// without a QML warning: a short ProRes take is recorded from the card's input, the master
// encoder's tab chooses insert recording, and on the restripe page the take is chosen on the
// clip manager, loaded as the insert's clip, given a new start on the keypad and restriped;
// ffprobe then reads the new start in the movie's timecode track, and the sqlite3 command line
// reads it in the take's row of the clip database. The master's tab with insert chosen and the
// restripe page once it restriped, drawn on a virtual X server where the machine has one, are
// kept beside the test as "restripe-record-mode.png" and "restripe-page.png" for a look.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

TEST(Application, TheRestripePageGivesATakeANewStartTimecode)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    ASSERT_TRUE(ranWell(folder, {"set-up-input", std::to_string(TsyResolution::HD1080p), std::to_string(TsyRate::Fps25),
                                 "prores"}));
    ASSERT_TRUE(ranWell(folder, {"record-input", "5"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    const std::string movie = recordedFile(folder / "list.xml");

    std::filesystem::remove(folder / "recorded.txt");
    ASSERT_TRUE(ranWell(folder, {"restripe-take", "01:02:03:04"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    EXPECT_EQ(runTool("ffprobe -v error -select_streams v:0 -show_entries stream_tags=timecode -of default=nw=1 " +
                      shellQuote(movie)),
              "TAG:timecode=01:02:03:04\n");
    // 01:02:03:04 at 25 frames a second.
    const std::string name = std::filesystem::path(movie).filename().string();
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " +
                      shellQuote("SELECT startTimecodeFrames FROM takes WHERE name = '" + name + "'")),
              std::to_string(((1 * 60 + 2) * 60 + 3) * 25 + 4) + "\n");

    const struct {
        const char* drawn;
        const char* kept;
        const char* what;
    } pictures[] = {{"recordmode.png", "restripe-record-mode.png", "The master's tab"},
                    {"restripe.png", "restripe-page.png", "The restripe page"}};
    for (const auto& picture : pictures)
        if (std::filesystem::exists(folder / picture.drawn)) {
            const std::filesystem::path kept = std::filesystem::current_path() / picture.kept;
            std::filesystem::copy_file(folder / picture.drawn, kept, std::filesystem::copy_options::overwrite_existing);
            std::cerr << picture.what << ": " << kept.string() << "\n";
        }
}

} // namespace
