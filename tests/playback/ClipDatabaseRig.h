#pragma once
// A clip database of the test's own: "tessaray.db" in a fresh working folder, whose drive C (the
// working folder in the drive map) is attached and has its row, so that the stored path
// "C:\media\take.mov" names the file folder / "media/take.mov".

#include "library/TessarayDriveDB.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Drive C alone, at position 0.
class AttachedDriveC final : public AttachedDrives {
public:
    std::optional<AttachedDrive> driveByLetter(char letter) const override
    {
        return letter == 'c' ? std::optional(drive()) : std::nullopt;
    }
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override
    {
        return position == 0 ? std::optional(drive()) : std::nullopt;
    }
    std::vector<AttachedDrive> drives() const override { return {drive()}; }
    std::vector<uint64_t> occupiedPositions() const override { return {0}; }

private:
    static AttachedDrive drive()
    {
        AttachedDrive c;
        c.letter = 'c';
        c.rootPath = "c:\\";
        c.label = "WORK";
        return c;
    }
};

struct ClipDatabaseRig {
    ClipDatabaseRig()
    {
        ensureQtApplication();
        EXPECT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&driveC);
        db.syncDrives();
    }

    // What the sqlite3 command line prints for the statement on the database file.
    std::string sqlite(const std::string& sql) const
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(sql) + " 2>&1");
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    AttachedDriveC driveC;
    TessarayDriveDB db;
};
