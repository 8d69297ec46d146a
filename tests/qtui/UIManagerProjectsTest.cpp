// The projects of the hardware mode as the UI manager keeps them: rows of the clip database
// (read with sqlite3) and files under projects/normal (read with jq), with the channels that
// use them; names that cannot be a project's, and failures half-way, change neither.

#include "../settings/SdiCard.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "BrowseDatabase.h"
#include "GuiTestSupport.h"
#include "SystemChannelsRig.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "library/TessarayDriveDB.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/ProjectModel.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectSettings.h"
#include "system/TessaraySystem.h"
#include "utils/Prefs.h"
#include "videoio/VideoIOManager.h"

#include <QMetaObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A UI manager on the system's clip database with `count` channels of the test signal, each on
// the project "1" to begin with, in a working folder of its own.
struct ProjectsRig : SystemChannelsRig {
    explicit ProjectsRig(int count) : SystemChannelsRig(count, false) {}
    ChannelUIManager& channel(size_t i) { return *ui.channel(i); }
    int64_t id(const std::string& name) { return system.getDriveDB().getProjectId(name); }
    // The projects of the mode as the database lists them: "name:idx" in list order.
    std::string projects() const
    {
        return runTool("sqlite3 -separator : tessaray.db "
                       "\"select name, idx from projects where mode='normal' order by idx\" | paste -sd ' '");
    }
    std::string jq(const std::string& filter, const std::string& file) const
    {
        return runTool("jq -r " + shellQuote(filter) + " " + shellQuote("projects/normal/" + file));
    }
    // Every file below the working folder but the database and prefs.ini, with a hash of its
    // contents.
    std::set<std::string> files() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const std::string name = fs::relative(entry.path(), folder.path()).string();
            if (name.rfind("tessaray.db", 0) == 0 || name == "prefs.ini")
                continue;
            const std::string contents = entry.is_regular_file() ? readFileText(entry.path().string()) : "";
            found.insert(name + (entry.is_regular_file() ? "=" + std::to_string(std::hash<std::string>{}(contents))
                                                         : "/"));
        }
        return found;
    }
    QString popupMessage() const { return ui.popupNotifier()->popup() ? ui.popupNotifier()->popup()->message() : ""; }
    // Changes a setting of channel 0's project, which the channel saves once events run.
    void setAllowSpaces(bool allow)
    {
        const std::string file = "projects/normal/" + channel(0).projectName() + ".json";
        const std::string before = readFileText(file);
        channel(0).projectSettingsObject()->setAllowSpaces(allow);
        EXPECT_TRUE(processUntil([&] { return readFileText(file) != before; })) << file;
    }
    void swap(int64_t first, int64_t second)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&ui, "swapProjects", Q_ARG(int, int(first)), Q_ARG(int, int(second))));
    }
};

TEST(UIManagerProjectsTest, AddingRenamingSwappingAndDeletingShowInTheDatabaseAndTheFiles)
{
    ProjectsRig rig(2);
    EXPECT_EQ(rig.projects(), "1:1\n");
    EXPECT_TRUE(rig.ui.addProject("news"));
    EXPECT_TRUE(rig.ui.addProject("sport"));
    EXPECT_FALSE(rig.ui.addProject("news"));
    EXPECT_EQ(rig.popupMessage(), "project news exists");
    EXPECT_EQ(rig.projects(), "1:1 news:2 sport:3\n");
    // Only a channel's save writes a project's file.
    EXPECT_FALSE(fs::exists("projects/normal/news.json"));

    rig.channel(0).setProjectId(int(rig.id("news")));
    rig.channel(1).setProjectId(int(rig.id("news")));
    rig.setAllowSpaces(false);
    ASSERT_EQ(rig.jq(".allowSpaces", "news.json"), "false\n");

    EXPECT_TRUE(rig.ui.renameProject(rig.id("news"), "evening"));
    EXPECT_EQ(rig.projects(), "1:1 evening:2 sport:3\n");
    EXPECT_FALSE(fs::exists("projects/normal/news.json"));
    EXPECT_EQ(rig.jq(".allowSpaces", "evening.json"), "false\n");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(rig.channel(i).projectName(), "evening");
    EXPECT_EQ(readPrefsString("project_name"), "evening");
    EXPECT_EQ(readPrefsString("project_name_1"), "evening");

    // A taken name is refused and the file stays where it is.
    EXPECT_FALSE(rig.ui.renameProject(rig.id("sport"), "evening"));
    EXPECT_EQ(rig.popupMessage(), "project evening exists");
    EXPECT_EQ(rig.projects(), "1:1 evening:2 sport:3\n");

    rig.swap(rig.id("evening"), rig.id("sport"));
    EXPECT_EQ(rig.projects(), "1:1 sport:2 evening:3\n");

    // The channels of a deleted project go to "1", which comes back when it was deleted too.
    EXPECT_TRUE(rig.ui.deleteProject(rig.id("evening")));
    EXPECT_EQ(rig.projects(), "1:1 sport:2\n");
    EXPECT_FALSE(fs::exists("projects/normal/evening.json"));
    EXPECT_FALSE(fs::exists("projects/normal/evening.credentials"));
    EXPECT_EQ(rig.channel(1).projectName(), "1");
    EXPECT_TRUE(rig.ui.deleteProject(rig.id("1")));
    EXPECT_EQ(rig.projects(), "sport:2 1:3\n");
    EXPECT_EQ(rig.channel(0).projectName(), "1");
    EXPECT_TRUE(fs::exists("projects/normal/1.json"));
}

// The project list QML shows is the database's after every change, and reordering its rows
// reorders the database's.
TEST(UIManagerProjectsTest, TheProjectListFollowsTheDatabaseAndReordersIt)
{
    ProjectsRig rig(1);
    ProjectModel& model = *rig.ui.projectModel();
    QSignalSpy relayed{&rig.ui, &UIManager::projectsChanged};
    const auto names = [&] { return roleTexts(model, ListRole::Name); };
    EXPECT_EQ(names(), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(rig.ui.addProject("news"));
    EXPECT_TRUE(rig.ui.addProject("sport"));
    EXPECT_EQ(names(), (std::vector<std::string>{"1", "news", "sport"}));
    EXPECT_EQ(relayed.count(), 2);

    model.swap(1, 2);
    EXPECT_EQ(rig.projects(), "1:1 sport:2 news:3\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"1", "sport", "news"}));
    EXPECT_TRUE(rig.ui.deleteProject(rig.id("news")));
    EXPECT_EQ(names(), (std::vector<std::string>{"1", "sport"}));
}

TEST(UIManagerProjectsTest, AProjectWithTakesIsNotDeleted)
{
    ProjectsRig rig(1);
    ASSERT_TRUE(rig.ui.addProject("news"));
    ASSERT_EQ(runQuietly("sqlite3 tessaray.db \"insert into takes (name, takeNumber, proj_id) values ('A001.mov', 1, " +
                         std::to_string(rig.id("news")) + ")\""),
              0);
    EXPECT_FALSE(rig.ui.deleteProject(rig.id("news")));
    EXPECT_EQ(rig.projects(), "1:1 news:2\n");
}

TEST(UIManagerProjectsTest, AGeneratedNameIsTheFirstFreeOne)
{
    ProjectsRig rig(0);
    for (const char* name : {"day", "day_2", "night"})
        ASSERT_TRUE(rig.ui.addProject(name));
    const struct {
        const char* wanted;
        const char* given;
    } cases[] = {{"day", "day_3"}, {"night", "night_2"}, {"dawn", "dawn"}, {"day_2", "day_2_2"}};
    for (const auto& test : cases)
        EXPECT_EQ(rig.ui.genereateProjectName(test.wanted), test.given) << test.wanted;
}

// Names from the operator, a peer or a file's name become part of a path.
TEST(UIManagerProjectsTest, NamesThatCannotBeAProjectsChangeNothing)
{
    ProjectsRig rig(1);
    ASSERT_TRUE(rig.ui.addProject("news"));
    rig.channel(0).setProjectId(int(rig.id("news")));
    const std::string before = rig.projects();
    const std::set<std::string> files = rig.files();
    const TempFolder elsewhere;

    const QString names[] = {"", "  ", "../news", "a/b", "a\\b", "..", "x..y", QString::fromUtf8("a\0b", 3)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const std::vector<std::function<void()>> operations = {
            [&] { EXPECT_FALSE(rig.ui.addProject(name)); },
            [&] { EXPECT_FALSE(rig.ui.renameProject(rig.id("news"), name)); },
            [&] { rig.ui.copyProjectTo(name, int(rig.id("news"))); },
            [&] { EXPECT_FALSE(rig.ui.updateProjectFromJSONString(name, "{}")); },
        };
        for (const auto& operation : operations) {
            const QSignalSpy shown(rig.ui.popupNotifier(), &PopupNotifier::popupChanged);
            operation();
            EXPECT_EQ(shown.count(), 1);
            EXPECT_EQ(rig.projects(), before);
            EXPECT_EQ(rig.files(), files);
        }
    }
    // A file's base name is the name of the project it imports as.
    for (const char* file : {"...json", " .json"}) {
        std::ofstream(elsewhere / file) << "{}";
        rig.ui.loadProjectFromXml(QString::fromStdString(elsewhere / file));
        EXPECT_EQ(rig.projects(), before) << file;
        EXPECT_EQ(rig.files(), files) << file;
    }
}

TEST(UIManagerProjectsTest, ACopyGetsTheFileOfItsSource)
{
    ProjectsRig rig(1);
    rig.setAllowSpaces(false);
    rig.ui.copyProjectTo("copy", int(rig.id("1")));
    EXPECT_EQ(rig.projects(), "1:1 copy:2\n");
    EXPECT_EQ(rig.jq(".allowSpaces", "copy.json"), "false\n");

    rig.ui.copyProjectTo("copy", int(rig.id("1")));
    EXPECT_EQ(rig.popupMessage(), "Project copy already exists");

    // A project that no channel ever saved has no file to copy.
    ASSERT_TRUE(rig.ui.addProject("unsaved"));
    rig.ui.copyProjectTo("again", int(rig.id("unsaved")));
    EXPECT_EQ(rig.popupMessage(), "Failed to create project again");
    EXPECT_EQ(rig.projects(), "1:1 copy:2 unsaved:3\n");
    EXPECT_FALSE(fs::exists("projects/normal/again.json"));
}

TEST(UIManagerProjectsTest, AnExportedProjectImportsAsANewProjectInTheProjectsForm)
{
    ProjectsRig rig(1);
    const TempFolder elsewhere;
    rig.setAllowSpaces(false);
    for (const char* file : {"show.json", "legacy.xml"})
        rig.ui.saveProjectToXml(QString::fromStdString(elsewhere / file));
    ASSERT_EQ(runTool("jq -r .allowSpaces " + shellQuote(elsewhere / "show.json")), "false\n");
    ASSERT_EQ(runQuietly("xmllint --noout " + shellQuote(elsewhere / "legacy.xml")), 0);

    for (int i = 0; i < 3; ++i)
        rig.ui.loadProjectFromXml(QString::fromStdString(elsewhere / "show.json"));
    rig.ui.loadProjectFromXml(QString::fromStdString(elsewhere / "legacy.xml"));
    EXPECT_EQ(rig.projects(), "1:1 show:2 show_copy:3 show_copy_copy:4 legacy:5\n");
    for (const char* file : {"show.json", "show_copy_copy.json", "legacy.json"})
        EXPECT_EQ(rig.jq(".allowSpaces", file), "false\n") << file;
    EXPECT_FALSE(fs::exists("projects/normal/legacy.xml"));
}

TEST(UIManagerProjectsTest, AJsonTextUpdatesAProjectAndTheChannelsOnIt)
{
    ProjectsRig rig(1);
    EXPECT_FALSE(rig.ui.updateProjectFromJSONString("news", ""));
    EXPECT_EQ(rig.popupMessage(), "Cannot load project settings - Empty project name or JSON string passed");
    EXPECT_EQ(rig.projects(), "1:1\n");

    // An unknown project is added with its file; the global part goes to the global settings.
    EXPECT_TRUE(rig.ui.updateProjectFromJSONString("news", R"({"allowSpaces": false, "global_settings": )"
                                                           R"({"wildcards": [{"title": "T", "expansion": "E"}]}})"));
    EXPECT_EQ(rig.projects(), "1:1 news:2\n");
    EXPECT_EQ(rig.jq(".allowSpaces", "news.json"), "false\n");
    EXPECT_EQ(runTool("jq -r '.wildcards[0].title' projects/global_settings.json"), "T\n");

    // The project of a channel changes in the channel too.
    EXPECT_TRUE(rig.ui.updateProjectFromJSONString("1", R"({"allowSpaces": false})"));
    EXPECT_FALSE(rig.channel(0).projectSettingsObject()->allowSpaces());
    EXPECT_EQ(rig.jq(".allowSpaces", "1.json"), "false\n");

    // A value the project cannot take is refused alone, as in a file; a text that is no JSON
    // leaves the project as it was, and the channel saves it again.
    EXPECT_TRUE(rig.ui.updateProjectFromJSONString("1", R"({"allowSpaces": true, "encode": 3})"));
    EXPECT_TRUE(rig.channel(0).projectSettingsObject()->allowSpaces());
    EXPECT_EQ(rig.jq(".allowSpaces", "1.json"), "true\n");
    EXPECT_FALSE(rig.ui.updateProjectFromJSONString("new", "not json"));
    EXPECT_EQ(rig.projects(), "1:1 news:2\n");
    EXPECT_TRUE(rig.channel(0).projectSettingsObject()->allowSpaces());
    rig.setAllowSpaces(false);
    EXPECT_EQ(rig.jq(".allowSpaces", "1.json"), "false\n");
}

// A folder in the way of the file an operation writes makes it fail after the database was
// asked; the rows and the files stay as they were.
TEST(UIManagerProjectsTest, AFileThatCannotBeWrittenLeavesTheDatabaseAndTheFilesAsTheyWere)
{
    ProjectsRig rig(1);
    const TempFolder elsewhere;
    std::ofstream(elsewhere / "import.json") << "{}";
    rig.setAllowSpaces(false);
    ASSERT_TRUE(rig.ui.addProject("blocked"));
    fs::create_directories("projects/normal/blocked.json/in_the_way");
    const struct {
        const char* what;
        const char* blocked;
        std::function<void(ProjectsRig&)> operation;
    } cases[] = {
        {"rename", "target.json", [](ProjectsRig& rig) { EXPECT_FALSE(rig.ui.renameProject(rig.id("1"), "target")); }},
        {"delete", nullptr, [](ProjectsRig& rig) { EXPECT_FALSE(rig.ui.deleteProject(rig.id("blocked"))); }},
        {"copy", "target.json", [](ProjectsRig& rig) { rig.ui.copyProjectTo("target", int(rig.id("1"))); }},
        {"import", "import.json",
         [&](ProjectsRig& rig) { rig.ui.loadProjectFromXml(QString::fromStdString(elsewhere / "import.json")); }},
        {"update", "target.json",
         [](ProjectsRig& rig) {
             EXPECT_FALSE(rig.ui.updateProjectFromJSONString(
                 "target", R"({"global_settings": {"wildcards": [{"title": "T", "expansion": "E"}]}})"));
         }},
        {"update of a channel's project", nullptr,
         [](ProjectsRig& rig) {
             fs::rename("projects/normal/1.json", "projects/normal/1.kept");
             fs::create_directories("projects/normal/1.json/in_the_way");
             EXPECT_FALSE(rig.ui.updateProjectFromJSONString("1", R"({"allowSpaces": true})"));
             fs::remove_all("projects/normal/1.json");
             fs::rename("projects/normal/1.kept", "projects/normal/1.json");
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.blocked)
            fs::create_directories(std::string("projects/normal/") + test.blocked + "/in_the_way");
        const std::string before = rig.projects();
        const std::set<std::string> files = rig.files();
        test.operation(rig);
        EXPECT_EQ(rig.projects(), before);
        EXPECT_EQ(rig.files(), files);
        if (test.blocked)
            fs::remove_all(std::string("projects/normal/") + test.blocked);
    }
    EXPECT_FALSE(rig.channel(0).projectSettingsObject()->allowSpaces());
}

} // namespace
