// The whole program on a card of two inputs and two outputs, from its setup pages and without a
// QML warning: "copy from channel" gives the first channel the second one's drive of its first
// encoder; the video routing page's "char out setup" of output A opens the character-output page;
// the restripe page's "choose clip" opens the channel's clips on a page of their own;
// and "hardware mode" stores the chosen mode in prefs.ini and restarts the program.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Application, TheSetupPagesCopyAChannelOpenItsCharacterOutputAndChooseTheHardwareMode)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}, {}], "outputs": [{}, {}]}]})");
    std::filesystem::create_directories(folder / "e");
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << std::filesystem::canonical(folder / "e").string() << "\n";
    ASSERT_TRUE(ranWell(folder, {"channel-actions"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");
    // The program restarted; its copy needs the virtual display, which ended with the run.
    EXPECT_NE((readFileText(folder / "stderr.txt") + probeLogText(folder)).find("RESTARTING"), std::string::npos);

    std::istringstream notes(readFileText(folder / "channels.txt"));
    std::string before, mode, after, page, clips;
    std::getline(notes, before);
    std::getline(notes, mode);
    std::getline(notes, after);
    std::getline(notes, page);
    std::getline(notes, clips);
    const std::string second = before.substr(before.find(' ') + 1);
    EXPECT_NE(before.substr(0, before.find(' ')), second) << before;
    EXPECT_EQ(after, second + " " + second);
    EXPECT_EQ(page, "CharoutSetupView");
    EXPECT_EQ(clips, "AloneClipManagerView");
    ASSERT_EQ(mode.rfind("mode ", 0), 0u) << mode;
    EXPECT_EQ(runTool("grep '^syscfg=' " + shellQuote(folder / "prefs.ini")), "syscfg=" + mode.substr(5) + "\n")
        << readFileText(folder / "prefs.ini");
}

} // namespace
