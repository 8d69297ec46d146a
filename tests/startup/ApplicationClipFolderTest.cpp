// The whole program acts on a folder from the clip manager's folder actions, without a QML
// warning: "add media" chosen in the file chooser scans E:\Play\'s two movies into the clip
// database; "copy folder" onto drive F: copies them byte for byte, and their rows come with them;
// "add to playlist" opens the page of the playlists; "play all in folder" loads both takes into
// the channel's playback; and "delete all clips in folder" then "delete folder", each once the
// operator said yes, remove E:\Play\ from the disk and its rows from the database, read back
// with the sqlite3 command line. A mov_wav take killed mid-recording is marked interrupted on the
// page, and "recover all" from the folder actions makes it whole: its sound files give all the
// sound they hold, its row the frames ffprobe reads in its movie, and its journal goes.

#include "../library/AssetprobeTestMedia.h"
#include "../writers/KilledMovieTake.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "utils/TakeJournal.h"
#include "utils/WaveWriter.h"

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

TEST(Application, TheClipManagersRecoveryMakesAnInterruptedTakeWhole)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    const std::string take = makeDriveEPlayFolder(folder) + "/Take1";
    // 40 frames: the tables hold the 25 of the refresh, the sound files more than their headers give.
    ASSERT_TRUE(makeKilledMovieTake(take, TsyWrapper::MOVWav, 40));
    ASSERT_EQ(enterDriveEClips(folder, "INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, "
                                       "startTimecodeFrames, endTimecodeFrames, durationFrames, audioChannels, "
                                       "wrapper, pixelFormat) VALUES (1, 'Take1', 2, " +
                                           std::to_string(TsyCodec::Uncompressed) + ", 2000, " +
                                           std::to_string(TsyResolution::PAL) + ", " +
                                           std::to_string(TsyRate::Fps25) + ", 900000, 900000, 0, 2, " +
                                           std::to_string(TsyWrapper::MOVWav) + ", " +
                                           std::to_string(TsyPixelFormat::YUV10) + ");"),
              "");
    const auto samplesRead = [](const std::string& wave) {
        return runTool("ffprobe -v error -count_packets -show_entries stream=duration_ts -of csv=p=0 " +
                       shellQuote(wave));
    };
    const std::string wave = take + "/Take1_A0.wav";
    const std::string held = std::to_string((std::filesystem::file_size(wave) - WaveWriter::kHeaderSize) / 3) + "\n";
    ASSERT_NE(samplesRead(wave), held);

    ASSERT_TRUE(ranWell(folder, {"clip-recovery"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    EXPECT_EQ(readFileText(folder / "recovery.txt"), "interrupted 1\nsaid Take1 recovered: 25 frames\ninterrupted 0\n");
    EXPECT_FALSE(std::filesystem::exists(takeJournalPath(take)));
    EXPECT_EQ(samplesRead(wave), held);
    EXPECT_EQ(runTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of "
                      "csv=p=0 " +
                      shellQuote(take + "/Take1V0.mov")),
              "25\n");
    EXPECT_EQ(sqlite(folder, "SELECT durationFrames FROM takes WHERE id = 1"), "25\n");
}

} // namespace
