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
        const QStringList components = QString::fromStdString(fullName).split('\\', Qt::SkipEmptyParts);
        if (components.isEmpty())
            continue;
        const QFileInfo folder = fileOf(fullName);
        entries.push_back({path.id, components.back().toStdString(), folder.birthTime(), folder.lastModified()});
    }
    return true;
}

bool ClipDatabaseFolder::getSiblingPaths(std::vector<PathEntry>& entries) const
{
    TYDbPathInfo path;
    const TYInt64 parentId = m_pathId != 0 && m_db.getPath(m_pathId, path) ? path.parent_path_id : 0;
    return getChildPaths(parentId, entries);
}

bool ClipDatabaseFolder::fillTakes(std::vector<TakeItem>& takes) const
{
    std::vector<TYDbTakeInfo> infos;
    if (!m_db.getTakes(infos, m_pathId))
        return false;
    for (TYDbTakeInfo& info : infos) {
        std::string fullName;
        const QDateTime modified = m_db.getTakeFullName(info.id, fullName) ? fileOf(fullName).lastModified() : QDateTime();
        takes.push_back({std::move(info), modified});
    }
    return true;
}

bool ClipDatabaseFolder::folderFullName(std::string& fullName) const
{
    return m_db.getPathFullName(m_pathId, fullName);
}
