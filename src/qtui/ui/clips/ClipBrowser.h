#pragma once
// What the clip manager needs of the drive and folder browser with its take list that it acts
// on: the drive and folder the operator has made current, the takes shown and those selected,
// and the few changes the manager's actions make to what is shown.

#include "utils/TYDbPathInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYInt64.h"

#include <QStringList>

#include <string>
#include <vector>

class ClipBrowser {
public:
    // The clip-database id of the current folder, 0 when none is current.
    virtual TYInt64 currentPathId() const = 0;
    // The clip-database id of the drive of the drive list's current row, 0 when none is current.
    virtual TYInt64 currentDriveId() const = 0;
    // The selected takes in the order they were selected.
    virtual std::vector<TYDbTakeInfo> selectedTakes() const = 0;
    // Every take of the current folder in list order.
    virtual std::vector<TYDbTakeInfo> allTakes() const = 0;
    // The names of the current folder's journal files ("<take name>_journal"), sorted: the
    // recordings that were interrupted.
    virtual QStringList journalNames() const = 0;
    // Makes the drive current in the drive list, as a tap on its row would; nothing for a drive
    // the list does not show.
    virtual void selectDrive(TYInt64 driveId) = 0;
    virtual void setCurrentPath(TYInt64 pathId) = 0;
    // A take was recorded into the folder.
    virtual void onTakeAdded(const TYDbTakeInfo& take) = 0;
    // A take was removed from the clip database; nothing when the list does not show it.
    virtual void onTakeDeleted(TYInt64 takeId) = 0;
    // Clears the selection and selects the take alone.
    virtual void selectOnlyTake(TYInt64 takeId) = 0;
    // A take of the current folder was renamed: its row shows the new name, in sorted place.
    virtual void takeRenamed(TYInt64 takeId, const std::string& name) = 0;
    // Folders changed in the clip database.
    virtual void onPathAdded(const TYDbPathInfo& path) = 0;
    virtual void onPathRenamed(const TYDbPathInfo& path) = 0;
    virtual void onPathDeleted(TYInt64 pathId, TYInt64 parentPathId) = 0;
    // Reads the drives, folders and takes anew.
    virtual void update() = 0;
    // The takes' rows and journals may have changed in place (a recovery ended): the current
    // folder's takes are read anew, the selection kept.
    virtual void updateTakeModelLayout() = 0;

protected:
    ~ClipBrowser() = default;
};
