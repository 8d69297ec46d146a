// The program with a GPS receiver: prefs.ini names a file of the packets a receiver sends, written
// by a program of its own from the receiver's tables, and a take recorded with a KML track has one
// track, named like the take, that holds the receiver's last fix at every point.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

TEST(Application, ATakeRecordedWithAReceiverHoldsItsPositionInItsTrack)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const std::string journey = folder / "journey.bin";
    ASSERT_EQ(runQuietly("python3 " + shellQuote(std::string(TSY_SOURCE_DIR) + "/tests/system/data/garmin_journey.py") +
                         " " + shellQuote(journey) + " 51.5 -0.125 35"),
              0);
    std::ofstream(folder / "prefs.ini") << "[prefs]\ngps_receiver_file=" << journey << "\n";
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"record-track"});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "wait status " << run.status << "\n" << readFileText(folder / "stderr.txt");
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt");
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // One track, beside the take and named like it.
    std::vector<std::filesystem::path> tracks;
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        found += entry.path().string() + "\n";
        if (entry.path().extension() == ".kml")
            tracks.push_back(entry.path());
    }
    ASSERT_EQ(tracks.size(), 1u) << found;
    const std::filesystem::path track = tracks[0];
    EXPECT_EQ(track.string().find('%'), std::string::npos) << track;
    bool takeBeside = false;
    for (const auto& entry : std::filesystem::directory_iterator(track.parent_path()))
        takeBeside = takeBeside || (entry.path() != track && entry.path().stem() == track.stem());
    EXPECT_TRUE(takeBeside) << found;
    // The first and the last point of the track, as "longitude,latitude,altitude".
    const auto xpath = [&](const std::string& expression) {
        return runTool("xmllint --xpath " + shellQuote(expression) + " " + shellQuote(track.string()));
    };
    const std::string points = "(//*[local-name()='Placemark']/*[local-name()='Point']/*[local-name()='coordinates'])";
    EXPECT_GT(std::atoi(xpath("count(" + points + ")").c_str()), 0) << readFileText(track.string());
    for (const char* which : {"[1]", "[last()]"}) {
        const std::string point = xpath("string(" + points + which + ")");
        double longitude = 0, latitude = 0, altitude = 0;
        ASSERT_EQ(std::sscanf(point.c_str(), "%lf,%lf,%lf", &longitude, &latitude, &altitude), 3) << point;
        // The track holds three decimals.
        EXPECT_NEAR(latitude, 51.5, 0.0006) << point;
        EXPECT_NEAR(longitude, -0.125, 0.0006) << point;
        EXPECT_NEAR(altitude, 35, 0.0006) << point;
    }
}
