// The whole program makes a playlist from the window and plays it frame-exact, on a board with a
// manual clock, without a QML warning: three ffmpeg-made ProRes movies of noisy moving pictures
// in E:\Play\, each with a timecode of its own, entered in the clip database, are selected on
// the clips tab and made into the playlist "build" in the file chooser; in the editor each asset
// gets in and out frames, the playlist is saved and its list exported as CSV, and the playlists
// tab plays it. The playlist file is well-formed XML, its row lasts the sum of the ranges, the
// CSV holds a row of two timecodes per range, and what the card's output airs from the press on
// holds the ranges one after another, each clip frame from its in to its out and not one more,
// each picture within one code of what ffmpeg makes of the movies in 10-bit 4:2:2. The window,
// drawn on a virtual X server where the machine has one, is kept beside the test as
// "playlist-build-editor.png" for a look.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/ProbeRun.h"
#include "helpers/SqliteRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMovieFrames = 25;
constexpr const char kRaster[] = "720x576";
constexpr size_t kRasterPicture = 720 * 576 * 2 * sizeof(uint16_t); // a yuv422p10le picture

// A movie, the hour its timecode starts at, and the frames of it the playlist plays.
struct PlayedRange {
    const char* take;
    int hour;
    int in, out;
};
constexpr PlayedRange kPlayedRanges[] = {{"a.mov", 10, 3, 10}, {"b.mov", 11, 2, 8}, {"c.mov", 12, 10, 19}};

std::string hourTimecode(int hour, int frame)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02d:00:%02d:%02d", hour, frame / 25, frame % 25);
    return text;
}

void prepareBuildFolder(const TempFolder& folder)
{
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const std::string play = makeDriveEPlayFolder(folder);
    std::string rows;
    for (const PlayedRange& range : kPlayedRanges) {
        int status = -1;
        const std::string made = runTool(
                "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + std::string(kRaster) +
                        ":r=25 -f lavfi -i sine=f=1000:r=48000 -vf noise=alls=30:allf=t+u -frames:v " +
                        std::to_string(kMovieFrames) + " -c:v prores_ks -profile:v 3 -c:a pcm_s24le -timecode " +
                        hourTimecode(range.hour, 0) + " " + shellQuote(play + "/" + range.take) + " 2>&1",
                &status);
        ASSERT_EQ(status, 0) << made;
        rows += "INSERT INTO takes (name, path_id, codec, quality, resolution, fps, interlaced, dropframe, "
                "startTimecodeFrames, durationFrames, audioChannels, wrapper, pixelFormat) VALUES ('" +
                std::string(range.take) + "', 2, 3, 103, 8, 2, 0, 0, " + std::to_string(range.hour * 90000) + ", " +
                std::to_string(kMovieFrames) + ", 1, 1, 2);";
    }
    ASSERT_EQ(enterDriveEClips(folder, rows), "");
}

// A file of `pictures` yuv422p10le pictures, one at a time.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) : m_file(path, std::ios::binary), m_picture(kRasterPicture) {}
    const uint16_t* next()
    {
        return m_file.read(reinterpret_cast<char*>(m_picture.data()), std::streamsize(kRasterPicture))
                       ? reinterpret_cast<const uint16_t*>(m_picture.data())
                       : nullptr;
    }

private:
    std::ifstream m_file;
    std::vector<uint8_t> m_picture;
};

TEST(Application, APlaylistMadeTrimmedAndPlayedFromTheWindowAirsItsRangesFrameExact)
{
    TempFolder folder;
    prepareBuildFolder(folder);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    int total = 0;
    for (const PlayedRange& range : kPlayedRanges)
        total += range.out - range.in + 1;
    // The output's timecode runs in the playlist's own time, from 00:00:00:00.
    std::vector<std::string> arguments = {"playlist-build", hourTimecode(0, 0), hourTimecode(0, total - 1)};
    for (const PlayedRange& range : kPlayedRanges)
        arguments.insert(arguments.end(), {std::to_string(range.in), std::to_string(range.out)});

    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), arguments);
    ASSERT_EQ(probeRunFailure(run, folder.path(), "recorded.txt"), "");
    const std::string errors = readFileText(folder / "stderr.txt");
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;
    EXPECT_EQ(readFileText(folder / "assets.txt"), "a.mov\nb.mov\nc.mov\n");

    // The saved playlist: its file and its row, lasting the ranges.
    const std::string play = folder / "e/Play";
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(play + "/build.cpl")), 0);
    EXPECT_EQ(sqliteRows(folder / "tessaray.db", "select name, fps, duration from playlists"),
              (std::vector<std::vector<std::string>>{{"build", "2", std::to_string(total)}}));

    // The list: a row per range of its first and last frames in the playlist's time, one range
    // right after the other.
    int status = -1;
    const std::string csv = runTool(std::string(TSY_PYTHON3) +
                                            " -c 'import csv, sys\nfor row in csv.reader(open(sys.argv[1], newline=\"\")): "
                                            "print(\" \".join(row))' " +
                                            shellQuote(play + "/build.csv"),
                                    &status);
    EXPECT_EQ(status, 0) << csv;
    std::string listed;
    for (int at = 0; const PlayedRange& range : kPlayedRanges) {
        listed += hourTimecode(0, at) + " " + hourTimecode(0, at + range.out - range.in) + "\n";
        at += range.out - range.in + 1;
    }
    EXPECT_EQ(csv, listed);

    // From the press: the held first picture, then every range's clip frames from in to out,
    // then the last one held.
    std::vector<std::string> aired;
    {
        std::istringstream kept(readFileText(folder / "aired.txt"));
        std::string line;
        for (std::string code; std::getline(kept, line); aired.push_back(code))
            code = line.substr(0, line.find(' '));
    }
    size_t start = 0;
    while (start + 1 < aired.size() && aired[start + 1] == hourTimecode(0, 0))
        ++start;
    ASSERT_GE(aired.size(), start + size_t(total)) << readFileText(folder / "aired.txt");
    std::string timecodes, expected;
    for (size_t i = start; i < aired.size(); ++i)
        timecodes += aired[i] + "\n";
    for (int n = 0; n < total; ++n)
        expected += hourTimecode(0, n) + "\n";
    for (size_t i = start + size_t(total); i < aired.size(); ++i)
        expected += hourTimecode(0, total - 1) + "\n";
    EXPECT_EQ(timecodes, expected);

    // Picture for picture within one code of ffmpeg's own 10-bit 4:2:2 of each range.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f v210 -video_size " + std::string(kRaster) + " -i " +
                         shellQuote(folder / "aired.v210") + " -f rawvideo -pix_fmt yuv422p10le " +
                         shellQuote(folder / "aired.yuv")),
              0);
    PictureFile played(folder / "aired.yuv");
    for (size_t i = 0; i < start; ++i)
        ASSERT_NE(played.next(), nullptr);
    for (const PlayedRange& range : kPlayedRanges) {
        const std::string wanted = folder / (std::string(range.take) + ".yuv");
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(play + "/" + range.take) +
                             " -vf trim=start_frame=" + std::to_string(range.in) + ":end_frame=" +
                             std::to_string(range.out + 1) + ",setpts=PTS-STARTPTS -f rawvideo -pix_fmt yuv422p10le " + shellQuote(wanted)),
                  0);
        PictureFile reference(wanted);
        for (int n = range.in; n <= range.out; ++n) {
            const uint16_t* want = reference.next();
            const uint16_t* got = played.next();
            ASSERT_TRUE(want && got) << range.take << " frame " << n;
            int worst = 0;
            for (size_t k = 0; k < kRasterPicture / sizeof(uint16_t); ++k)
                worst = std::max(worst, std::abs(int(want[k]) - int(got[k])));
            EXPECT_LE(worst, 1) << range.take << " frame " << n;
        }
    }

    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the window was not drawn.\n";
        return;
    }
    EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(folder / "editor.png")), "PNG");
    // Kept beside the test for a look once its folder is gone.
    const std::filesystem::path kept = std::filesystem::current_path() / "playlist-build-editor.png";
    std::filesystem::copy_file(folder / "editor.png", kept, std::filesystem::copy_options::overwrite_existing);
    std::cerr << "The editor's page: " << kept.string() << "\n";
}

} // namespace
