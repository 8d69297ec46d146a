// The whole program acts on a folder from the clip manager's folder actions, without a QML
// warning: "add media" chosen in the file chooser scans E:\Play\'s two movies into the clip
// database; "copy folder" onto drive F: copies them byte for byte, and their rows come with them;
// "add to playlist" opens the page of the playlists; "play all in folder" loads both takes into
// the channel's playback; and "delete all clips in folder" then "delete folder", each once the
// operator said yes, remove E:\Play\ from the disk and its rows from the database, read back
// with the sqlite3 command line.

#include "../library/AssetprobeTestMedia.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kMovies[] = {"a.mov", "b.mov"};

std::string sqlite(const TempFolder& folder, const std::string& query)
{
    return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(query) + " 2>&1");
}

TEST(Application, TheClipManagersFolderActionsAddCopyPlayAndDeleteAFolder)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    const std::string play = makeDriveEPlayFolder(folder);
    std::filesystem::create_directories(folder / "f");
    std::filesystem::create_directories(folder / "originals");
    // ProRes movies at 720p50, a raster the card's output plays, since the folder is played.
    ScanMedia prores = scanMediaFiles().front();
    prores.rate = 50;
    for (const char* movie : kMovies) {
        ASSERT_TRUE(makeScanMedia(prores, folder / ("originals/" + std::string(movie))));
        std::filesystem::copy_file(folder / ("originals/" + std::string(movie)), play + "/" + movie);
    }
    ASSERT_EQ(enterDriveEClips(folder, ""), "");
    const std::string here = std::filesystem::canonical(folder.path()).string();
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here << "/e\ndrive_f=" << here << "/f\n";

    ASSERT_TRUE(ranWell(folder, {"clip-folder-actions"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    EXPECT_EQ(readFileText(folder / "actions.txt"), "scanned 2\nplaylists page\nplaying 2\nfolders 0\n");

    for (const char* movie : kMovies)
        EXPECT_EQ(runQuietly("cmp " + shellQuote(folder / ("originals/" + std::string(movie))) + " " +
                             shellQuote(folder / ("f/" + std::string(movie)))),
                  0)
            << movie;
    const std::string onDrive = "SELECT t.name FROM takes t JOIN paths p ON t.path_id = p.id JOIN drives d ON "
                                "p.drive_id = d.id WHERE d.dirpath = '";
    EXPECT_EQ(sqlite(folder, onDrive + "F:' AND p.dirpath = '\\' ORDER BY t.name"), "a.mov\nb.mov\n");

    EXPECT_FALSE(std::filesystem::exists(play));
    EXPECT_EQ(sqlite(folder, onDrive + "E:'"), "");
    EXPECT_EQ(sqlite(folder, "SELECT p.dirpath FROM paths p JOIN drives d ON p.drive_id = d.id WHERE d.dirpath = 'E:'"),
              "\\\n");
}

} // namespace
