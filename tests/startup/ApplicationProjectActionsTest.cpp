// The whole program copies, exports and imports a project from the project page, without a QML
// warning: the copy of project "1" and the project imported from the exported file are rows of
// the clip database, read back with the sqlite3 command line, whose files hold what the
// originals hold (jq reads each with its keys sorted); and "all channels to project 1" takes the
// channel from the imported project back to project "1".

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string sortedJson(const std::string& file) { return runTool("jq -S . " + shellQuote(file) + " 2>&1"); }

TEST(Application, TheProjectPageCopiesExportsAndImportsProjects)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    std::filesystem::create_directories(folder / "e");
    const std::string here = std::filesystem::canonical(folder.path()).string();
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here << "/e\n";

    ASSERT_TRUE(ranWell(folder, {"project-actions"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    EXPECT_EQ(readFileText(folder / "project.txt"), "1\n");
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " 'SELECT name FROM projects ORDER BY idx'"),
              "1\ncopied\nexported\n");
    const std::string projects = folder / "projects/normal/";
    EXPECT_EQ(sortedJson(projects + "copied.json"), sortedJson(projects + "1.json"));
    EXPECT_EQ(sortedJson(projects + "exported.json"), sortedJson(folder / "e/exported.json"));
    EXPECT_EQ(sortedJson(folder / "e/exported.json"), sortedJson(projects + "1.json"));
    EXPECT_NE(sortedJson(projects + "1.json").find("\"encode\""), std::string::npos);
}

} // namespace
