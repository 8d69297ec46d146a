/*
 * Checks how TessarayDriveDB stores projects and playlists. Projects belong to the hardware mode,
 * which is read from the "syscfg" value in the preferences of the current working folder; tests
 * change that value while the database is open and expect the following calls to obey it. The
 * database is opened by a relative name, so the working folder has to be switched before it is
 * opened. Playlists are checked for unique names and for lookup by the file that holds them, which
 * also needs an attached drive.
 */
#include "library/TessarayDriveDB.h"

#include "utils/Prefs.h"

#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs in its own working folder, whose prefs.ini sets the hardware mode.
class DriveDBProjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(kClipDatabaseFile));
    }
    std::string sqlite(const std::string& sql)
    {
        return runTool("sqlite3 " + shellQuote(folder / kClipDatabaseFile) + " " + shellQuote(sql) + " 2>&1");
    }
    // Joins name and position, as in "B 2", so that one comparison checks the names, their
    // positions and the order in which they are listed.
    std::vector<std::string> projectNames()
    {
        std::vector<TYDbProjectInfo> projects;
        db.getProjects(projects);
        std::vector<std::string> names;
        for (const TYDbProjectInfo& project : projects)
            names.push_back(project.name + " " + std::to_string(project.idx));
        return names;
    }
    // The order of the three members matters: the folder must exist before it becomes the working
    // folder. They are destroyed in reverse, so the database goes first and the folder last.
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessarayDriveDB db;
};

TEST_F(DriveDBProjectsTest, ProjectsArePositionedAndListedWithinTheirMode)
{
    TYInt64 a = 0;
    TYInt64 b = 0;
    ASSERT_TRUE(db.addProjectNamed("A", a));
    ASSERT_TRUE(db.addProjectNamed("B", b));
    // The refused call gets the same variable as the first one, and it must still name project A
    // afterwards, because the next step deletes by it.
    EXPECT_FALSE(db.addProjectNamed("A", a));
    ASSERT_TRUE(db.deleteProject(a));
    // Deleting A does not renumber the rest, so B keeps position 2.
    EXPECT_EQ(projectNames(), (std::vector<std::string>{"B 2"}));
    EXPECT_EQ(db.getProjectId("B"), b);

    writePrefsValue("syscfg", QString("vj8"));
    EXPECT_TRUE(projectNames().empty());
    TYDbProjectInfo other;
    // The id still exists in the file, but its project belongs to the other mode and is not handed
    // out.
    EXPECT_FALSE(db.getProject(b, other));
    TYInt64 inOtherMode = 0;
    EXPECT_TRUE(db.addProjectNamed("B", inOtherMode)); // a name of another mode is free
    // Positions count within a mode: this B is the first of its mode and gets 1.
    EXPECT_EQ(projectNames(), (std::vector<std::string>{"B 1"}));
}

TEST_F(DriveDBProjectsTest, AProjectWithoutAModeJoinsTheModeCurrentAtTheNextOpen)
{
    db.close();
    // Written with the sqlite3 tool while the database is closed. The third value, NULL, is the
    // missing mode and the last is the position.
    ASSERT_EQ(sqlite("INSERT INTO projects VALUES (NULL,'Old',NULL,1)"), "");
    // Has to be set before the open, because that is when a project without a mode is given one.
    writePrefsValue("syscfg", QString("vj8"));
    ASSERT_TRUE(db.open(kClipDatabaseFile));
    EXPECT_EQ(projectNames(), (std::vector<std::string>{"Old 1"}));
}

// Rebuilding the file brings back every project of every mode into the current one; a name
// two modes share comes back once and the projects after it still come back.
TEST_F(DriveDBProjectsTest, RestoredProjectsLandInTheCurrentModeEvenAfterADuplicateName)
{
    TYInt64 id = 0;
    ASSERT_TRUE(db.addProjectNamed("A", id));
    writePrefsValue("syscfg", QString("vj8"));
    ASSERT_TRUE(db.addProjectNamed("B", id));
    ASSERT_TRUE(db.addProjectNamed("A", id));
    ASSERT_TRUE(db.addProjectNamed("C", id));

    // Reads the projects into the database object while the old file is still open. The list
    // survives close() and the deletion of the file, and restoreProjects then writes it into the
    // new one.
    ASSERT_TRUE(db.loadAllProjects());
    db.close();
    ASSERT_TRUE(std::filesystem::remove(kClipDatabaseFile));
    writePrefsValue("syscfg", QString("normal"));
    ASSERT_TRUE(db.open(kClipDatabaseFile));
    EXPECT_TRUE(db.restoreProjects());
    // Stored in the order A, B, A, C. The second A is skipped without stopping the restore, and
    // the positions are given anew as 1, 2 and 3.
    EXPECT_EQ(projectNames(), (std::vector<std::string>{"A 1", "B 2", "C 3"}));
    EXPECT_TRUE(db.restoreProjects()); // the list is forgotten
    EXPECT_EQ(projectNames().size(), 3u);
}

TEST_F(DriveDBProjectsTest, PlaylistNamesAreUniqueInTheWholeFileAndFoundByTheirFile)
{
    ASSERT_TRUE(db.query(26, {QString("MEDIA"), QString("WD-1"), QString("E:")}));
    ASSERT_TRUE(db.query(38, {QString("\\"), qlonglong(1), qlonglong(0)}));
    ASSERT_TRUE(db.query(38, {QString("\\Playlists\\"), qlonglong(1), qlonglong(1)}));
    TYDbPlaylistInfo show;
    show.path_id = 2;
    show.name = "Show";
    show.frame_rate = 5;
    show.drop = true;
    show.duration = 750;
    show.use_psf = false; // kept only in the playlist file
    ASSERT_TRUE(db.addPlaylist(show));
    EXPECT_EQ(show.id, 1);

    TYDbPlaylistInfo elsewhere;
    elsewhere.path_id = 1;
    elsewhere.name = "Show";
    // A name already taken is not reported as a failure: the call returns true and leaves the id
    // at 0. A caller has to look at the id to learn whether a row was added. Another folder does
    // not make the name free.
    EXPECT_TRUE(db.addPlaylist(elsewhere));
    EXPECT_EQ(elsewhere.id, 0);
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM playlists"), "1\n");

    std::string fileName;
    ASSERT_TRUE(db.getPlaylistFileName(show.id, fileName));
    // Built from the drive's "E:", the folder "\Playlists\", the name and the extension .cpl.
    EXPECT_EQ(fileName, "E:\\Playlists\\Show.cpl");

    // The drive must be attached for a lookup by file.
    struct OneDrive final : AttachedDrives {
        // Answers to the lower-case letter only, so the lookup of "E:\..." has to convert the
        // letter. The disk serial WD-1 equals the one stored with the drive above, which is what
        // links the two.
        std::optional<AttachedDrive> driveByLetter(char letter) const override
        {
            return letter == 'e' ? std::optional(AttachedDrive{'e', "e:\\", "MEDIA", 0, "WD-1", ""}) : std::nullopt;
        }
        std::optional<AttachedDrive> driveAtPosition(uint64_t) const override { return std::nullopt; }
        std::vector<AttachedDrive> drives() const override { return {*driveByLetter('e')}; }
        std::vector<uint64_t> occupiedPositions() const override { return {}; }
    } attached;
    db.setAttachedDrives(&attached);
    std::vector<TYDbPlaylistInfo> found;
    // The blanks around the path are ignored.
    ASSERT_TRUE(db.findPlaylist(" E:\\Playlists\\Show.cpl ", found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].frame_rate, 5);
    EXPECT_TRUE(found[0].drop);
    EXPECT_EQ(found[0].duration, 750u);
    // Saved as false but read as true: the database does not store this field, so the default
    // shows.
    EXPECT_TRUE(found[0].use_psf);
    EXPECT_FALSE(db.findPlaylist("E:\\Show.cpl", found));

    show.name = "Renamed";
    ASSERT_TRUE(db.updatePlaylist(show));
    EXPECT_TRUE(db.findPlaylistByName("Renamed", found[0]));
    ASSERT_TRUE(db.deletePlaylist(show.id));
    EXPECT_FALSE(db.findPlaylistByName("Renamed", found[0]));
}

} // namespace
