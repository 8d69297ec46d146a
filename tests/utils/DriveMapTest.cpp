#include "utils/DriveMap.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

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

} // namespace
