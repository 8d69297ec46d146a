#include "ClipManagerRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ClipManagerFoldersTest : public ::testing::Test, protected ClipManagerRig {
protected:
    // The paths of drive C, one per line in the order their rows were made, so the root comes
    // first.
    std::string dirpaths() { return sqlite("select dirpath from paths where drive_id=" + std::to_string(driveC) + " order by id"); }
};

TEST_F(ClipManagerFoldersTest, ANewFolderIsMadeOnDiskAndGetsOneRowAnnouncedOnce)
{
    browser.pathId = addFolder("\\clips\\");
    std::vector<std::string> added;
    QObject::connect(&manager, &ClipManager::pathAdded, [&](const TYDbPathInfo& path) { added.push_back(path.dirpath); });
    // An empty name makes no folder and announces none.
    manager.createPath(QString());
    EXPECT_TRUE(added.empty());

    manager.createPath("new");
    EXPECT_TRUE(fs::is_directory(folder / "clips/new"));
    EXPECT_EQ(dirpaths(), "\\\n\\clips\\\n\\clips\\new\\\n");
    EXPECT_EQ(added, (std::vector<std::string>{"\\clips\\new\\"}));
}

// Typed names become one component of a path; any that could reach beyond the current folder
// or stand for another is refused before the disk or the database sees it.
TEST_F(ClipManagerFoldersTest, NamesThatCouldLeaveTheFolderAreRefusedByEveryFolderAndTakeAction)
{
    browser.pathId = addFolder("\\clips\\a\\");
    fs::create_directories(folder / "clips/a");
    browser.selected = {addTake(browser.pathId, "take1.mov")};
    // Folder paths and take names in one listing, so a change by any of the three actions shows up
    // in a single comparison.
    const std::string rowsBefore = sqlite("select dirpath from paths union all select name from takes");
    for (const char* name : {"x/y", "x\\y", "..", "../up", "line\nfeed", "tab\there"}) {
        SCOPED_TRACE(name);
        manager.createPath(name);
        manager.renamePath(name);
        manager.renameTake(name);
        EXPECT_EQ(sqlite("select dirpath from paths union all select name from takes"), rowsBefore);
        EXPECT_EQ(popupText(), "A name may not hold \"/\", \"\\\", \"..\" or control characters");
    }
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "clips"))
        entries.push_back(entry.path().lexically_relative(folder.path()).string());
    EXPECT_EQ(entries, (std::vector<std::string>{"clips/a", "clips/a/take1.mov"}));
    // From clips/a the name "../up" would lead to clips/up, which the walk above covers; this
    // looks one level higher, in the working folder itself.
    EXPECT_FALSE(fs::exists(folder / "up"));
}

TEST_F(ClipManagerFoldersTest, RenamingAFolderMovesItOnDiskAndRewritesTheRowsOfItsSubtreeOnly)
{
    addFolder("\\a\\bb\\");
    browser.pathId = addFolder("\\a\\b\\");
    addFolder("\\a\\b\\x\\");
    fs::create_directories(folder / "a/b/x");
    fs::create_directories(folder / "a/bb");
    std::vector<std::string> renamed;
    QObject::connect(&manager, &ClipManager::pathRenamed, [&](const TYDbPathInfo& path) { renamed.push_back(path.dirpath); });

    manager.renamePath("c");
    EXPECT_EQ(sqlite("select dirpath from paths where drive_id=" + std::to_string(driveC) + " order by dirpath"),
              "\\\n\\a\\\n\\a\\bb\\\n\\a\\c\\\n\\a\\c\\x\\\n");
    EXPECT_TRUE(fs::is_directory(folder / "a/c/x"));
    EXPECT_FALSE(fs::exists(folder / "a/b"));
    EXPECT_TRUE(fs::is_directory(folder / "a/bb"));
    EXPECT_EQ(renamed, (std::vector<std::string>{"\\a\\c\\"}));
}

TEST_F(ClipManagerFoldersTest, AFolderThatCannotBeMovedOrADrivesRootKeepsItsName)
{
    browser.pathId = addFolder("\\a\\b\\");
    fs::create_directories(folder / "a/c"); // the new name is taken on disk
    manager.renamePath("c");
    // The root's path is a lone backslash, with no last component that a new name could replace.
    browser.pathId = db.getPathId("\\", driveC);
    manager.renamePath("root");
    EXPECT_EQ(dirpaths(), "\\\n\\a\\\n\\a\\b\\\n");
}

TEST_F(ClipManagerFoldersTest, RenamingATakeMovesItsFileAndKeepsItsExtensionUnlessTypedInAnyCase)
{
    struct Case {
        const char* take;
        const char* typed;
        const char* renamed;
    };
    // The take's own extension decides. ".MOV" matches ".mov" and stays as typed, while ".mxf"
    // does not match and counts as part of the name, which gives take8.mxf.mov. Spaces around the
    // typed name are dropped before the extension is added, so " take6 " becomes take6.mov.
    const Case cases[] = {
        {"take1.mov", "take2", "take2.mov"},
        {"take3.mov", "take4.MOV", "take4.MOV"},
        {"take5.mov", " take6 ", "take6.mov"},
        {"clip.jpeg", "new", "new"}, // four letters are no extension, so neither name has one
        {"take7.mov", "take8.mxf", "take8.mxf.mov"},
    };
    browser.pathId = addFolder("\\clips\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.take);
        const TYDbTakeInfo take = addTake(browser.pathId, c.take);
        // Two takes are selected with the one to rename last: the action works on the last of the
        // selection, and other.mov must not be the one renamed.
        browser.selected = {addTake(browser.pathId, "other.mov"), take};
        browser.calls.clear();
        manager.renameTake(c.typed);
        EXPECT_FALSE(fs::exists(folder / (std::string("clips/") + c.take)));
        EXPECT_TRUE(fs::exists(folder / (std::string("clips/") + c.renamed)));
        EXPECT_EQ(sqlite("select name from takes where id=" + std::to_string(take.id)), std::string(c.renamed) + "\n");
        EXPECT_EQ(browser.calls, (std::vector<std::string>{"takeRenamed " + std::to_string(take.id) + " " + c.renamed}));
        // The next round adds other.mov to the same folder again, so its row and its file go
        // first.
        db.deleteTake(browser.selected.front().id);
        fs::remove(folder / "clips/other.mov");
    }
}

TEST_F(ClipManagerFoldersTest, ATakeWhoseNewNameIsTakenOnDiskKeepsItsFileAndRow)
{
    browser.pathId = addFolder("\\clips\\");
    browser.selected = {addTake(browser.pathId, "take1.mov")};
    addTake(browser.pathId, "take2.mov");
    // The kept extension makes this take2.mov, the file that the second addTake has just written.
    manager.renameTake("take2");
    EXPECT_EQ(fileContents<std::string>(folder / "clips/take1.mov"), "take");
    EXPECT_EQ(sqlite("select name from takes order by id"), "take1.mov\ntake2.mov\n");
    EXPECT_TRUE(browser.calls.empty());
}

// Folders that became empty go from the database from the innermost out, then from the disk,
// each only when nothing at all is left in it there: files the operator hid and folders the
// database does not know stay.
TEST_F(ClipManagerFoldersTest, EmptyFoldersGoFromTheDatabaseBottomUpAndThenFromTheDiskWhenNothingIsInThem)
{
    const TYInt64 a = addFolder("\\a\\");
    const TYInt64 b = addFolder("\\a\\b\\");
    const TYInt64 hidden = addFolder("\\hidden\\");
    addTake(addFolder("\\kept\\"), "take.mov");
    fs::create_directories(folder / "a/b");
    fs::create_directories(folder / "hidden");
    std::ofstream(folder / "hidden/.notes") << "mine";
    fs::create_directories(folder / "unknown");
    std::vector<std::pair<TYInt64, TYInt64>> deleted;
    QObject::connect(&manager, &ClipManager::pathDeleted,
                     [&](TYInt64 pathId, TYInt64 parentId) { deleted.emplace_back(pathId, parentId); });

    manager.deleteEmptyFolders();
    EXPECT_EQ(dirpaths(), "\\\n\\kept\\\n");
    const TYInt64 root = db.getPathId("\\", driveC);
    EXPECT_EQ(deleted, (std::vector<std::pair<TYInt64, TYInt64>>{{hidden, root}, {b, a}, {a, root}}));
    EXPECT_FALSE(fs::exists(folder / "a"));
    EXPECT_EQ(fileContents<std::string>(folder / "hidden/.notes"), "mine");
    EXPECT_TRUE(fs::is_directory(folder / "unknown"));
    EXPECT_TRUE(fs::exists(folder / "kept/take.mov"));
}

} // namespace
