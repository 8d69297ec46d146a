/*
 * Reads one folder of the clip database and joins its records with facts from the file system.
 * Names and structure come from the database, dates from the file that the stored name maps to on
 * this machine. The folder is given by m_pathId and, for child paths, the drive by m_driveId. When
 * a listing returns false, entries appended before the failure stay in the caller's vector.
 */
#include "qtui/ui/models/ClipDatabaseFolder.h"

#include "library/TessarayDriveDB.h"
#include "utils/DriveMap.h"

#include <QFileInfo>

namespace {

QFileInfo fileOf(const std::string& storedName)
{
    return QFileInfo(QString::fromStdString(nativePath(storedName)));
}

} // namespace

bool ClipDatabaseFolder::isCurrentPathDriveRoot() const
{
    TYDbPathInfo path;
    return m_db.getPath(m_pathId, path) && path.parent_path_id == 0;
}

bool ClipDatabaseFolder::getChildPaths(TYInt64 parentId, std::vector<PathEntry>& entries) const
{
    std::vector<TYDbPathInfo> paths;
    if (!m_db.getChildPaths(paths, parentId, m_driveId))
        return false;
    for (const TYDbPathInfo& path : paths) {
        std::string fullName;
        if (!m_db.getPathFullName(path.id, fullName))
            return false;
        PathEntry entry;
        // A path without a name is skipped, whereas a failed name lookup above ends the whole
        // listing.
        if (entryOf(path, fullName, entry))
            entries.push_back(std::move(entry));
    }
    return true;
}

bool ClipDatabaseFolder::pathEntry(const TYDbPathInfo& path, PathEntry& entry) const
{
    std::string fullName;
    return m_db.getPathFullName(path.id, fullName) && entryOf(path, fullName, entry);
}

bool ClipDatabaseFolder::entryOf(const TYDbPathInfo& path, const std::string& fullName, PathEntry& entry)
{
    // Empty parts are dropped, so "\clips\day1\" gives "day1", while a lone "\" gives nothing and
    // is refused.
    const QStringList components = QString::fromStdString(path.dirpath).split('\\', Qt::SkipEmptyParts);
    if (components.isEmpty())
        return false;
    const QFileInfo folder = fileOf(fullName);
    entry = {path.id, components.back().toStdString(), folder.birthTime(), folder.lastModified()};
    return true;
}

bool ClipDatabaseFolder::takeModified(TYInt64 takeId, QDateTime& modified) const
{
    std::string fullName;
    if (!m_db.getTakeFullName(takeId, fullName))
        return false;
    modified = fileOf(fullName).lastModified();
    return true;
}

bool ClipDatabaseFolder::hasThumbnail(TYInt64 takeId) const
{
    // Stored bytes that are no picture give no picture either.
    TYDbThumbnailInfo thumbnail{takeId, {}};
    return m_db.getThumbnail(thumbnail) && !thumbnail.image.isNull();
}

bool ClipDatabaseFolder::getSiblingPaths(std::vector<PathEntry>& entries) const
{
    TYDbPathInfo path;
    // Id 0 is not looked up; it, a failed lookup and a top-level folder all lead to parent 0.
    const TYInt64 parentId = m_pathId != 0 && m_db.getPath(m_pathId, path) ? path.parent_path_id : 0;
    return getChildPaths(parentId, entries);
}

bool ClipDatabaseFolder::fillTakes(std::vector<TakeItem>& takes) const
{
    std::vector<TYDbTakeInfo> infos;
    if (!m_db.getTakes(infos, m_pathId))
        return false;
    for (TYDbTakeInfo& info : infos) {
        QDateTime modified;
        // A take whose full name cannot be found is still listed, with an invalid date.
        takeModified(info.id, modified);
        // Copied first, because info may already be moved from when hasThumbnail is called: braced
        // initializers run left to right.
        const TYInt64 takeId = info.id;
        takes.push_back({std::move(info), modified, hasThumbnail(takeId)});
    }
    return true;
}

bool ClipDatabaseFolder::folderFullName(std::string& fullName) const
{
    return m_db.getPathFullName(m_pathId, fullName);
}
