#pragma once
// The folder of the clip database that a browser stands in (a drive and one of its folders),
// and the listings around it that the folder columns and the take list fill from: child and
// sibling folders with their times on disk, the folder's takes with their files' times. The
// database is read through the caller's connection; file times through the drive map.

#include "qtui/ui/models/PathBrowser.h"
#include "qtui/ui/models/TakeFolder.h"
#include "utils/TYDbPathInfo.h"

class TessarayDriveDB;

class ClipDatabaseFolder final : public PathBrowser, public TakeFolder {
public:
    explicit ClipDatabaseFolder(TessarayDriveDB& db) : m_db(db) {}

    void setDriveId(TYInt64 driveId) { m_driveId = driveId; }
    void setPathId(TYInt64 pathId) { m_pathId = pathId; }
    TYInt64 driveId() const { return m_driveId; }

    TYInt64 currentPathId() const override { return m_pathId; }
    bool isCurrentPathDriveRoot() const override;
    bool getChildPaths(TYInt64 parentId, std::vector<PathEntry>& entries) const override;
    bool getSiblingPaths(std::vector<PathEntry>& entries) const override;

    // The row of a folder the database holds: false when it cannot name the folder or the
    // folder's path has no component.
    bool pathEntry(const TYDbPathInfo& path, PathEntry& entry) const;
    // The modification time of the take's file; false when the database cannot name it.
    bool takeModified(TYInt64 takeId, QDateTime& modified) const;
    // Whether the database holds a thumbnail of the take, so that nobody asks for a missing one.
    bool hasThumbnail(TYInt64 takeId) const;

    bool fillTakes(std::vector<TakeItem>& takes) const override;
    bool folderFullName(std::string& fullName) const override;

private:
    static bool entryOf(const TYDbPathInfo& path, const std::string& fullName, PathEntry& entry);

    TessarayDriveDB& m_db;
    TYInt64 m_driveId = 0;
    TYInt64 m_pathId = 0;
};
