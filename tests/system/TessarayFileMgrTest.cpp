/*
 * Runs the file functions on drive-letter paths and checks the outcome on the host folder bound to
 * the letter. Each test gets a temporary working folder whose prefs.ini binds E: to "media", so
 * "E:\\take.mov" and media + "/take.mov" name the same file. Tests set up and inspect files
 * through the host path and act through the drive path. The erase tests also place files outside
 * the drive, or on a drive not being erased, to show that nothing else is lost.
 */
#include "system/TessarayFileMgr.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace TessarayFileMgr;

namespace {

// A working folder of its own with "E:" bound to the folder "media" beside prefs.ini.
class FileMgrTest : public ::testing::Test {
protected:
    FileMgrTest() : scope(work.path())
    {
        fs::create_directory(media);
        bind('e', media);
    }
    void bind(char letter, const std::string& folder)
    {
        // The bindings pile up and the whole file is written anew each time, so a later bind keeps
        // the earlier letters: after bind('f', "/") both drive_e and drive_f are there.
        bindings += std::string("drive_") + letter + "=" + folder + "\n";
        std::ofstream(work / "prefs.ini") << "[prefs]\n" << bindings;
    }
    static void touch(const std::string& path) { std::ofstream(path) << "x"; }

    // The order of these members matters: scope and media are built from work, and scope ends
    // before work does.
    TempFolder work;
    WorkingFolderScope scope;
    std::string bindings;
    const std::string media = work / "media";
};

TEST_F(FileMgrTest, ExistenceTestsTellFilesFromFoldersThroughTheDriveMap)
{
    touch(media + "/take.mov");
    bool isFolder = true;
    EXPECT_TRUE(fileExists("E:\\take.mov"));
    EXPECT_FALSE(dirExists("E:\\take.mov"));
    EXPECT_TRUE(pathExists("E:\\", isFolder));
    EXPECT_TRUE(isFolder);
    // isFolder is still true from the call above, so the false seen next shows that a missing path
    // resets it.
    EXPECT_FALSE(pathExists("E:\\missing", isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(isReadOnly("E:\\missing"));
    EXPECT_FALSE(isReadOnly("E:\\take.mov"));
    ::chmod((media + "/take.mov").c_str(), 0444);
    EXPECT_TRUE(isReadOnly("E:\\take.mov"));
    std::string name;
    // The pattern stands in the last part of the path, and the answer is the bare file name
    // without drive or folder.
    EXPECT_TRUE(findFirstMatch("E:\\*.mov", name));
    EXPECT_EQ(name, "take.mov");
    EXPECT_FALSE(findFirstMatch("E:\\*.mxf", name));
}

TEST_F(FileMgrTest, DeleteFileCodes)
{
    touch(media + "/take.mov");
    fs::create_directory(media + "/locked");
    touch(media + "/locked/take.mov");
    ::chmod((media + "/locked").c_str(), 0555);
    // The rows run in order on the same folder: the first deletes take.mov, so the second, with
    // the same path, finds it gone.
    const struct {
        const char* path;
        TessarayResult code;
    } cases[] = {
        {"E:\\take.mov", TSY_OK},
        {"E:\\take.mov", TSY_S_FILE_NOT_FOUND},
        {"", TSY_E_FILE_EMPTY_PATH},
        {"E:\\", TSY_E_FILE_DELETE_FAILED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deleteFile(c.path), c.code) << c.path;
    // Root may write anywhere; the denied case holds only for others.
    if (::geteuid() != 0) {
        // Deleting an entry needs write permission on its folder, which mode 0555 takes away; the
        // mode of the file itself does not matter.
        EXPECT_EQ(deleteFile("E:\\locked\\take.mov"), TSY_E_FILE_ACCESS_DENIED);
    }
    ::chmod((media + "/locked").c_str(), 0755);
    // A file that is already gone counts as success, so callers that test with tsySucceeded need
    // not look first.
    EXPECT_TRUE(tsySucceeded(deleteFile("E:\\gone")));
}

TEST_F(FileMgrTest, FoldersAreMadeMovedAndDeleted)
{
    EXPECT_EQ(TessarayFileMgr::createDeepDir("E:\\a\\b\\c"), TSY_OK);
    EXPECT_TRUE(fs::is_directory(media + "/a/b/c"));
    // createDir accepts a folder that already exists but makes only the last level: E:\a\d works
    // because E:\a is there, while E:\x\y fails for want of E:\x.
    EXPECT_EQ(createDir("E:\\a\\b\\c"), TSY_OK);
    EXPECT_EQ(createDir("E:\\a\\d"), TSY_OK);
    EXPECT_EQ(createDir("E:\\x\\y"), TSY_E_FILE_CREATE_DIR_FAILED);
    EXPECT_EQ(createDir(""), TSY_E_FILE_BAD_PATH);

    touch(media + "/one");
    touch(media + "/two");
    // An existing target is not overwritten, and the source stays in place: the next move still
    // finds it.
    EXPECT_EQ(moveFile("E:\\one", "E:\\two"), TSY_E_FILE_MOVE_FAILED);
    EXPECT_EQ(readFileText(media + "/two"), "x");
    EXPECT_EQ(moveFile("E:\\one", "E:\\a\\one"), TSY_OK);
    EXPECT_TRUE(fileExists("E:\\a\\one"));
    EXPECT_EQ(moveFile("", "E:\\a"), TSY_E_FILE_BAD_PATH);

    EXPECT_EQ(deleteFolderWithProgress("E:\\a"), TSY_OK);
    EXPECT_FALSE(fs::exists(media + "/a"));
    EXPECT_EQ(deleteFolderWithProgress(""), TSY_E_FILE_EMPTY_PATH);

    std::string temp;
    ASSERT_EQ(createTempFolder(temp, "tsy-"), TSY_OK);
    ASSERT_EQ(temp.back(), '/');
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_TRUE(fs::is_empty(temp));
    fs::remove(temp);
}

// a/{x, y/{z}}: the folder's own entries first, then the last sub-folder found; a false answer
// ends the walk at once.
TEST_F(FileMgrTest, ListingWalksFolderByFolderAndStopsWhenAsked)
{
    fs::create_directories(media + "/a/y");
    fs::create_directories(media + "/a/w");
    touch(media + "/a/x");
    touch(media + "/a/y/z");
    touch(media + "/a/.hidden");
    std::vector<std::string> seen;
    const auto collect = [&](const std::string& path, bool isFolder) {
        // Paths are cut to the part below media, and folders get a " D" mark. Folder paths arrive
        // with a trailing slash, hence "/a/w/ D".
        seen.push_back(path.substr(media.size()) + (isFolder ? " D" : ""));
        return true;
    };
    listDirectory("E:\\a", true, true, true, collect, "*", true);
    const std::vector<std::string> walk{"/a/w/ D", "/a/x", "/a/y/ D", "/a/y/z"};
    EXPECT_EQ(seen, walk);

    seen.clear();
    // With the second flag false, .hidden is reported, which the walk above left out. The callback
    // returns false on that first entry, so nothing follows it.
    listDirectory("E:\\a", true, false, true, [&](const std::string& path, bool isFolder) {
        collect(path, isFolder);
        return false;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"/a/.hidden"});

    // The pattern filters folders too: the walk does not descend into "w" or "y".
    seen.clear();
    listDirectory("E:\\a", true, true, true, collect, "x*");
    EXPECT_EQ(seen, std::vector<std::string>{"/a/x"});
}

TEST_F(FileMgrTest, EraseEmptiesTheDriveKeepsItsRootAndFollowsNoLink)
{
    const std::string outside = work / "outside";
    fs::create_directory(outside);
    touch(outside + "/keep");
    fs::create_directories(media + "/a/b/c");
    touch(media + "/a/b/c/deep");
    touch(media + "/.top");
    // The link leads out of the drive. Erasing must remove the link and not walk through it, or
    // "keep" would be lost.
    fs::create_directory_symlink(outside, media + "/a/link");

    EXPECT_EQ(eraseDrive('e'), TSY_OK);
    EXPECT_TRUE(fs::is_directory(media));
    EXPECT_TRUE(fs::is_empty(media));
    EXPECT_TRUE(fs::exists(outside + "/keep"));
}

// Erasing a drive that is not a media drive of its own touches nothing.
TEST_F(FileMgrTest, EraseRefusesTheSystemDriveAndUnmappedLetters)
{
    touch(media + "/take.mov");
    touch(work / "prefs.ini.keep");
    bind('f', "/");
    bind('g', work.path() + "/..");
    bind('h', work / "missing");
    // C: is refused in either case, f is bound to the file system root, g to the parent of the
    // working folder, h to a missing folder, x is not bound, and 1 is no letter.
    for (char letter : {'c', 'C', 'f', 'g', 'h', 'x', '1'}) {
        LogCapture log;
        EXPECT_EQ(eraseDrive(letter), TSY_E_FAIL) << letter;
        EXPECT_NE(log.text().find("ERASE ALL: refused"), std::string::npos) << letter;
    }
    EXPECT_TRUE(fs::exists(media + "/take.mov"));
    EXPECT_TRUE(fs::exists(work / "prefs.ini.keep"));
}

} // namespace
