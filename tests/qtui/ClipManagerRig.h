#pragma once
// A clip manager over a clip database of the test's own ("tessaray.db" in a fresh working
// folder). Drive C is the working folder; drive E is the folder "media", which the mount table
// "mountinfo" gives as the volume /dev/sdb1, so that the drive commands find a device to name.
// prefs.ini sets the dry-run switch: the commands are logged, never run. The browser is a fake
// whose current drive, folder and selection the tests set.

#include "library/TessarayDriveDB.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/ClipManager.h"
#include "system/DriveOperations.h"
#include "system/TessarayDriveMgr.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Drives C and E, at positions 0 and 3.
class ClipRigDrives final : public AttachedDrives {
public:
    std::optional<AttachedDrive> driveByLetter(char letter) const override
    {
        for (const AttachedDrive& drive : drives()) {
            if (drive.letter == letter)
                return drive;
        }
        return std::nullopt;
    }
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override
    {
        if (position != 0 && position != 3)
            return std::nullopt;
        return drives()[position ? 1 : 0];
    }
    std::vector<AttachedDrive> drives() const override { return {drive('c', "WORK"), drive('e', "Media")}; }
    std::vector<uint64_t> occupiedPositions() const override { return {0, 3}; }

private:
    static AttachedDrive drive(char letter, const char* label)
    {
        AttachedDrive attached;
        attached.letter = letter;
        attached.rootPath = std::string{letter, ':', '\\'};
        attached.label = label;
        attached.diskSerial = std::string("serial-") + letter;
        return attached;
    }
};

// The drive manager's list as it would be after a rebuild; a rebuild reads the rig's mount table
// and no mount roots.
class ClipRigDriveList final : public TessarayDriveMgr {
public:
    explicit ClipRigDriveList(const std::string& mountTable) : TessarayDriveMgr(DriveSources{mountTable, "/sys", {}}) {}
    std::vector<TYDriveInfo> drives() override
    {
        TYDriveInfo c;
        c.rootPath = "C:\\";
        TYDriveInfo e;
        e.rootPath = "E:\\";
        e.label = "Media";
        return {c, e};
    }
};

class ClipBrowserFake final : public ClipBrowser {
public:
    explicit ClipBrowserFake(TessarayDriveDB& db) : m_db(db) {}

    TYInt64 currentPathId() const override { return pathId; }
    TYInt64 currentDriveId() const override { return driveId; }
    std::vector<TYDbTakeInfo> selectedTakes() const override { return selected; }
    std::vector<TYDbTakeInfo> allTakes() const override
    {
        std::vector<TYDbTakeInfo> takes;
        m_db.getTakes(takes, pathId);
        return takes;
    }
    QStringList journalNames() const override { return journals; }
    void selectDrive(TYInt64 id) override
    {
        driveId = id;
        calls.push_back("selectDrive " + std::to_string(id));
    }
    void setCurrentPath(TYInt64 id) override
    {
        pathId = id;
        calls.push_back("setCurrentPath " + std::to_string(id));
    }
    void onTakeAdded(const TYDbTakeInfo& take) override { calls.push_back("onTakeAdded " + take.name); }
    void onTakeDeleted(TYInt64 takeId) override { calls.push_back("onTakeDeleted " + std::to_string(takeId)); }
    void selectOnlyTake(TYInt64 takeId) override
    {
        selected.clear();
        TYDbTakeInfo take;
        if (m_db.getTake(takeId, take))
            selected.push_back(take);
        calls.push_back("selectOnlyTake " + std::to_string(takeId));
    }
    void takeRenamed(TYInt64 takeId, const std::string& name) override
    {
        calls.push_back("takeRenamed " + std::to_string(takeId) + " " + name);
    }
    void onPathAdded(const TYDbPathInfo& path) override { calls.push_back("pathAdded " + path.dirpath); }
    void onPathRenamed(const TYDbPathInfo& path) override { calls.push_back("pathRenamed " + path.dirpath); }
    void onPathDeleted(TYInt64 pathId, TYInt64) override { calls.push_back("pathDeleted " + std::to_string(pathId)); }
    void update() override { calls.push_back("update"); }
    void updateTakeModelLayout() override { calls.push_back("updateTakeModelLayout"); }

    TYInt64 pathId = 0;
    TYInt64 driveId = 0;
    std::vector<TYDbTakeInfo> selected;
    QStringList journals;
    std::vector<std::string> calls;

private:
    TessarayDriveDB& m_db;
};

struct ClipManagerRig {
    ClipManagerRig()
    {
        ensureQtApplication();
        std::filesystem::create_directory(folder / "media");
        const std::string media = std::filesystem::canonical(folder / "media").string();
        std::ofstream(folder / "prefs.ini") << "[prefs]\nsystem_dry_run=true\ndrive_e=" << media << "\n";
        std::ofstream(folder / "mountinfo") << "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                            << "40 22 8:17 / " << media << " rw - ext4 /dev/sdb1 rw\n";
        EXPECT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&attached);
        db.syncDrives();
        driveC = db.getDriveId('c');
        driveE = db.getDriveId('e');
        browser.driveId = driveC;
        manager.setClipBrowser(&browser);
        manager.setPopupNotifier(&popups);
    }

    // The folder's row on the drive ("\a\b\"), with the rows of the folders above it.
    TYInt64 addFolder(const std::string& dirpath, TYInt64 drive = 0)
    {
        return db.addPath(dirpath, drive ? drive : driveC);
    }
    // A take row in the folder, and its file when `onDisk`.
    TYDbTakeInfo addTake(TYInt64 pathId, const std::string& name, bool onDisk = true)
    {
        TYDbTakeInfo take;
        take.path_id = pathId;
        take.name = name;
        EXPECT_TRUE(db.saveTake(take, false));
        std::string fullName;
        if (onDisk && db.getTakeFullName(take.id, fullName)) {
            const std::string native = nativeOf(fullName);
            std::filesystem::create_directories(std::filesystem::path(native).parent_path());
            std::ofstream(native) << "take";
        }
        return take;
    }
    // The native path of a stored one on drive C or E ("C:\a\b\" is folder / "a/b/").
    std::string nativeOf(std::string stored) const
    {
        const std::string root = stored[0] == 'E' ? folder / "media" : folder.path();
        for (char& c : stored)
            c = c == '\\' ? '/' : c;
        return root + stored.substr(2);
    }
    // What the sqlite3 command line prints for the statement on the database file.
    std::string sqlite(const std::string& sql) const
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(sql) + " 2>&1");
    }
    // The message of the newest box waiting for the operator, empty when none waits.
    std::string popupText() const { return popups.popup() ? popups.popup()->message().toStdString() : std::string(); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    ClipRigDrives attached;
    TessarayDriveDB db;
    ClipRigDriveList driveList{folder / "mountinfo"};
    DriveOperations operations{driveList, folder / "mountinfo"};
    PopupNotifier popups;
    ClipBrowserFake browser{db};
    ClipManager manager{&db, &driveList, &operations, 1};
    TYInt64 driveC = 0;
    TYInt64 driveE = 0;
};
