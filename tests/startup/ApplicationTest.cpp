// The whole program on the simulated card's default rig (one board whose four connector pairs
// are four devices), started in an empty working folder:
// it makes a channel per card input, a second start beside it is refused and ends by itself, and
// restart from the interface, then quit from the restarted copy, ends every thread (the
// ThreadSanitizer run fails the probe on a thread left running) with exit code 0; a press on the
// first channel's record button with every encoder off is refused, and the strip's error line
// says why; a take recorded from that strip in a folder without prefs.ini or a project lands in
// the working folder (drive C:) with its sound, while the strip, drawn on a virtual X server where the machine has one, shows the take's
// state and running times; a second take of the same name is refused, the strip naming the
// file it would overwrite; and three takes recorded one after another from the strip are three
// rows of the clip database in the working folder, each telling what its file holds, with a
// thumbnail that is a picture. Stored choices the machine cannot take are replaced at start-up.

#include "../support/ChildProgram.h"
#include "../support/PrefsIniPython.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "helpers/SqliteRows.h"
#include "utils/FrameRate.h"
#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the probe in `folder` until it has quit or restarted; a failure names the probe's errors.
::testing::AssertionResult endsWithZero(const TempFolder& folder, const char* mode)
{
    const std::string errors = folder / "stderr.txt";
    const int status = runChildProgram({TSY_APPLICATION_PROBE, folder.path(), mode}, errors);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wait status " << status << "\n" << readFileText(errors);
}

// One start serves the start, the refused second copy, the restart and the restarted copy's
// quit, which a sanitized build would otherwise pay a start each for.
TEST(Application, StartsOnTheDefaultRigRestartsACopyInTheSameFolderAndQuitsCleanly)
{
    TempFolder folder;
    // The restarted copy is started detached, so that it outlives the first; this process takes
    // it in as its child, to see how it ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(endsWithZero(folder, "restart"));
    // Whatever the first left running ends, the restarted copy among them, each with exit code 0.
    int reaped = 0;
    for (int status = 0; waitpid(-1, &status, 0) > 0; ++reaped)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "wait status " << status << "\n" << readFileText(folder / "stderr.txt");
    EXPECT_GE(reaped, 1);
    const std::string here = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(readFileText(folder / "started.txt"), "channels 4 " + here + "\n");
    EXPECT_EQ(readFileText(folder / "restarted.txt"), "channels 4 " + here + "\n");

    const std::string log = probeLogText(folder);
    for (const char* line : {"--------------------- START -------------------------", "Version 5.20 build 20164 Release",
                             " hardware.", "USB devices available:", "4 video i/o device(s) found!",
                             "UI Manager init done", "--------------------- NORMAL EXIT -------------------------",
                             "Exiting from message pump.",
                             // No GPU engine here: each says what it looked for and did not find.
                             "TessaraySystem: no CUDA driver (libcuda.so.1", "CUDA encode contexts: 0",
                             "cuda_h264_encoder: no CUDA encode context; H.264 is coded by libx264",
                             "h264encoder: the Intel media SDK found no Intel GPU runtime for a session"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("--------------------- RESTARTING -------------------------"), std::string::npos) << log;
    // No sound device here: the headphones say so, and nothing stored is called invalid.
    EXPECT_NE(log.find("No headphone API selected"), std::string::npos) << log;
    EXPECT_EQ(log.find("Invalid headphone audio API"), std::string::npos) << log;

    // The clip database was made in the working folder, whole, with the working folder's drive.
    const std::string database = shellQuote(folder / "tessaray.db");
    EXPECT_EQ(runTool("sqlite3 " + database + " \"SELECT COUNT(*) FROM pragma_table_info('takes')\""), "30\n");
    EXPECT_EQ(runTool("sqlite3 " + database + " 'PRAGMA integrity_check'"), "ok\n");
    EXPECT_EQ(runTool("sqlite3 " + database + " \"SELECT COUNT(*) FROM drives WHERE dirpath='C:'\""), "1\n");
    EXPECT_NE(log.find("--------------------------------- Drive: C:\\ -----------------------"), std::string::npos);

    // The second start, with nobody to answer its box, ended by itself and said why on its
    // standard error and in the log.
    constexpr const char* kRefusal = "Another instance of Tessaray is running.";
    EXPECT_EQ(readFileText(folder / "refused.txt"), "exit 1\n");
    EXPECT_NE(readFileText(folder / "refused-stderr.txt").find(kRefusal), std::string::npos);
    EXPECT_NE(log.find(kRefusal), std::string::npos);
}

// Stored choices the machine cannot take are replaced at start-up: card conversion codes in no
// row of their lists by the first row, and a hardware mode the cards do not offer by the first
// mode offered (the default rig offers no 4K mode, and first the normal one, stored as "").
TEST(Application, StartUpRewritesConversionsAndAHardwareModeTheMachineCannotTake)
{
    TempFolder folder;
    std::ofstream(folder / "prefs.ini") << "[prefs]\nconv_mode=0\nconv_mode_2=1213686627\nhdmi_3d_mode=0\n"
                                           "syscfg=4k\n";
    ASSERT_TRUE(endsWithZero(folder, "quit"));
    WorkingFolderScope inFolder(folder.path());
    EXPECT_EQ(prefsIniViaPython("[p.get(k) for k in ('conv_mode', 'conv_mode_2', 'input_conv_mode', 'hdmi_3d_mode', "
                                "'iptoi', 'syscfg')]"),
              "['1852796517', '1213686627', '1852796517', '1935831912', None, '']\n");
}

// One strip item as a look at the strip noted it: where it is in the window, and its text.
struct NotedItem {
    std::string geometry; // "<width>x<height>+<x>+<y>", as ImageMagick crops
    std::string text;
};

std::map<std::string, NotedItem> readLook(const std::string& path)
{
    std::map<std::string, NotedItem> items;
    std::istringstream lines(readFileText(path));
    std::string name;
    int x, y, width, height;
    while (lines >> name >> x >> y >> width >> height) {
        NotedItem& item = items[name];
        item.geometry = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                        std::to_string(y);
        lines.get();
        std::getline(lines, item.text);
    }
    return items;
}

// The part of a window grab that an item covers, as ImageMagick reads it.
std::string region(const std::string& png, const NotedItem& item)
{
    return shellQuote(png + "[" + item.geometry + "]");
}

TEST(Application, RecordsAFreshFoldersFirstTakeAndRefusesASecondOfTheSameName)
{
    TempFolder folder;
    // One input on a clock the probe advances, so that every frame is recorded however slow
    // the machine; nothing else: the project is the one a fresh machine starts with.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"record"});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "wait status " << run.status << "\n" << readFileText(folder / "stderr.txt");
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt");
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // The new project's master: DNxHD in OP-Atom files in the working folder, its picture in one
    // and each of the two sound channels it records in one of its own, as 16-bit PCM at 48 kHz.
    const std::string here = std::filesystem::canonical(folder.path()).string() + "/";
    std::string picture;
    std::vector<ProbedSound> sound;
    for (const RecordedFile& file : recordedFiles(folder / "list.xml")) {
        const std::string path = std::filesystem::weakly_canonical(file.path);
        EXPECT_EQ(path.rfind(here, 0), 0u) << path;
        if (file.type.ends_with("Video"))
            picture = path;
        if (file.type.ends_with("Video") || file.type.ends_with("Audio"))
            for (ProbedSound& stream : probeSound(path))
                sound.push_back(std::move(stream));
    }
    ASSERT_FALSE(picture.empty()) << readFileText(folder / "list.xml");
    const ProbedVideo video = probeVideo(picture);
    EXPECT_EQ(video.codec, "dnxhd") << video.output;
    EXPECT_GE(video.frames, 100) << video.output;
    ASSERT_EQ(sound.size(), 2u) << readFileText(folder / "list.xml");
    for (const ProbedSound& stream : sound)
        EXPECT_EQ(stream, (ProbedSound{{"codec_name", "pcm_s16le"}, {"sample_rate", "48000"}, {"channels", "1"}}));

    // Two looks at the strip during the take: it says it records, and both its times run.
    const std::regex timecode("\\d\\d:\\d\\d:\\d\\d[:;]\\d\\d");
    const auto first = readLook(folder / "recording-1.txt");
    const auto second = readLook(folder / "recording-2.txt");
    for (const auto* look : {&first, &second}) {
        ASSERT_EQ(look->size(), 3u);
        EXPECT_EQ(look->at("recordState").text, "recording");
        for (const char* time : {"elapsed", "timecode"})
            EXPECT_TRUE(std::regex_match(look->at(time).text, timecode)) << time << " " << look->at(time).text;
    }
    for (const char* time : {"elapsed", "timecode"})
        EXPECT_NE(first.at(time).text, second.at(time).text) << time;
    EXPECT_NE(first.at("elapsed").text, "00:00:00:00");

    // The looks after the refused presses: with every encoder off, and after the take, whose
    // name the next one would have taken. The strip's error line says why.
    const auto refused = readLook(folder / "refused.txt");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused.at("logStrip").text.ends_with(": no encoders are enabled")) << refused.at("logStrip").text;
    const auto exists = readLook(folder / "exists.txt");
    ASSERT_EQ(exists.size(), 1u);
    const std::string pictureName = std::filesystem::path(picture).filename();
    for (const std::string& words : {std::string("already exists"), pictureName})
        EXPECT_NE(exists.at("logStrip").text.find(words), std::string::npos) << exists.at("logStrip").text;

    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the window was not drawn, and "
                     "its grabs are not checked.\n";
        return;
    }
    // The grabs show what the items said: the state in the recording colour, and the times drawn
    // anew between the two looks (ImageMagick's compare exits with 1 when pictures differ).
    const std::string grabs[] = {folder / "recording-1.png", folder / "recording-2.png"};
    for (const std::string& grab : grabs) {
        EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(grab)), "PNG") << grab;
        const std::string redness =
            runTool("identify -format '%[fx:maxima.r-maxima.g]' " + region(grab, first.at("recordState")));
        EXPECT_GT(std::strtod(redness.c_str(), nullptr), 0.3) << grab << " " << redness;
    }
    // The error line is drawn red (under white writing).
    for (const auto* look : {&refused, &exists}) {
        const std::string grab = folder / (look == &refused ? "refused.png" : "exists.png");
        const std::string redness =
            runTool("identify -format '%[fx:mean.r-mean.g]' " + region(grab, look->at("logStrip")));
        EXPECT_GT(std::strtod(redness.c_str(), nullptr), 0.3) << grab << " " << redness;
    }
    for (const char* time : {"elapsed", "timecode"})
        EXPECT_EQ(WEXITSTATUS(runQuietly("compare -metric AE " + region(grabs[0], first.at(time)) + " " +
                                         region(grabs[1], first.at(time)) + " null:")),
                  1)
            << time;
}

// One take's row of the clip database, and where its file is.
struct TakeRow {
    std::string file;
    int64_t duration = 0;
    int64_t start = 0;
    bool dropFrame = false;
    TessarayFramerate_t fps = 0;
    bool interlaced = false;
    std::string id;
};

std::vector<TakeRow> takeRows(const std::string& folder)
{
    std::vector<TakeRow> rows;
    for (std::vector<std::string>& fields :
         sqliteRows(folder + "/tessaray.db",
                    "SELECT takes.id, paths.dirpath, takes.name, takes.durationFrames, takes.startTimecodeFrames, "
                    "takes.dropframe, takes.fps, takes.interlaced FROM takes JOIN paths ON paths.id = takes.path_id "
                    "ORDER BY takes.id")) {
        if (fields.size() != 8)
            continue;
        std::replace(fields[1].begin(), fields[1].end(), '\\', '/');
        rows.push_back({folder + fields[1] + fields[2], std::stoll(fields[3]), std::stoll(fields[4]), fields[5] == "1",
                        std::stoi(fields[6]), fields[7] == "1", fields[0]});
    }
    return rows;
}

// The value ffprobe prints for `key` ("nb_read_frames=12"); empty when it prints none.
std::string probedValue(const std::string& output, const std::string& key)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    return {};
}

TEST(Application, EveryTakeRecordedFromTheWindowIsARowOfTheClipDatabase)
{
    TempFolder folder;
    // One input on a clock the probe advances, so that no frame is dropped however slow the machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"record-takes", "3"});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "wait status " << run.status << "\n" << readFileText(folder / "stderr.txt");
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt");
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // Each row tells what ffprobe finds in its file: the frames, the rate and the start timecode.
    const std::string here = std::filesystem::canonical(folder.path()).string();
    const std::vector<TakeRow> rows = takeRows(here);
    ASSERT_EQ(rows.size(), 3u) << runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " 'SELECT * FROM takes'");
    std::set<std::string> files;
    for (const TakeRow& row : rows) {
        SCOPED_TRACE(row.file);
        files.insert(row.file);
        const std::string video = runTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                          "stream=nb_read_frames,r_frame_rate -of default=nw=1 " + shellQuote(row.file));
        EXPECT_EQ(probedValue(video, "nb_read_frames"), std::to_string(row.duration)) << video;
        const std::string rate = probedValue(video, "r_frame_rate");
        const auto slash = rate.find('/');
        ASSERT_NE(slash, std::string::npos) << video;
        EXPECT_NEAR(std::stod(rate.substr(0, slash)) / std::stod(rate.substr(slash + 1)),
                    frameRateToFps(row.fps, row.interlaced), 0.01)
            << video;
        const std::string tags = runTool("ffprobe -v error -show_entries stream_tags=timecode -of default=nw=1 " +
                                         shellQuote(row.file));
        const TessarayTimecode start(uint32_t(row.start), row.dropFrame, getTimecodeBase(row.fps, row.interlaced));
        EXPECT_EQ(probedValue(tags, "TAG:timecode"), start.toString()) << tags;
    }
    EXPECT_EQ(files.size(), 3u);

    // The first take's thumbnail, written out of the database, is a picture.
    const std::string picture = folder / "thumbnail.png";
    runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " \"SELECT writefile(" + shellQuote(picture) +
            ", image) FROM thumbnails WHERE take_id = " + rows.front().id + "\"");
    EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(picture)), "PNG");

    // Every take reached the database.
    EXPECT_EQ(probeLogText(folder).find("the clip database refused"), std::string::npos);
}

} // namespace
