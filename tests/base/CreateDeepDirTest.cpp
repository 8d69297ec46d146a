/*
 * Calls createDeepDir on relative, absolute, backslashed and unusable paths from inside a
 * temporary working folder, then compares both the result code and what is on disk afterwards.
 */
#include "base/CreateDeepDir.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(CreateDeepDir, CreatesEveryMissingLevel)
{
    TempFolder folder;
    // The relative rows and the final checks resolve against the working folder, so it has to be
    // the temporary one before anything is created.
    WorkingFolderScope inFolder(folder.path());
    std::ofstream("plain") << "a file";
    fs::create_directories("existing/deeper");

    const struct {
        std::string path;
        TessarayResult result;
        const char* folderAfter; // relative to the temporary folder, or nullptr
    } rows[] = {
        {"logs", TSY_OK, "logs"},
        {"a/b/c", TSY_OK, "a/b/c"},
        {"d\\e\\f\\", TSY_OK, "d/e/f"},
        {folder / "g//h/", TSY_OK, "g/h"},
        {"existing/deeper", TSY_OK, "existing/deeper"},
        {"plain/x", TSY_E_FILE_CREATE_DIR_FAILED, nullptr},
        {"plain", TSY_E_FILE_CREATE_DIR_FAILED, nullptr},
        {"a/" + std::string(300, 'n'), TSY_E_FILE_CREATE_DIR_FAILED, nullptr}, // name too long
        {"", TSY_E_FILE_BAD_PATH, nullptr},
        {"E:\\media\\clips", TSY_E_FILE_BAD_PATH, nullptr},
        {"\\\\server\\share\\clips", TSY_E_FILE_BAD_PATH, nullptr},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(createDeepDir(row.path), row.result) << row.path;
        if (row.folderAfter) {
            EXPECT_TRUE(isExistingFolder(folder / row.folderAfter)) << row.path;
        }
    }
    // A backslash and a colon are ordinary name characters on Linux, so a drive path taken
    // literally would leave a folder named E: here.
    EXPECT_FALSE(fs::exists("E:"));
    EXPECT_FALSE(fs::exists("plain/x"));
    EXPECT_FALSE(isExistingFolder("plain"));
}
