// The whole program scans a folder of drive E: that holds FFmpeg-made media (ProRes MOV, DNxHD
// MXF, DV AVI, H.264 MP4 and a movie whose name is not ASCII) from the window, as an operator
// does, without a QML warning: every file the readers open becomes a take row whose frames,
// start timecode and sound channels are what ffprobe finds, read back with the sqlite3 command
// line, and each take's thumbnail, written out of the database, is the file's first picture as
// ffmpeg scales it; a file no reader opens is passed over.

#include "../library/AssetprobeTestMedia.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/DriveEClips.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The PSNR of two pictures of one size as ffmpeg measures it, each averaged over blocks of 4 by 4
// pixels first: two nearest-sample scalings that pick their samples a pixel apart on sharp edges
// still agree. 0 when it cannot be measured.
double psnr(const std::string& a, const std::string& b)
{
    const std::string average = "scale=iw/4:ih/4:flags=area,format=rgb24";
    const std::string lines =
        runTool("ffmpeg -v info -nostats -i " + shellQuote(a) + " -i " + shellQuote(b) + " -lavfi '[0:v]" + average +
                "[x];[1:v]" + average + "[y];[x][y]psnr' -f null - 2>&1");
    const size_t at = lines.find("average:");
    return at == std::string::npos ? 0.0 : std::strtod(lines.c_str() + at + 8, nullptr);
}

TEST(Application, AScanFromTheClipPageMakesTakesThatHoldWhatFfprobeFindsWithTheirFirstPictures)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    const std::string play = makeDriveEPlayFolder(folder);
    for (const ScanMedia& media : scanMediaFiles()) {
        ASSERT_TRUE(makeScanMedia(media, play + "/" + media.name)) << media.name;
    }
    const std::string entered = enterDriveEClips(folder, "");
    ASSERT_EQ(entered, "");

    const ProbeResult run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"scan-clips"});
    const std::string errors = readFileText(folder / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "wait status " << run.status << "\n" << errors;
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt") << errors;
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    for (const char* warning : {"qrc:/", "QML"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;
    // The page shows every file as a take, in name order whatever the case.
    std::vector<std::string> names;
    for (const ScanMedia& media : scanMediaFiles())
        names.push_back(media.name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    std::string shown;
    for (const std::string& name : names)
        shown += name + "\n";
    EXPECT_EQ(readFileText(folder / "takes.txt"), shown);

    const std::string database = shellQuote(folder / "tessaray.db");
    for (const ScanMedia& media : scanMediaFiles()) {
        SCOPED_TRACE(media.name);
        const std::string file = play + "/" + media.name;
        const ProbedFacts facts = probeScanMedia(file, media.rate);
        std::string name = media.name;
        for (size_t at = name.find('\''); at != std::string::npos; at = name.find('\'', at + 2))
            name.insert(at, 1, '\'');
        const std::string where = " FROM takes WHERE path_id = 2 AND name = '" + name + "'";
        const std::string row = runTool(
            "sqlite3 " + database + " " +
            shellQuote("SELECT durationFrames, startTimecodeFrames, audioChannels, hasTimecode" + where));
        // Every take has a start timecode, 00:00:00:00 where the file holds none, and says whether
        // the file held one.
        EXPECT_EQ(row, std::to_string(facts.frames) + "|" + std::to_string(facts.startTimecodeFrames) + "|" +
                           std::to_string(facts.audioChannels) + "|" + (media.timecode ? "1" : "0") + "\n");

        // The thumbnail out of the database against the first picture as ffmpeg scales it, both
        // with the studio-range colours of the picture's standard.
        const std::string thumbnail = folder / "thumbnail.png";
        const std::string reference = folder / "reference.png";
        std::filesystem::remove(thumbnail);
        runTool("sqlite3 " + database + " " +
                shellQuote("SELECT writefile('" + thumbnail + "', image) FROM thumbnails WHERE take_id = (SELECT id" +
                           where + ")"));
        if (!std::filesystem::exists(thumbnail)) {
            ADD_FAILURE() << "no thumbnail";
            continue;
        }
        // Standard definition pictures have the BT.601 colours, high definition the BT.709 ones.
        const std::string matrix = std::string(scanMediaSize(media)) == "720x576" ? "bt601" : "bt709";
        EXPECT_EQ(runQuietly("ffmpeg -y -i " + shellQuote(file) +
                             " -frames:v 1 -vf scale=512:256:flags=neighbor:in_color_matrix=" + matrix + " " +
                             shellQuote(reference)),
                  0);
        const double measured = psnr(thumbnail, reference);
        EXPECT_GT(measured, 30.0);
    }
}

} // namespace
