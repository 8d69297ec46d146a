#pragma once
// What the folder columns read of the clip-database browser they belong to: its current folder
// and the folders around it on the current drive. The explorer answers it; ClipDatabaseFolder
// answers it from the clip database.

#include "qtui/ui/models/PathEntry.h"

#include <vector>

class PathBrowser {
public:
    // The current folder's path id, 0 for none.
    virtual TYInt64 currentPathId() const = 0;
    // True when the database has the current folder and it has no parent.
    virtual bool isCurrentPathDriveRoot() const = 0;
    // Append the child folders of `parentId`, or of the current folder's parent; false when
    // the database could not list them (entries appended before stay).
    virtual bool getChildPaths(TYInt64 parentId, std::vector<PathEntry>& entries) const = 0;
    virtual bool getSiblingPaths(std::vector<PathEntry>& entries) const = 0;

protected:
    ~PathBrowser() = default;
};
