// The whole program on a clip database made with the sqlite3 command line from the browsing
// fixture (two drives bound to folders of the working folder, their folders and ten takes, four
// of the five in E:\Project\Day1\ with a thumbnail): the program keeps the fixture's drive
// rows for the drives it finds, and taps on the channels page's clips button, on drive E: and on
// two folders show that folder's takes with the names, start timecodes and durations of their
// rows, without a single QML warning; the window, drawn on a virtual X server where the machine
// has one, shows their thumbnails.

#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"
#include "helpers/SqliteRows.h"
#include "library/TessarayDriveDB.h"
#include "utils/FrameRate.h"
#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The takes of E:\Project\Day1\ that have a thumbnail, and its colour; take 3 has none.
struct Thumbnail {
    int take;
    const char* colour;
};
constexpr Thumbnail kThumbnails[] = {{1, "red"}, {2, "lime"}, {4, "blue"}, {5, "yellow"}};

// The fixture in the probe's folder: drive E: and F: bound to the folders "e" and "f", the
// database's tables as the program makes them, then the fixture's rows, the drives known by their
// folders as the drive manager knows a folder, and the thumbnails as PNG pictures.
void prepareBrowsingFolder(const TempFolder& folder)
{
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    const std::string here = std::filesystem::canonical(folder.path()).string();
    for (const char* letter : {"e", "f"})
        std::filesystem::create_directories(folder / letter);
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here << "/e\ndrive_f=" << here << "/f\n";
    ensureQtApplication();
    {
        TessarayDriveDB tables;
        ASSERT_TRUE(tables.open(folder / "tessaray.db"));
    }
    const std::string database = shellQuote(folder / "tessaray.db");
    int status = -1;
    const std::string output = runTool(
        "sqlite3 " + database + " " + shellQuote(".read " TSY_SOURCE_DIR "/tests/qtui/data/browse.sql") + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    std::string sql = "UPDATE drives SET serial = 'folder:" + here + "/' || lower(substr(dirpath, 1, 1));";
    for (const Thumbnail& thumbnail : kThumbnails) {
        const std::string picture = folder / ("thumbnail-" + std::to_string(thumbnail.take) + ".png");
        runTool("convert -size 192x108 xc:" + std::string(thumbnail.colour) +
                    " -fill white -draw 'circle 96,54 96,24' " + shellQuote(picture) + " 2>&1",
                &status);
        ASSERT_EQ(status, 0) << picture;
        sql += "INSERT INTO thumbnails VALUES (" + std::to_string(thumbnail.take) + ", readfile('" + picture + "'));";
    }
    const std::string written = runTool("sqlite3 " + database + " " + shellQuote(sql) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << written;
}

// What the page must show of the folder's takes, from their rows: "<name>|<start>|<duration>"
// sorted by name whatever the case, each timecode at the take's own rate.
std::string expectedTakes(const TempFolder& folder)
{
    std::string lines;
    for (const std::vector<std::string>& fields :
         sqliteRows(folder / "tessaray.db", "SELECT name, startTimecodeFrames, durationFrames, dropframe, fps, "
                                            "interlaced FROM takes WHERE path_id = 4 ORDER BY name COLLATE NOCASE")) {
        if (fields.size() != 6)
            return "a row of " + std::to_string(fields.size()) + " fields";
        const bool drop = fields[3] == "1";
        const int32_t base = getTimecodeBase(std::stoi(fields[4]), fields[5] == "1");
        const auto text = [&](const std::string& frames) {
            return TessarayTimecode(uint32_t(std::stoul(frames)), drop, base).toString({.halveFrames = true});
        };
        lines += fields[0] + "|" + text(fields[1]) + "|" + text(fields[2]) + "\n";
    }
    return lines;
}

// The share of the picture's pixels that are of that colour.
double shareOfColour(const std::string& png, const char* colour)
{
    const std::string share = runTool("convert " + shellQuote(png) + " -fuzz 5% -fill black +opaque " + colour +
                                      " -fill white -opaque " + colour + " -colorspace gray -format '%[fx:mean]' info:");
    return std::strtod(share.c_str(), nullptr);
}

TEST(Application, ATapThroughTheClipManagerShowsAFoldersTakesFromTheClipDatabase)
{
    TempFolder folder;
    prepareBrowsingFolder(folder);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string expected = expectedTakes(folder);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 5) << expected;

    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"browse-clips"});
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "wait status " << run.status << "\n" << errors;
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt") << errors;
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    EXPECT_EQ(readFileText(folder / "takes.txt"), expected);
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;

    // The fixture's drives are the rows of the drives the program found; drive C: came beside them.
    const std::string here = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(runTool("sqlite3 -separator '|' " + shellQuote(folder / "tessaray.db") +
                      " 'SELECT id, dirpath, serial FROM drives WHERE id < 3 ORDER BY id'"),
              "1|E:|folder:" + here + "/e\n2|F:|folder:" + here + "/f\n");
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " 'SELECT dirpath FROM drives WHERE id > 2'"),
              "C:\n");

    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the window was not drawn, and "
                     "its grab is not checked.\n";
        return;
    }
    // Each thumbnail's colour covers a good part of a cell (the white disc is the rest).
    const std::string shot = folder / "clips.png";
    EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(shot)), "PNG");
    for (const Thumbnail& thumbnail : kThumbnails)
        EXPECT_GT(shareOfColour(shot, thumbnail.colour), 0.005) << thumbnail.colour;
}

} // namespace
