// The file chooser's folder and file models against what `find` sees of a tree of nested
// folders with hidden entries and names outside ASCII, the program's own folders below the
// working folder, and the file list's names, marks and current row.

#include "qtui/ui/models/DirModelPrimary.h"
#include "qtui/ui/models/DirModelSecondary.h"
#include "qtui/ui/models/FileModel.h"
#include "qtui/ui/models/ListRoles.h"
#include "utils/AppFolders.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using Names = std::vector<std::string>;
using Tester = QAbstractItemModelTester;

Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The lines `find` prints, sorted.
Names findLines(const std::string& arguments)
{
    Names lines;
    const std::string out = runTool("find " + arguments);
    size_t begin = 0;
    for (size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(out.substr(begin, end - begin));
    return sorted(lines);
}

void makeFile(const std::string& path)
{
    std::ofstream(path) << "x";
}

QDir dirOf(const std::string& path, const QStringList& filters = {})
{
    QDir dir(QString::fromStdString(path));
    dir.setNameFilters(filters);
    return dir;
}

// A tree of folders and files, some hidden, some named outside ASCII or with spaces, and the
// system folders of a volume that came from another machine.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"a/b/c", "a/.hidden/inner", "a/with space", "Ünïcødé ñame/子フォルダ", "$RECYCLE.BIN/x",
                                   "system volume information", ".config", "e/empty"})
            std::filesystem::create_directories(tree / folder);
        for (const char* file : {"list.csv", "LIST2.CSV", ".hidden.csv", "no extension", "a/b/クリップ.mov",
                                 "a/b/Take.MOV", "a/b/take.2024.mov", "a/.hidden/inner/secret.mov",
                                 "Ünïcødé ñame/é.csv"})
            makeFile(tree / file);
    }

    QGuiApplication& app = guiApp();
    TempFolder tree;
};

} // namespace

TEST_F(FolderTree, TheFolderAndFileListsAgreeWithFindOnEveryFolderOfTheTree)
{
    DirModelSecondary folders;
    DirModelPrimary siblings;
    FileModel files;
    FileModel movies;
    Tester folderTester{&folders, Tester::FailureReportingMode::Fatal};
    Tester siblingTester{&siblings, Tester::FailureReportingMode::Fatal};
    Tester fileTester{&files, Tester::FailureReportingMode::Fatal};
    Tester movieTester{&movies, Tester::FailureReportingMode::Fatal};

    // Walked through the second column alone, from the top of the tree down.
    Names reached;
    std::vector<std::string> pending{tree.path()};
    while (!pending.empty()) {
        const std::string folder = pending.back();
        pending.pop_back();
        SCOPED_TRACE(folder);
        const std::string quoted = shellQuote(folder);
        folders.updateModel(dirOf(folder));
        EXPECT_EQ(sorted(roleTexts(folders, ListRole::Name)),
                  findLines(quoted + " -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -iname '$RECYCLE.BIN'"
                                     " ! -iname 'System Volume Information' -printf '%f\\n'"));
        EXPECT_EQ(folders.currentIndex(), -1);
        files.updateModel(dirOf(folder));
        EXPECT_EQ(sorted(roleTexts(files, ListRole::Name)),
                  findLines(quoted + " -mindepth 1 -maxdepth 1 -type f ! -name '.*' -printf '%f\\n'"));
        movies.updateModel(dirOf(folder, {"*.mov"}));
        EXPECT_EQ(sorted(roleTexts(movies, ListRole::Name)),
                  findLines(quoted + " -mindepth 1 -maxdepth 1 -type f ! -name '.*' -iname '*.mov' -printf '%f\\n'"));
        for (const QFileInfo& sub : folders.folders()) {
            reached.push_back(sub.absoluteFilePath().toStdString());
            pending.push_back(sub.absoluteFilePath().toStdString());
            // The first column shows it among its siblings, marked.
            siblings.updateModel(QDir(sub.absoluteFilePath()));
            ASSERT_GE(siblings.currentIndex(), 0);
            EXPECT_EQ(siblings.currentText(), sub.fileName());
            EXPECT_EQ(siblings.index(siblings.currentIndex()).data(ListRole::Selected), true);
            EXPECT_EQ(siblings.rowCount(), folders.rowCount());
        }
    }
    EXPECT_EQ(sorted(reached),
              findLines(shellQuote(tree.path()) + " -mindepth 1 \\( -name '.*' -o -iname '$RECYCLE.BIN' -o -iname"
                                                  " 'System Volume Information' \\) -prune -o -type d -print"));

    // A folder that cannot be listed has no rows.
    folders.updateModel(dirOf(tree / "gone"));
    files.updateModel(dirOf(tree / "gone"));
    EXPECT_EQ(folders.rowCount(), 0);
    EXPECT_EQ(files.rowCount(), 0);
}

TEST_F(FolderTree, BelowTheWorkingFolderOnlyTheProgramsOwnFoldersAreOffered)
{
    WorkingFolderScope inTree{tree.path()};
    const QString work = QString::fromStdString(tree.path());
    const AppFolderTable table = makeAppFolderTable(work);
    createAppFolders(table);
    for (const char* extra : {"assets/other", "projects/mine", "assets/siggen/bars"})
        std::filesystem::create_directories(tree / extra);
    DirModelPrimary first(table);
    DirModelSecondary second(table);
    Tester firstTester{&first, Tester::FailureReportingMode::Fatal};
    Tester secondTester{&second, Tester::FailureReportingMode::Fatal};
    QSignalSpy firstChanges{&first, &DirModel::currentIndexChanged};

    // The working folder is the root of "C:": its folders are the program's, in table order,
    // none current, and the second column is empty.
    first.updateModel(QDir(work));
    EXPECT_EQ(roleTexts(first, ListRole::Name), (Names{"channels", "projects", "LUT", "EDL", "stills", "assets"}));
    EXPECT_EQ(first.currentIndex(), -1);
    EXPECT_EQ(firstChanges.count(), 1);
    second.updateModel(QDir(work));
    EXPECT_EQ(second.rowCount(), 0);

    second.updateModel(QDir(work + "/assets"));
    EXPECT_EQ(roleTexts(second, ListRole::Name), (Names{"siggen"}));
    // The open folders list what is on disk.
    second.updateModel(QDir(work + "/assets/siggen"));
    EXPECT_EQ(roleTexts(second, ListRole::Name), (Names{"bars"}));
    second.updateModel(QDir(work + "/projects"));
    EXPECT_EQ(second.rowCount(), 19);
    EXPECT_NE(second.folders().indexOf(QFileInfo(work + "/projects/mine")), -1);
    // A program folder the table does not cover lists its real sub-folders.
    std::filesystem::create_directories(tree / "channels/1");
    second.updateModel(QDir(work + "/channels"));
    EXPECT_EQ(roleTexts(second, ListRole::Name), (Names{"1"}));

    first.updateModel(QDir(work + "/assets"));
    EXPECT_EQ(first.currentText(), "assets");
    first.handleClickByIndex(first.currentIndex());
    EXPECT_EQ(firstChanges.count(), 3); // announced again for the current row
    first.showNoFolder();
    EXPECT_EQ(first.rowCount(), 0);
    EXPECT_EQ(first.currentIndex(), -1);
    EXPECT_EQ(first.currentText(), "");
}

TEST_F(FolderTree, TheFileListShowsNamesAsTheUseWantsThemAndKeepsMarksOrOneCurrentFile)
{
    FileModel files;
    Tester tester{&files, Tester::FailureReportingMode::Fatal};
    QSignalSpy currentChanges{&files, &FileModel::currentIndexChanged};

    // One pattern: names without their last extension; either letter case matches.
    files.setShowExtension(false);
    files.updateModel(dirOf(tree / "a/b", {"*.mov"}));
    EXPECT_EQ(sorted(roleTexts(files, ListRole::Name)), (Names{"Take", "take.2024", "クリップ"}));
    // Two patterns that differ in letter case list each file under both.
    files.setShowExtension(true);
    files.updateModel(dirOf(tree.path(), {"*.csv", "*.CSV"}));
    EXPECT_EQ(roleTexts(files, ListRole::Name), (Names{"LIST2.CSV", "list.csv", "LIST2.CSV", "list.csv"}));
    EXPECT_EQ(files.index(0).data(ListRole::Thumbnail), QString()); // no such role here: an empty text
    EXPECT_FALSE(files.index(0).data(ListRole::DateModifiedString).toString().isEmpty());

    files.handleClickByIndex(1);
    EXPECT_EQ(files.currentFileName(), "list.csv");
    EXPECT_EQ(roleTexts(files, ListRole::Selected), (Names{"false", "true", "false", "false"}));
    EXPECT_EQ(currentChanges.count(), 1);
    files.handleClickByIndex(1); // the current row again: nothing
    EXPECT_EQ(currentChanges.count(), 1);

    // Several files: clicks flip marks, the current row stays.
    files.setMultiselect(true);
    files.handleClickByIndex(2);
    files.handleClickByIndex(0);
    files.handleClickByIndex(3);
    files.handleClickByIndex(3);
    EXPECT_EQ(files.currentIndex(), 1);
    const QString top = QString::fromStdString(tree.path());
    EXPECT_EQ(files.selectedFilePaths(), QStringList({top + "/LIST2.CSV", top + "/LIST2.CSV"}));
    EXPECT_EQ(roleTexts(files, ListRole::Selected), (Names{"true", "false", "true", "false"}));
    files.selectNone();
    EXPECT_EQ(files.currentIndex(), -1);
    EXPECT_EQ(currentChanges.count(), 2);
    EXPECT_EQ(files.selectedFilePaths().size(), 2); // the marks stay

    // A folder-only use takes no clicks and shows nothing selected.
    files.setOnlyDirectories(true);
    files.handleClickByIndex(1);
    EXPECT_EQ(roleTexts(files, ListRole::Selected), (Names{"false", "false", "false", "false"}));
    files.setOnlyDirectories(false);

    // Listing again leaves no file current and none marked, even in the same folder.
    files.setMultiselect(false);
    files.handleClickByIndex(0);
    files.updateModel(dirOf(tree.path(), {"*.csv", "*.CSV"}));
    EXPECT_EQ(files.currentIndex(), -1);
    EXPECT_EQ(files.currentFileName(), "");
    EXPECT_TRUE(files.selectedFilePaths().isEmpty());
    EXPECT_EQ(currentChanges.count(), 4);
}
