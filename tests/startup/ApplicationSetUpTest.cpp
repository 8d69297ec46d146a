// The whole program set up for a take by touch on its setup pages alone, as an operator does on a
// fresh machine whose drive E: is a folder: four sound channels on the input tab, ProRes HQ in a
// QuickTime movie on drive E: for the master, H.264 for the proxy on the same drive, and a file
// name typed into the project's templates. A second start records a hundred frames from the
// strip: ffprobe finds those choices in both files, and the project file still holds them after
// that restart.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace touchsetup {

// What jq reads of the project file with `filter`, one value a line.
std::string projectHolds(const TempFolder& folder, const std::string& filter)
{
    return runTool("jq -r " + shellQuote(filter) + " " + shellQuote(folder / "projects/normal/1.json") + " 2>&1");
}

// The sound channels of every sound stream of the file, together.
int soundChannels(const std::string& file)
{
    int channels = 0;
    for (const ProbedSound& stream : probeSound(file))
        channels += std::atoi(stream.at("channels").c_str());
    return channels;
}

// How often `text` holds `part`.
int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace touchsetup
} // namespace

TEST(Application, TheSetupPagesSetATakeUpByTouch)
{
    using namespace touchsetup;
    TempFolder folder;
    // One input on a clock the probe advances, so that every frame is recorded however slow the
    // machine.
    prepareProbeFolder(folder.path(), R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})");
    std::filesystem::create_directories(folder / "e");
    const std::string driveE = std::filesystem::canonical(folder / "e").string();
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << driveE << "\n";

    ASSERT_TRUE(ranWell(folder, {"set-up-by-touch", "local_disk_e", "touchtake"}));
    ASSERT_EQ(readFileText(folder / "set-up.txt"), "done\n");
    // Each choice reloads the channel's record side once, however many settings it changes
    // in turn: the start and the dozen choices of the run load it no more often than that.
    EXPECT_LE(countOf(probeLogText(folder), "Loading parameters"), 13);
    // The H.264 proxy holds the frames of its look-ahead unwritten, so the master alone paces the
    // card's clock.
    ASSERT_TRUE(ranWell(folder, {"record-input", "100", "1"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    const std::string list = folder / "list.xml";
    const std::string master = listedPath(list, xpathText(list, "string(/RecFileList/EncoderA/Primary/File)"));
    const std::string proxy = listedPath(list, xpathText(list, "string(/RecFileList/EncoderB/Primary/File)"));
    for (const std::string& file : {master, proxy})
        EXPECT_EQ(file.rfind(driveE + "/", 0), 0u) << readFileText(list);
    EXPECT_EQ(std::filesystem::path(master).filename(), "touchtake.mov");

    const ProbedVideo masterVideo = probeVideo(master);
    EXPECT_EQ(masterVideo.codec, "prores") << masterVideo.output;
    EXPECT_EQ(masterVideo.profile, "HQ") << masterVideo.output;
    EXPECT_GE(masterVideo.frames, 100) << masterVideo.output;
    EXPECT_EQ(soundChannels(master), 4);
    const ProbedVideo proxyVideo = probeVideo(proxy);
    EXPECT_EQ(proxyVideo.codec, "h264") << proxyVideo.output;
    EXPECT_GE(proxyVideo.frames, 100) << proxyVideo.output;
    for (const std::string& file : {master, proxy})
        EXPECT_EQ(runTool("ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 " + shellQuote(file)),
                  "mov,mp4,m4a,3gp,3g2,mj2\n");

    // The project file after the second run, the restart.
    EXPECT_EQ(projectHolds(folder, ".encode[0,1] | [.activeCodec, .activeQuality, .activeWrapper] | join(\" \")"),
              "prores prores_hq mov\nh264_gpu h264_ipod mov\n");
    EXPECT_EQ(projectHolds(folder, ".channels[0].driveAssignments[0,1].activePrimaryDrivePos"),
              "local_disk_e\nlocal_disk_e\n");
    EXPECT_EQ(projectHolds(folder, ".channels[0].audioRouting[0].audioRoutingData | length"), "4\n");
    EXPECT_EQ(projectHolds(folder, ".nameTemplates[0].fileName"), "touchtake\n");
}
