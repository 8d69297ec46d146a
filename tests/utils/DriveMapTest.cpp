#include "utils/DriveMap.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(DriveMap, StoredPathsBecomeNativeThroughTheBoundFolders)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    std::ofstream("prefs.ini") << "[prefs]\ndrive_e=/mnt/media1/\ndrive_F=/mnt/ignored\ndrive_g=\n";
    struct Case {
        const char* stored;
        const char* native;
    };
    const Case cases[] = {
        {"E:\\News\\Cam1\\take.mov", "/mnt/media1/News/Cam1/take.mov"},
        {"e:/News/take.mov", "/mnt/media1/News/take.mov"},
        {"E:\\", "/mnt/media1"},
        {"E:", "/mnt/media1"},
        {"C:\\logs\\a.txt", "./logs/a.txt"},
        // Keys are lower case; an empty value binds nothing.
        {"F:\\take.mov", "F:/take.mov"},
        {"G:\\take.mov", "G:/take.mov"},
        {"/srv/clips/take.mov", "/srv/clips/take.mov"},
        {"relative\\take.mov", "relative/take.mov"},
        {"1:\\take.mov", "1:/take.mov"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nativePath(c.stored), c.native) << c.stored;
    EXPECT_EQ(driveFolder('e'), "/mnt/media1");
    EXPECT_EQ(driveFolder('C'), ".");
    EXPECT_FALSE(driveFolder('a'));
    EXPECT_FALSE(driveFolder('f'));
}

TEST(DriveMap, NativePathsAreStoredOnTheDriveWhoseFolderHoldsThem)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    std::filesystem::create_directories(folder / "media/News");
    std::ofstream("prefs.ini") << "[prefs]\ndrive_e=" << (folder / "media") << "\n";
    struct Case {
        std::string native;
        const char* stored;
    };
    const Case cases[] = {
        // A drive's own folder is that drive's root, with or without a final separator.
        {folder / "media", "E:\\"},
        {folder / "media/", "E:\\"},
        {folder / "media/News", "E:\\News"},
        {folder / "media/News/take.mov", "E:\\News\\take.mov"},
        // A folder whose name only begins with the drive's folder name is not on that drive.
        {folder / "media2/take.mov", "C:\\media2\\take.mov"},
        {folder.path(), "C:\\"},
        {folder / "logs/a.txt", "C:\\logs\\a.txt"},
        {"E:\\News", "E:\\News"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedPath(c.native), c.stored) << c.native;
}

} // namespace
