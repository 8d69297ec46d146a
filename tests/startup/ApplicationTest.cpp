// The whole program on the simulated card's default rig (one board whose four connector pairs
// are four devices), started in an empty working folder:
// it makes a channel per card input, and quit or restart from the interface ends every thread
// (the ThreadSanitizer run fails the probe on a thread left running) with exit code 0; and a
// take recorded from the first channel's strip lands on the drive prefs.ini binds.

#include "../support/ChildProgram.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string logText(const TempFolder& folder)
{
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "logs"))
        text += readFileText(entry.path().string());
    return text;
}

// Runs the probe in `folder` until it has quit or restarted; a failure names the probe's errors.
::testing::AssertionResult endsWithZero(const TempFolder& folder, const char* mode)
{
    const std::string errors = folder / "stderr.txt";
    const int status = runChildProgram({TSY_APPLICATION_PROBE, folder.path(), mode}, errors);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wait status " << status << "\n" << readFileText(errors);
}

TEST(Application, StartsOnTheDefaultRigAndQuitsCleanly)
{
    TempFolder folder;
    ASSERT_TRUE(endsWithZero(folder, "quit"));
    const std::string here = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(readFileText(folder / "started.txt"), "channels 4 " + here + "\n");

    const std::string log = logText(folder);
    for (const char* line : {"--------------------- START -------------------------", "Version 5.20 build 20164 Release",
                             " hardware.", "USB devices available:", "4 video i/o device(s) found!",
                             "UI Manager init done", "--------------------- NORMAL EXIT -------------------------",
                             "Exiting from message pump."})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(Application, RestartStartsACopyInTheSameFolder)
{
    TempFolder folder;
    ASSERT_TRUE(endsWithZero(folder, "restart"));

    const std::string restarted = folder / "restarted.txt";
    ASSERT_TRUE(spinUntil([&] { return std::filesystem::exists(restarted); }, std::chrono::minutes(10)));
    const std::string here = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(readFileText(restarted), "channels 4 " + here + "\n");
    EXPECT_NE(logText(folder).find("--------------------- RESTARTING -------------------------"), std::string::npos);
}

TEST(Application, RecordsATakeFromTheFirstStripToTheTemplatesFile)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "media");
    // One input on a clock the probe advances, so that every frame is recorded however slow
    // the machine.
    std::ofstream(folder / "rig.json") << R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}]}]})";
    std::ofstream(folder / "prefs.ini") << "[prefs]\nvcard_rig=rig.json\ndrive_e="
                                        << std::filesystem::canonical(folder / "media").string() << "\n";
    ASSERT_TRUE(endsWithZero(folder, "record"));
    ASSERT_FALSE(std::filesystem::exists(folder / "failed.txt")) << readFileText(folder / "failed.txt");
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    const std::string recorded = xpathText(folder / "list.xml", "string(/RecFileList/EncoderA/Primary/File)");
    ASSERT_EQ(recorded.rfind(std::filesystem::canonical(folder / "media").string(), 0), 0u) << recorded;
    const std::string frames = runTool("ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                                       "stream=nb_read_packets,codec_name -of default=nw=1 " +
                                       shellQuote(recorded));
    EXPECT_NE(frames.find("codec_name=prores"), std::string::npos) << frames;
    const auto counted = frames.find("nb_read_packets=");
    ASSERT_NE(counted, std::string::npos) << frames;
    EXPECT_GE(std::stoi(frames.substr(counted + 16)), 100) << frames;
    if (std::filesystem::exists(folder / "recording.png")) {
        EXPECT_EQ(runQuietly("identify " + shellQuote(folder / "recording.png")), 0);
    }
}

} // namespace
