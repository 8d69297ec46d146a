// The whole program on drive E:, an ext4 volume of its own (a loop-mounted image whose blocks are
// half kept for the superuser) where the machine lets the test mount one, else a folder, and on
// drive F:, a folder; the clip database knows a take on each, and one on a drive G: that is not
// attached. Without a QML warning: the take of the detached drive leaves the database once the
// drives are listed; the drive list shows the free space df gives as available; "erase drive"
// removes F:'s take from the disk and the database; "format NTFS" makes the volume an empty
// NTFS one that is a drive again, and its take leaves the database (a folder is refused, and
// keeps its take); "scan for new drives" lists the drives anew.

#include "../support/LoopVolume.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string sqlite(const TempFolder& folder, const std::string& statements)
{
    return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(statements) + " 2>&1");
}

// The free space as the drive list writes it.
std::string spaceText(unsigned long long bytes) { return QStringLiteral("%1 GB").arg(bytes >> 30, 3).toStdString(); }

// The names of the takes on the drive of `letter` ("E:").
std::string takesOn(const TempFolder& folder, const char* letter)
{
    return sqlite(folder, "SELECT t.name FROM takes t JOIN paths p ON t.path_id = p.id JOIN drives d ON p.drive_id = "
                          "d.id WHERE d.dirpath = '" + std::string(letter) + "' ORDER BY t.name");
}

// A folder `name` below the drive's root holding the take's file, both in the database.
void addTake(const TempFolder& folder, const char* letter, const std::string& driveFolder, const char* name)
{
    std::filesystem::create_directories(driveFolder + "/Day");
    std::ofstream(driveFolder + "/Day/" + name) << "a take's bytes";
    const std::string drive = "(SELECT id FROM drives WHERE dirpath = '" + std::string(letter) + "')";
    const std::string rows = sqlite(
        folder, "INSERT INTO paths (dirpath, drive_id, parent_path_id) VALUES ('\\Day\\', " + drive +
                    ", (SELECT id FROM paths WHERE dirpath = '\\' AND drive_id = " + drive +
                    ")); INSERT INTO takes (name, path_id) VALUES ('" + name +
                    "', (SELECT id FROM paths WHERE dirpath = '\\Day\\' AND drive_id = " + drive + "));");
    ASSERT_EQ(rows, "");
}

TEST(Application, TheClipManagersDriveActionsEraseFormatAndRescanTheDrives)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), R"({"boards": [{"inputs": [{}], "outputs": [{}]}]})");
    for (const char* drive : {"e", "f"})
        std::filesystem::create_directories(folder / drive);
    const LoopVolume volume(folder / "e.img", folder / "e", 4096, 50);
    const std::string here = std::filesystem::canonical(folder.path()).string();
    std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here << "/e\ndrive_f=" << here << "/f\n";
    // A first start makes the database and the rows of the drives.
    ASSERT_EQ(runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {"quit"}).status, 0)
        << readFileText(folder / "stderr.txt");
    addTake(folder, "E:", here + "/e", "a.mov");
    addTake(folder, "F:", here + "/f", "b.mov");
    ASSERT_EQ(sqlite(folder, "INSERT INTO drives (label, serial, dirpath) VALUES ('GONE', 'detached', 'G:');"
                             "INSERT INTO paths (dirpath, drive_id, parent_path_id) VALUES ('\\', "
                             "(SELECT id FROM drives WHERE dirpath = 'G:'), 0);"),
              "");
    addTake(folder, "G:", here + "/g", "c.mov");
    const std::string spaceE = spaceText(volume.mounted() ? volume.dfAvailable() : 0);

    ASSERT_TRUE(ranWell(folder, {"drive-actions"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    const std::string notes = readFileText(folder / "drives.txt");
    if (volume.mounted()) {
        EXPECT_NE(notes.find("E:\\|" + spaceE + "\n"), std::string::npos) << notes;
    }
    EXPECT_EQ(takesOn(folder, "G:"), "");
    EXPECT_EQ(takesOn(folder, "F:"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "f/Day/b.mov"));
    EXPECT_NE(probeLogText(folder).find("Scanning for hardware changes completed"), std::string::npos);
    if (!volume.mounted()) {
        EXPECT_NE(notes.find("Failed to format drive"), std::string::npos) << notes;
        EXPECT_EQ(takesOn(folder, "E:"), "a.mov\n");
        return;
    }
    EXPECT_NE(notes.find("The drive was formatted successfully"), std::string::npos) << notes << probeLogText(folder);
    EXPECT_EQ(takesOn(folder, "E:"), "");
    EXPECT_EQ(runTool("blkid -o value -s TYPE " + shellQuote(volume.device())), "ntfs\n");
    EXPECT_NE(runTool("findmnt -n -o SOURCE " + shellQuote(folder / "e")), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "e/Day"));
    // The formatted drive is listed again, after F: (the rows after the rescan follow the first).
    EXPECT_NE(notes.rfind("E:\\|"), notes.find("E:\\|")) << notes;
}

} // namespace
